#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The interface headers include nothing themselves, so they can live in a namespace of their
// own here, just as JUCE's VST wrapper includes them.
namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

//==============================================================================
/** A minimal VST 2.4 host for tests.

    It loads a plug-in library, creates the effect through the library's VSTPluginMain with a
    host callback of its own, and wraps the dispatcher calls and the process call that tests
    need. It knows nothing of any particular plug-in. One Vst2Host hosts one effect; it closes
    the effect and unloads the library when it is destroyed.

    The host callback answers audioMasterVersion with 2400 and audioMasterGetTime with the
    transport record below, and 0 to everything else. Every call the plug-in makes, except the
    time queries, is recorded and can be read back from any thread.
*/
class Vst2Host
{
public:
    /** One call that the plug-in made to the host callback. */
    struct HostCall
    {
        Vst2::VstInt32 opcode = 0;
        Vst2::VstInt32 index = 0;
        Vst2::VstIntPtr value = 0;
        float opt = 0.0f;
    };

    /** The editor's rectangle as the plug-in reports it, in pixels. */
    struct EditorRect
    {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;

        int getWidth() const noexcept { return right - left; }
        int getHeight() const noexcept { return bottom - top; }
    };

    /** Loads the library at libraryPath and creates its effect. On failure returns nullptr and
        describes the problem in errorMessage. The effect is created but not yet opened. */
    static std::unique_ptr<Vst2Host> load (const std::string& libraryPath, std::string& errorMessage);

    ~Vst2Host();

    Vst2Host (const Vst2Host&) = delete;
    Vst2Host& operator= (const Vst2Host&) = delete;

    /** The effect record. Valid until close() is called. */
    Vst2::AEffect& getEffect() const noexcept { return *effect; }

    /** True until close() has been called. */
    bool hasEffect() const noexcept { return effect != nullptr; }

    //==============================================================================
    /** Calls the effect's dispatcher. */
    Vst2::VstIntPtr dispatch (Vst2::VstInt32 opcode,
                              Vst2::VstInt32 index = 0,
                              Vst2::VstIntPtr value = 0,
                              void* ptr = nullptr,
                              float opt = 0.0f);

    /** effOpen. */
    void open();

    /** effClose. The plug-in deletes the effect; afterwards only the host side is usable. */
    void close();

    std::string getEffectName();
    std::string getVendorString();
    std::string getProductString();
    Vst2::VstIntPtr getVendorVersion();
    Vst2::VstIntPtr getPlugCategory();
    Vst2::VstIntPtr getVstVersion();
    Vst2::VstIntPtr getTailSize();

    /** effCanDo: 1 for yes, -1 for no, 0 for don't know, or a code of the plug-in's own. The
        answer is returned as the dispatcher gives it; a 32-bit code such as 0xBEEF0000 may come
        back sign-extended, so compare such codes through a 32-bit cast. */
    Vst2::VstIntPtr canDo (const std::string& capability);

    /** effSetBypass; returns the plug-in's answer. */
    Vst2::VstIntPtr setBypass (bool shouldBypass);

    std::string getParamName (int index);
    std::string getParamDisplay (int index);
    std::string getParamLabel (int index);

    /** The normalised value of a parameter, through the effect's getParameter. */
    float getParameter (int index);

    /** Sets a normalised value through the effect's setParameter. */
    void setParameter (int index, float value);

    /** effSetSampleRate; also becomes the sample rate of the host's transport. */
    void setSampleRate (float sampleRate);

    /** effSetBlockSize. */
    void setBlockSize (int maximumBlockSize);

    /** effMainsChanged: true resumes the effect (the plug-in prepares), false suspends it. */
    void mainsChanged (bool isOn);

    /** effGetChunk: a copy of the plug-in's state, or of its current program's state. */
    std::vector<char> getChunk (bool currentProgramOnly = false);

    /** effSetChunk; returns the plug-in's answer. */
    Vst2::VstIntPtr setChunk (const std::vector<char>& data, bool currentProgramOnly = false);

    /** effEditGetRect: the editor's size, or nothing when the plug-in gives no rectangle. */
    std::optional<EditorRect> getEditorRect();

    //==============================================================================
    /** Runs processReplacing over one block. There must be one input vector per effect input
        and one output vector per effect output, all of the same length; the outputs are
        overwritten. Advances the host's transport by the block's length. Throws
        std::invalid_argument when the channel counts or lengths do not fit. */
    void processReplacing (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs);

    /** Runs processReplacing on raw channel pointers and advances the transport. */
    void processReplacing (float** inputs, float** outputs, int numSamples);

    //==============================================================================
    /** The transport record answered to audioMasterGetTime. It starts at sample 0 at
        44100 Hz, 120 beats per minute in 4/4, stopped; a test may change it between blocks. */
    Vst2::VstTimeInfo& getTimeInfo() noexcept { return timeInfo; }

    /** A copy of the calls the plug-in has made so far. */
    std::vector<HostCall> getHostCalls() const;

    /** How many recorded calls had this opcode. */
    int countHostCalls (Vst2::VstInt32 opcode) const;

    void clearHostCalls();

private:
    Vst2Host() noexcept;

    static Vst2::VstIntPtr VSTCALLBACK hostCallback (Vst2::AEffect* effect,
                                                     Vst2::VstInt32 opcode,
                                                     Vst2::VstInt32 index,
                                                     Vst2::VstIntPtr value,
                                                     void* ptr,
                                                     float opt);

    Vst2::VstIntPtr handleHostCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, float opt);
    std::string getString (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0);
    void advanceTransport (int numSamples) noexcept;
    void updateMusicalPosition() noexcept;
    void unloadLibrary() noexcept;

    void* library = nullptr;
    Vst2::AEffect* effect = nullptr;
    Vst2::VstTimeInfo timeInfo {};

    mutable std::mutex hostCallsLock;
    std::vector<HostCall> hostCalls;
};
