#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Test entry point for the tests that open real windows on an X display (xvfb-run gives them
// one): the message manager and the GUI subsystems live for the whole run.

namespace
{
/** A fresh X server without a window manager has not yet interned the atoms that JUCE's windows
    name without checking (WM_PROTOCOLS among them), and X rejects a property of atom 0. A window
    manager would have made them; this connection makes them and stays open for the run, since
    the server forgets its atoms when its last client leaves. */
class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        auto* openDisplay = reinterpret_cast<void* (*)(const char*)> (x11.getFunction ("XOpenDisplay"));
        auto* internAtom =
            reinterpret_cast<unsigned long (*) (void*, const char*, int)> (x11.getFunction ("XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display != nullptr)
            for (const char* name : { "WM_PROTOCOLS",
                                      "WM_TAKE_FOCUS",
                                      "WM_DELETE_WINDOW",
                                      "_NET_WM_PING",
                                      "WM_CHANGE_STATE",
                                      "WM_STATE",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);
    }

    ~WindowManagerAtoms()
    {
        if (auto* closeDisplay = reinterpret_cast<int (*) (void*)> (x11.getFunction ("XCloseDisplay"));
            display != nullptr)
            closeDisplay (display);
    }

private:
    juce::DynamicLibrary x11 { "libX11.so.6" };
    void* display = nullptr;
};
} // namespace

int main (int argc, char** argv)
{
    const WindowManagerAtoms atoms;
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
