/*
 * Loads a VST 2 plug-in library, has it create an effect and drives that effect from test code.
 * Calls to the plug-in go through dispatch or the function pointers in its effect record; calls
 * from the plug-in arrive at a static callback, which finds the right host object and either
 * answers or records them. Both directions share the transport record: processing a block moves it
 * on, and the plug-in reads it through a time query. The library must stay loaded for as long as
 * the effect exists, so closing comes before unloading.
 */
#include "Vst2Host.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace
{
// The library's entry point.
using PluginEntryProc = Vst2::AEffect*(VSTCALLBACK*)(Vst2::audioMasterCallback);

// The host whose VSTPluginMain call is under way on this thread. The plug-in may call back
// before it has returned its effect record, and so before the record can point back to
// the host.
thread_local Vst2Host* hostBeingLoaded = nullptr;

// Room for any string a plug-in writes: the interface's limits are far smaller, but
// plug-ins commonly write past them.
constexpr std::size_t stringBufferSize = 512;

void* openLibrary (const std::string& path, std::string& errorMessage)
{
#if defined(_WIN32)
    if (auto* module = LoadLibraryA (path.c_str()))
        return reinterpret_cast<void*> (module);

    errorMessage = "LoadLibrary failed with error " + std::to_string (GetLastError());
    return nullptr;
#else
    // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, and not at a
    // later call. RTLD_LOCAL keeps the plug-in's symbols from being used to resolve those of
    // libraries loaded afterwards.
    if (auto* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
        return handle;

    // dlerror may return null, and a std::string must not be built from a null pointer.
    const char* reason = dlerror();
    errorMessage = reason != nullptr ? reason : "dlopen failed";
    return nullptr;
#endif
}

PluginEntryProc findEntryPoint (void* library)
{
#if defined(_WIN32)
    auto* symbol = GetProcAddress (reinterpret_cast<HMODULE> (library), "VSTPluginMain");
#else
    auto* symbol = dlsym (library, "VSTPluginMain");
#endif
    if (symbol == nullptr)
        return nullptr;

    // A function's address comes back as an object pointer; copy its bits across.
    PluginEntryProc entry = nullptr;
    // The copy below is only right if both kinds of pointer have the same size; a platform where
    // they differ fails to build.
    static_assert (sizeof (entry) == sizeof (symbol));
    std::memcpy (&entry, &symbol, sizeof (entry));
    return entry;
}

void closeLibrary (void* library) noexcept
{
#if defined(_WIN32)
    FreeLibrary (reinterpret_cast<HMODULE> (library));
#else
    dlclose (library);
#endif
}
} // namespace

//==============================================================================
Vst2Host::Vst2Host() noexcept
{
    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    // These flags tell the plug-in which fields it may rely on. The two positions start at zero,
    // which agrees with sample 0, and updateMusicalPosition keeps them up to date.
    timeInfo.flags = Vst2::kVstTempoValid | Vst2::kVstTimeSigValid | Vst2::kVstPpqPosValid | Vst2::kVstBarsValid;
}

Vst2Host::~Vst2Host()
{
    // effClose runs code inside the library, so the effect has to go first. After a failed load,
    // effect is still null and only the library is released.
    close();
    unloadLibrary();
}

std::unique_ptr<Vst2Host> Vst2Host::load (const std::string& libraryPath, std::string& errorMessage)
{
    // The constructor is private, so std::make_unique cannot reach it. Holding the host here means
    // that each early return below also unloads whatever was loaded.
    std::unique_ptr<Vst2Host> host (new Vst2Host());

    host->library = openLibrary (libraryPath, errorMessage);

    if (host->library == nullptr)
        return nullptr;

    auto entry = findEntryPoint (host->library);

    if (entry == nullptr)
    {
        errorMessage = "the library exports no VSTPluginMain";
        return nullptr;
    }

    // Set only around the entry call, so that callbacks made during creation find this host;
    // afterwards the effect record leads to it.
    hostBeingLoaded = host.get();
    auto* createdEffect = entry (&Vst2Host::hostCallback);
    hostBeingLoaded = nullptr;

    if (createdEffect == nullptr)
    {
        errorMessage = "VSTPluginMain returned no effect";
        return nullptr;
    }

    if (createdEffect->magic != Vst2::kEffectMagic)
    {
        // Not an effect record; there is nothing that could safely be closed.
        errorMessage = "the effect record does not carry the magic 'VstP'";
        return nullptr;
    }

    // The first reserved field belongs to the host: it leads callbacks back to this object.
    createdEffect->resvd1 = reinterpret_cast<Vst2::VstIntPtr> (host.get());
    // From here on the host closes the effect. It is set only once the magic has been checked, so
    // the destructor never dispatches through a record that failed the check.
    host->effect = createdEffect;
    return host;
}

void Vst2Host::unloadLibrary() noexcept
{
    if (library != nullptr)
    {
        // The handle is cleared afterwards so that a second call does not release the library
        // twice.
        closeLibrary (library);
        library = nullptr;
    }
}

//==============================================================================
Vst2::VstIntPtr VSTCALLBACK Vst2Host::hostCallback (
    Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void*, float opt)
{
    // Answered before any host is looked up, because the version does not depend on one. This
    // query is not recorded either.
    if (opcode == Vst2::audioMasterVersion)
        return kVstVersion;

    Vst2Host* host = hostBeingLoaded;

    // The record's own link wins over hostBeingLoaded, so an effect that calls back while another
    // is being created on the same thread still reaches its own host.
    if (effect != nullptr && effect->resvd1 != 0)
        host = reinterpret_cast<Vst2Host*> (effect->resvd1);

    // Without a link and outside a load, the call belongs to no known host: it is answered with 0
    // and recorded nowhere.
    if (host == nullptr)
        return 0;

    return host->handleHostCall (opcode, index, value, opt);
}

Vst2::VstIntPtr Vst2Host::handleHostCall (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, float opt)
{
    if (opcode == Vst2::audioMasterGetTime)
    {
        // A test may have changed the tempo, time signature or sample position since the last
        // block, so the derived positions are worked out afresh before the plug-in sees them.
        updateMusicalPosition();
        return reinterpret_cast<Vst2::VstIntPtr> (&timeInfo);
    }

    {
        const std::lock_guard<std::mutex> lock (hostCallsLock);
        hostCalls.push_back ({ opcode, index, value, opt });
    }

    // Automation, edit gestures, display and I/O updates are taken note of; window sizing,
    // MIDI, process levels and capability queries are not supported.
    return 0;
}

std::vector<Vst2Host::HostCall> Vst2Host::getHostCalls() const
{
    const std::lock_guard<std::mutex> lock (hostCallsLock);
    // The copy is made before the lock is released, so the caller can go through it while the
    // plug-in adds further calls.
    return hostCalls;
}

int Vst2Host::countHostCalls (Vst2::VstInt32 opcode) const
{
    const std::lock_guard<std::mutex> lock (hostCallsLock);

    int count = 0;

    for (const auto& call : hostCalls)
        if (call.opcode == opcode)
            ++count;

    return count;
}

void Vst2Host::clearHostCalls()
{
    const std::lock_guard<std::mutex> lock (hostCallsLock);
    hostCalls.clear();
}

//==============================================================================
Vst2::VstIntPtr
Vst2Host::dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    if (effect == nullptr)
        return 0;

    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

void Vst2Host::open()
{
    dispatch (Vst2::effOpen);
}

void Vst2Host::close()
{
    if (effect == nullptr)
        return;

    // The record is needed for this last dispatch, so the pointer is cleared only afterwards. That
    // makes a second close do nothing, and later dispatches return 0.
    dispatch (Vst2::effClose);
    effect = nullptr;
}

std::string Vst2Host::getString (Vst2::VstInt32 opcode, Vst2::VstInt32 index)
{
    // Zero-filled, so an opcode that the plug-in leaves unanswered, or a closed effect, gives an
    // empty string.
    char text[stringBufferSize] = {};
    dispatch (opcode, index, 0, text);
    // Ends the text even if the plug-in filled the whole buffer; at most 511 characters come back.
    text[stringBufferSize - 1] = 0;
    return text;
}

std::string Vst2Host::getEffectName()
{
    return getString (Vst2::effGetEffectName);
}

std::string Vst2Host::getVendorString()
{
    return getString (Vst2::effGetVendorString);
}

std::string Vst2Host::getProductString()
{
    return getString (Vst2::effGetProductString);
}

Vst2::VstIntPtr Vst2Host::getVendorVersion()
{
    return dispatch (Vst2::effGetVendorVersion);
}

Vst2::VstIntPtr Vst2Host::getPlugCategory()
{
    return dispatch (Vst2::effGetPlugCategory);
}

Vst2::VstIntPtr Vst2Host::getVstVersion()
{
    return dispatch (Vst2::effGetVstVersion);
}

Vst2::VstIntPtr Vst2Host::getTailSize()
{
    return dispatch (Vst2::effGetTailSize);
}

Vst2::VstIntPtr Vst2Host::canDo (const std::string& capability)
{
    // The plug-in takes a writable pointer but only reads the text.
    std::vector<char> text (capability.begin(), capability.end());
    // The plug-in expects a C string, and the vector holds only the characters themselves.
    text.push_back (0);
    return dispatch (Vst2::effCanDo, 0, 0, text.data());
}

Vst2::VstIntPtr Vst2Host::setBypass (bool shouldBypass)
{
    return dispatch (Vst2::effSetBypass, 0, shouldBypass ? 1 : 0);
}

std::string Vst2Host::getParamName (int index)
{
    return getString (Vst2::effGetParamName, index);
}

std::string Vst2Host::getParamDisplay (int index)
{
    return getString (Vst2::effGetParamDisplay, index);
}

std::string Vst2Host::getParamLabel (int index)
{
    return getString (Vst2::effGetParamLabel, index);
}

float Vst2Host::getParameter (int index)
{
    if (effect == nullptr)
        return 0.0f;

    return effect->getParameter (effect, index);
}

void Vst2Host::setParameter (int index, float value)
{
    if (effect != nullptr)
        effect->setParameter (effect, index, value);
}

void Vst2Host::setSampleRate (float sampleRate)
{
    // Updated before the dispatch, so a plug-in that asks for the time while handling the new rate
    // already sees it.
    timeInfo.sampleRate = static_cast<double> (sampleRate);
    dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
}

void Vst2Host::setBlockSize (int maximumBlockSize)
{
    dispatch (Vst2::effSetBlockSize, 0, maximumBlockSize);
}

void Vst2Host::mainsChanged (bool isOn)
{
    dispatch (Vst2::effMainsChanged, 0, isOn ? 1 : 0);
}

std::vector<char> Vst2Host::getChunk (bool currentProgramOnly)
{
    void* data = nullptr;
    // The plug-in writes the address of its data into the pointer and returns the size in bytes.
    // Index 1 asks for the current program, 0 for the whole bank.
    const auto size = dispatch (Vst2::effGetChunk, currentProgramOnly ? 1 : 0, 0, &data);

    if (size <= 0 || data == nullptr)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    // Copied out so that the result does not depend on memory that the plug-in manages.
    return std::vector<char> (bytes, bytes + size);
}

Vst2::VstIntPtr Vst2Host::setChunk (const std::vector<char>& data, bool currentProgramOnly)
{
    // The plug-in reads the chunk only; it takes a writable pointer all the same.
    auto copy = data;
    return dispatch (Vst2::effSetChunk,
                     currentProgramOnly ? 1 : 0,
                     static_cast<Vst2::VstIntPtr> (copy.size()),
                     copy.empty() ? nullptr : copy.data());
}

std::optional<Vst2Host::EditorRect> Vst2Host::getEditorRect()
{
    Vst2::ERect* rect = nullptr;
    // The plug-in stores the address of its own rectangle here; the pointer stays null if it gives
    // none.
    dispatch (Vst2::effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        return std::nullopt;

    return EditorRect { rect->top, rect->left, rect->bottom, rect->right };
}

//==============================================================================
void Vst2Host::processReplacing (const std::vector<std::vector<float>>& inputs,
                                 std::vector<std::vector<float>>& outputs)
{
    if (effect == nullptr)
        throw std::invalid_argument ("no effect to process");

    // The plug-in indexes the pointer arrays by its own channel counts, so a shorter array would
    // be read past its end.
    if (inputs.size() != static_cast<std::size_t> (effect->numInputs) ||
        outputs.size() != static_cast<std::size_t> (effect->numOutputs))
        throw std::invalid_argument ("the channel counts do not match the effect's inputs and outputs");

    std::size_t numSamples = 0;

    // The first input sets the block length. An effect without inputs, such as a synthesiser,
    // takes it from the first output; with neither, the length is 0.
    if (!inputs.empty())
        numSamples = inputs.front().size();
    else if (!outputs.empty())
        numSamples = outputs.front().size();

    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;

    // The plug-in only reads the inputs; the interface passes them as writable pointers.
    std::vector<std::vector<float>> inputCopies (inputs);

    // The lengths of all channels are checked before the plug-in runs, so a mismatch leaves the
    // outputs and the transport unchanged.
    for (auto& channel : inputCopies)
    {
        if (channel.size() != numSamples)
            throw std::invalid_argument ("all channels must have the same length");

        inputPointers.push_back (channel.data());
    }

    for (auto& channel : outputs)
    {
        if (channel.size() != numSamples)
            throw std::invalid_argument ("all channels must have the same length");

        outputPointers.push_back (channel.data());
    }

    processReplacing (inputPointers.data(), outputPointers.data(), static_cast<int> (numSamples));
}

void Vst2Host::processReplacing (float** inputs, float** outputs, int numSamples)
{
    if (effect == nullptr || effect->processReplacing == nullptr)
        throw std::invalid_argument ("the effect has no processReplacing");

    effect->processReplacing (effect, inputs, outputs, numSamples);
    // Advanced after the call, so that during processing a time query gives the position of the
    // block's first sample.
    advanceTransport (numSamples);
}

void Vst2Host::advanceTransport (int numSamples) noexcept
{
    timeInfo.samplePos += static_cast<double> (numSamples);
    updateMusicalPosition();
}

void Vst2Host::updateMusicalPosition() noexcept
{
    // Either value would be a divisor below; if one is not positive, the previous positions stay.
    if (timeInfo.sampleRate <= 0.0 || timeInfo.timeSigDenominator <= 0)
        return;

    // Quarter notes since the start, and the start of the current bar in quarter notes.
    timeInfo.ppqPos = timeInfo.samplePos / timeInfo.sampleRate * timeInfo.tempo / 60.0;

    // 4/4 gives 4 quarter notes per bar, 6/8 gives 4 * 6 / 8 = 3.
    const double quartersPerBar = 4.0 * timeInfo.timeSigNumerator / timeInfo.timeSigDenominator;

    // Rounds down to a whole number of bars. At 44100 Hz, 120 beats per minute and 4/4, sample
    // 132300 is 3 seconds or 6 quarter notes in; floor (6 / 4) * 4 puts the bar's start at 4. A
    // numerator of 0 would divide by zero, so the old bar start is kept.
    if (quartersPerBar > 0.0)
        timeInfo.barStartPos = std::floor (timeInfo.ppqPos / quartersPerBar) * quartersPerBar;
}
