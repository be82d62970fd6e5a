#include "Exchange.h"
#include "GoldenImage.h"
#include "ParameterTable.h"
#include "SeededAudio.h"
#include "Template01AudioProcessor.h"
#include "WindowsHeaders.h"

#include <gtest/gtest.h>
#include <pluginterfaces/gui/iplugview.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The delivered plug-ins' editors, opened as a Windows host opens them: the host makes a window of
// its own and attaches the VST3 controller's view to it, or opens the VST 2.4 editor in it. Under
// Wine's X11 driver on Xvfb, the editor is then read back from the screen and compared with the
// Linux build's picture of the same editor (tests/golden/editor@1x.png), after the same settings
// and the same second of noise.

using namespace kestrune::test;

namespace
{
const std::string vst3Module = Exchange::pathFromEnvironment ("KESTRUNE_VST3_MODULE", KESTRUNE_VST3_MODULE);
const std::string vst2Library = Exchange::pathFromEnvironment ("KESTRUNE_VST2_LIBRARY", KESTRUNE_VST2_LIBRARY);

/** A plain top-level window without a frame, at the screen's top left corner, as the host's
    window that a plug-in view is attached to. */
class HostWindow
{
public:
    HostWindow (int width, int height)
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.hCursor = LoadCursorW (nullptr, MAKEINTRESOURCEW (32512)); // the arrow
        windowClass.lpszClassName = className;
        RegisterClassExW (&windowClass);

        handle = CreateWindowExW (0,
                                  className,
                                  L"Kestrune",
                                  WS_POPUP | WS_CLIPCHILDREN,
                                  0,
                                  0,
                                  width,
                                  height,
                                  nullptr,
                                  nullptr,
                                  windowClass.hInstance,
                                  nullptr);
        if (handle != nullptr)
        {
            ShowWindow (handle, SW_SHOWNORMAL);
            UpdateWindow (handle);
        }
    }

    ~HostWindow()
    {
        if (handle != nullptr)
            DestroyWindow (handle);
        UnregisterClassW (className, GetModuleHandleW (nullptr));
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    HWND handle = nullptr;

private:
    static constexpr const wchar_t* className = L"KestruneTestHostWindow";
};

/** What the screen shows of a window's client area, read from the screen's device context. */
juce::Image screenshotOf (HWND window, int width, int height)
{
    POINT origin {};
    ClientToScreen (window, &origin);

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject (memory, bitmap);
    const bool copied = BitBlt (memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != 0;
    GdiFlush();

    juce::Image picture (juce::Image::ARGB, width, height, false);
    if (copied && bits != nullptr)
    {
        const auto* pixels = static_cast<const std::uint32_t*> (bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixelAt (x, y, juce::Colour (0xFF000000u | pixels[y * width + x]));
    }

    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return copied ? picture : juce::Image();
}

int positionOf (const juce::String& id)
{
    const auto& table = parameterTable();
    for (size_t index = 0; index < table.size(); ++index)
        if (table[index].id == id)
            return static_cast<int> (index);
    throw std::invalid_argument ("no parameter " + id.toStdString());
}

/** One of the two delivered plug-ins, driven as a host drives it: parameters by their position in
    the host's list, blocks of a stereo input with a silent side chain, and an editor attached to
    a window of the host's. */
class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual void setParameter (int position, float normalised) = 0;
    virtual void process (const float* const* input, const float* const* sidechain, float* const* output) = 0;

    /** The editor's size as the plug-in reports it before it opens. */
    virtual juce::Rectangle<int> editorSize() = 0;
    virtual void openEditor (HWND parent) = 0;
    virtual void closeEditor() = 0;
};

class HostedVst3 final : public HostedPlugin
{
public:
    HostedVst3()
    {
        if (!effect.startProcessing (SeededAudio::sampleRate, SeededAudio::blockSize) || ids.size() < numParameters)
            throw std::runtime_error (vst3Module + ": processing could not be set up");
    }

    ~HostedVst3() override
    {
        if (view != nullptr)
            view->release();
    }

    void setParameter (int position, float normalised) override
    {
        effect.setParameter (ids[static_cast<size_t> (position)], normalised);
    }

    void process (const float* const* input, const float* const* sidechain, float* const* output) override
    {
        if (!effect.process (input, sidechain, output, SeededAudio::blockSize))
            throw std::runtime_error ("a block was not processed");
    }

    juce::Rectangle<int> editorSize() override
    {
        view = effect.controller->createView (Steinberg::Vst::ViewType::kEditor);
        Steinberg::ViewRect size;
        if (view == nullptr || view->isPlatformTypeSupported (Steinberg::kPlatformTypeHWND) != Steinberg::kResultTrue ||
            view->getSize (&size) != Steinberg::kResultOk)
            return {};
        return { size.getWidth(), size.getHeight() };
    }

    void openEditor (HWND parent) override
    {
        if (view == nullptr || view->attached (parent, Steinberg::kPlatformTypeHWND) != Steinberg::kResultOk)
            throw std::runtime_error ("the view was not attached");
    }

    void closeEditor() override
    {
        if (view == nullptr || view->removed() != Steinberg::kResultOk)
            throw std::runtime_error ("the view was not removed");
    }

private:
    Exchange::HostedVst3 hosted = Exchange::hostVst3 (vst3Module);
    Vst3Effect& effect = *hosted.effect;
    const std::vector<Steinberg::Vst::ParamID> ids = effect.getParameterIds();
    Steinberg::IPlugView* view = nullptr;
};

class HostedVst2 final : public HostedPlugin
{
public:
    HostedVst2()
    {
        host->setSampleRate (static_cast<float> (SeededAudio::sampleRate));
        host->setBlockSize (SeededAudio::blockSize);
        host->mainsChanged (true);
    }

    ~HostedVst2() override { host->mainsChanged (false); }

    void setParameter (int position, float normalised) override { host->setParameter (position, normalised); }

    void process (const float* const* input, const float* const* sidechain, float* const* output) override
    {
        // The interface takes writable pointers; the plug-in only reads its inputs.
        float* inputs[] = { const_cast<float*> (input[0]),
                            const_cast<float*> (input[1]),
                            const_cast<float*> (sidechain[0]),
                            const_cast<float*> (sidechain[1]) };
        float* outputs[] = { output[0], output[1] };
        host->processReplacing (inputs, outputs, SeededAudio::blockSize);
    }

    juce::Rectangle<int> editorSize() override
    {
        const auto rect = host->getEditorRect();
        return rect ? juce::Rectangle<int> (rect->getWidth(), rect->getHeight()) : juce::Rectangle<int>();
    }

    void openEditor (HWND parent) override
    {
        if (host->dispatch (Vst2::effEditOpen, 0, 0, parent) == 0)
            throw std::runtime_error ("the editor did not open");
    }

    void closeEditor() override { host->dispatch (Vst2::effEditClose, 0, 0, nullptr); }

private:
    const std::unique_ptr<Vst2Host> host = Exchange::hostVst2 (vst2Library);
};

/** The plug-in processes SeededAudio's noise, block by block, with a silent side chain. */
void processNoise (HostedPlugin& plugin, SeededAudio& audio, int blocks)
{
    juce::AudioBuffer<float> input (2, SeededAudio::blockSize);
    juce::AudioBuffer<float> sidechain (2, SeededAudio::blockSize);
    juce::AudioBuffer<float> output (2, SeededAudio::blockSize);
    sidechain.clear();

    for (int block = 0; block < blocks; ++block)
    {
        audio.fill (input);
        plugin.process (
            input.getArrayOfReadPointers(), sidechain.getArrayOfReadPointers(), output.getArrayOfWritePointers());
    }
}

class EditorWindow : public testing::TestWithParam<const char*>
{
protected:
    std::unique_ptr<HostedPlugin> plugin = std::string (GetParam()) == "Vst3"
                                               ? std::unique_ptr<HostedPlugin> (std::make_unique<HostedVst3>())
                                               : std::make_unique<HostedVst2>();
};
} // namespace

TEST_P (EditorWindow, OpensInTheHostsWindowAsTheLinuxBuildDrawsIt)
{
    // The golden picture's settings, as plain values; a processor of our own gives the
    // normalised values that a host sends.
    Template01AudioProcessor reference;
    const auto set = [&] (const juce::String& id, float plainValue)
    {
        reference.parameterManager.setValue (id, plainValue);
        plugin->setParameter (positionOf (id), reference.parameterManager.getValueNormalised (id));
    };

    const std::pair<const char*, float> settings[] = {
        { "RESONANCE_ID", 60.0f }, { "START_ID", 400.0f }, { "END_ID", 5000.0f },   { "SLOPE_ID", 1.0f },
        { "INPUT_ID", 3.0f },      { "ATTACK_ID", 20.0f }, { "RELEASE_ID", 45.0f }, { "BIAS_ID", -30.0f },
    };
    for (const auto& [id, value] : settings)
        set (id, value);

    // LOCK goes on once START and END have reached the engine, so that it moves neither.
    SeededAudio audio;
    processNoise (*plugin, audio, 10);
    set ("LOCK_ID", 1.0f);
    processNoise (*plugin, audio, 80);

    const auto size = plugin->editorSize();
    ASSERT_EQ (size, juce::Rectangle<int> (420, 435));

    HostWindow window (size.getWidth(), size.getHeight());
    ASSERT_NE (window.handle, nullptr);
    plugin->openEditor (window.handle);

    // The editor's first paint, its displays' 20 ms timers and the range control's poll.
    Exchange::letTheMessageThreadRun (1000);

    // The editor is a child window of the host's, filling it.
    HWND editorWindow = GetWindow (window.handle, GW_CHILD);
    ASSERT_NE (editorWindow, nullptr);
    RECT editorBounds {};
    GetWindowRect (editorWindow, &editorBounds);
    EXPECT_EQ (editorBounds.right - editorBounds.left, 420);
    EXPECT_EQ (editorBounds.bottom - editorBounds.top, 435);

    // Wine 8.0's DXGI cannot wait for a vertical blank, by which JUCE times its repaints on
    // Windows, so under Wine the editor draws again only when its window is exposed. The host
    // exposes it, as uncovering the window would.
    RedrawWindow (window.handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Exchange::letTheMessageThreadRun (200);

    const auto picture = screenshotOf (window.handle, size.getWidth(), size.getHeight());
    ASSERT_TRUE (picture.isValid());

    // The Linux test's own allowance for the spectrum's live edge. GDI's glyph outlines and
    // kerning make the texts' edges differ a little: measured, 203 pixels by more than 24 in a
    // channel, at most by 62, all of them in texts.
    EXPECT_TRUE (matchesGolden (picture, "editor@1x", { 24, 800 }));

    plugin->closeEditor();
    EXPECT_EQ (GetWindow (window.handle, GW_CHILD), nullptr);
}

INSTANTIATE_TEST_SUITE_P (DeliveredPlugins,
                          EditorWindow,
                          testing::Values ("Vst3", "Vst2"),
                          [] (const auto& parameter) { return std::string (parameter.param); });
