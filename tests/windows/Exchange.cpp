/*
 * Hosts one plug-in in its VST3 and VST 2.4 forms, renders a test signal through it and passes the
 * results on as raw binary files. Both render functions hand their callbacks to renderBlocks, so
 * the two formats get the same parameter changes at the same block starts. After the last block
 * they wait for the message thread and then read the parameters and the state, in that order. The
 * restore functions load such a state into a new instance and read the parameters back without
 * processing audio. Finally, compare measures how far two rendered signals are apart.
 */
#include "Exchange.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace Exchange
{
namespace
{
    // Must equal the number of entries in Parameter: the render and restore loops read positions 0
    // to numParameters - 1, and the saved parameter lists have this length.
    constexpr int numParameters = 13;
    // At 512 samples a block this gives 81,920 samples a channel, about 1.7 seconds at 48 kHz. The
    // swept schedule makes its last changes at block 120, so 120 blocks or fewer would drop them.
    constexpr int numBlocks = 160;

    // The message thread writes changed parameters back into the plug-in's tree at least every
    // 500 ms; twice that leaves no doubt.
    constexpr int writeBackMilliseconds = 1000;

    // Positions in the processor's fixed parameter order.
    enum Parameter
    {
        // Counted from 0, these values serve directly as the VST 2.4 parameter index and as the
        // position in the VST3 controller's id list. Reordering them would send the schedules'
        // values to other parameters.
        input,
        output,
        resonance,
        attack,
        release,
        start,
        end,
        bias,
        sidechain,
        lock,
        type,
        slope,
        flip
    };

    /** The audio module and controller classes, found by their categories as a host finds them. */
    struct ClassIds
    {
        Steinberg::TUID component {};
        Steinberg::TUID controller {};
    };

    ClassIds findClasses (Steinberg::IPluginFactory& factory)
    {
        ClassIds ids;
        bool foundComponent = false;
        bool foundController = false;

        // The walk does not stop at the first match, so if a factory listed several classes of one
        // category, the last would win. An entry whose info cannot be read is passed over.
        for (Steinberg::int32 index = 0; index < factory.countClasses(); ++index)
        {
            Steinberg::PClassInfo info;
            if (factory.getClassInfo (index, &info) != Steinberg::kResultOk)
                continue;

            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                // A TUID is a plain array, which C++ cannot assign, hence the copy by bytes.
                std::memcpy (ids.component, info.cid, sizeof (Steinberg::TUID));
                foundComponent = true;
            }
            else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
            {
                std::memcpy (ids.controller, info.cid, sizeof (Steinberg::TUID));
                foundController = true;
            }
        }

        if (!foundComponent || !foundController)
            throw std::runtime_error ("the factory lists no audio module and controller");

        return ids;
    }

    /** Calls `processBlock (block, inputs, outputs)` for every whole block, with pointers into the
        signals at the block's start, after `applyChanges (block)`. */
    template <typename ApplyChanges, typename ProcessBlock>
    Channels renderBlocks (const Channels& signal, ApplyChanges&& applyChanges, ProcessBlock&& processBlock)
    {
        // Integer division drops an incomplete last block: 1300 samples become 1300 / 512 = 2
        // blocks, or 1024 samples. The signal needs four channels, each at least as long as the
        // first one's whole blocks.
        const size_t length = signal.front().size() / blockSize * blockSize;
        Channels rendered (2, std::vector<float> (length));

        for (size_t offset = 0; offset < length; offset += blockSize)
        {
            applyChanges (static_cast<int> (offset / blockSize));

            const float* inputs[4];
            for (size_t channel = 0; channel < 4; ++channel)
                inputs[channel] = signal[channel].data() + offset;

            // The callback writes straight into the result, which already has its full length, so
            // these pointers stay valid for the whole loop.
            float* outputs[] = { rendered[0].data() + offset, rendered[1].data() + offset };
            processBlock (inputs, outputs);
        }

        return rendered;
    }

    void requireBytes (const std::vector<char>& bytes, const std::string& path)
    {
        // Without this an empty file would turn into zero-length channels or an empty list of
        // numbers, and two such results would compare as equal.
        if (bytes.empty())
            throw std::runtime_error ("nothing to read in " + path);
    }
} // namespace

//==============================================================================
Channels makeInput()
{
    // The fixed seed repeats the same noise on each run of one build. The standard fixes the
    // generator's sequence but not the distribution's arithmetic, so another standard library may
    // give other samples; sides to be compared should share one written input.
    std::mt19937 rng (2024);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    Channels signal (4, std::vector<float> (numBlocks * blockSize));

    for (size_t i = 0; i < signal[0].size(); ++i)
    {
        // A pulse every 100 ms on the side-chain drives the envelope up and lets it fall.
        const bool pulse = (i / 4800) % 2 == 0;
        signal[0][i] = noise (rng);
        signal[1][i] = noise (rng);
        // At 48 kHz the level is high for samples 0 to 4799, low for 4800 to 9599, and so on: 100
        // ms on, 100 ms off. The two side-chain channels differ in size and sign, so they are not
        // interchangeable.
        signal[2][i] = pulse ? 0.8f : 0.01f;
        signal[3][i] = pulse ? -0.6f : 0.0f;
    }

    return signal;
}

// clang-format off
const std::vector<ParameterChange>& sweptSchedule()
{
    // Block 80 starts at sample 40,960 (about 0.85 s) and block 120 at sample 61,440 (1.28 s).
    // Changes for the same block are applied in the order they stand here, as both render
    // functions walk the list from its start.
    static const std::vector<ParameterChange> schedule {
        { 0, input, 0.6f },  { 0, output, 0.45f }, { 0, resonance, 0.8f }, { 0, attack, 0.2f },
        { 0, release, 0.4f }, { 0, start, 0.25f }, { 0, end, 0.8f },       { 0, bias, 0.55f },
        { 0, sidechain, 1.0f }, { 0, lock, 0.0f }, { 0, type, 0.0f },      { 0, slope, 0.34f },
        { 0, flip, 0.0f },
        { 80, start, 0.4f }, { 80, end, 0.65f }, { 80, resonance, 0.35f }, { 80, type, 1.0f },
        { 120, flip, 1.0f }, { 120, slope, 1.0f },
    };
    return schedule;
}

const std::vector<ParameterChange>& otherSchedule()
{
    static const std::vector<ParameterChange> schedule {
        { 0, input, 0.3f },  { 0, output, 0.55f }, { 0, resonance, 0.2f }, { 0, attack, 0.5f },
        { 0, release, 0.7f }, { 0, start, 0.4f },  { 0, end, 0.6f },       { 0, bias, 0.45f },
        { 0, sidechain, 1.0f }, { 0, type, 1.0f }, { 0, slope, 1.0f },     { 0, flip, 1.0f },
        // LOCK once START and END have reached the engine: a hand-over of either under LOCK
        // moves the other without telling the host, and so without telling the controller.
        { 2, lock, 1.0f },
    };
    return schedule;
}
// clang-format on

//==============================================================================
HostedVst3 hostVst3 (const std::string& modulePath)
{
    // Members are destroyed in reverse order of declaration, so the effect goes before the module
    // that holds its code, also when an exception leaves this function.
    HostedVst3 hosted;
    std::string error;
    hosted.module = Vst3Module::load (modulePath, error);

    if (hosted.module == nullptr)
        throw std::runtime_error (modulePath + ": " + error);

    const auto classes = findClasses (hosted.module->getFactory());
    hosted.effect = std::make_unique<Vst3Effect> (hosted.module->getFactory(), classes.component, classes.controller);

    if (!hosted.effect->isConnected())
        throw std::runtime_error (modulePath + ": the component and the controller could not be joined");

    return hosted;
}

std::unique_ptr<Vst2Host> hostVst2 (const std::string& libraryPath)
{
    std::string error;
    auto host = Vst2Host::load (libraryPath, error);

    if (host == nullptr)
        throw std::runtime_error (libraryPath + ": " + error);

    host->open();
    return host;
}

Rendering
renderVst3 (const std::string& modulePath, const Channels& signal, const std::vector<ParameterChange>& schedule)
{
    const auto hosted = hostVst3 (modulePath);
    Vst3Effect& effect = *hosted.effect;

    if (!effect.startProcessing (sampleRate, blockSize))
        throw std::runtime_error (modulePath + ": processing could not be set up");

    // The schedules name parameters by position while VST3 addresses them by id; this list
    // translates. The size check below has to come before the first lookup, and ids beyond the
    // thirteenth are ignored.
    const auto ids = effect.getParameterIds();

    if (ids.size() < static_cast<size_t> (numParameters))
        throw std::runtime_error (modulePath + ": the controller lists too few parameters");

    Rendering rendering;
    rendering.output = renderBlocks (
        signal,
        [&] (int block)
        {
            for (const auto& change : schedule)
                if (change.block == block)
                    effect.setParameter (ids[static_cast<size_t> (change.parameter)], change.normalised);
        },
        [&] (const float* const* inputs, float* const* outputs)
        {
            // Channels 0 and 1 go in as the main pair, 2 and 3 as a separate side-chain pair. VST
            // 2.4 takes all four in one array instead.
            if (!effect.process (inputs, inputs + 2, outputs, blockSize))
                throw std::runtime_error (modulePath + ": a block was not processed");
        });

    // Has to stand between the last block and getState: a state saved at once could still lack the
    // latest parameter values.
    letTheMessageThreadRun (writeBackMilliseconds);

    for (int index = 0; index < numParameters; ++index)
        rendering.parameters.push_back (effect.getParameter (ids[static_cast<size_t> (index)]));

    rendering.state = effect.getState();
    return rendering;
}

Rendering
renderVst2 (const std::string& libraryPath, const Channels& signal, const std::vector<ParameterChange>& schedule)
{
    const auto host = hostVst2 (libraryPath);
    // Rate and block size are set before mainsChanged (true), since a VST 2.4 effect expects them
    // while it is suspended.
    host->setSampleRate (static_cast<float> (sampleRate));
    host->setBlockSize (blockSize);
    host->mainsChanged (true);

    Rendering rendering;
    rendering.output = renderBlocks (
        signal,
        [&] (int block)
        {
            for (const auto& change : schedule)
                if (change.block == block)
                    host->setParameter (change.parameter, change.normalised);
        },
        [&] (const float* const* inputs, float* const* outputs)
        {
            // The interface takes writable pointers; the plug-in only reads its inputs.
            float* writableInputs[4];
            for (size_t channel = 0; channel < 4; ++channel)
                writableInputs[channel] = const_cast<float*> (inputs[channel]);

            float* writableOutputs[] = { outputs[0], outputs[1] };
            host->processReplacing (writableInputs, writableOutputs, blockSize);
        });

    letTheMessageThreadRun (writeBackMilliseconds);

    for (int index = 0; index < numParameters; ++index)
        rendering.parameters.push_back (static_cast<double> (host->getParameter (index)));

    rendering.state = host->getChunk();
    host->mainsChanged (false);
    return rendering;
}

std::vector<double> restoreVst3 (const std::string& modulePath, const std::vector<char>& state)
{
    const auto hosted = hostVst3 (modulePath);
    Vst3Effect& effect = *hosted.effect;

    if (!effect.setState (state))
        throw std::runtime_error (modulePath + ": the state was not restored");

    std::vector<double> parameters;
    const auto ids = effect.getParameterIds();

    // A controller with fewer parameters does not throw here but yields a shorter list, which
    // expectRestoredAsSaved rejects by its size.
    for (int index = 0; index < numParameters && index < static_cast<int> (ids.size()); ++index)
        parameters.push_back (effect.getParameter (ids[static_cast<size_t> (index)]));

    return parameters;
}

std::vector<double> restoreVst2 (const std::string& libraryPath, const std::vector<char>& chunk)
{
    const auto host = hostVst2 (libraryPath);
    host->setChunk (chunk);

    std::vector<double> parameters;

    for (int index = 0; index < numParameters; ++index)
        parameters.push_back (static_cast<double> (host->getParameter (index)));

    return parameters;
}

//==============================================================================
std::string pathFromEnvironment (const char* variable, const char* builtIn)
{
    const char* fromEnvironment = std::getenv (variable);
    // A variable that is set but empty counts as set and gives an empty path. builtIn must not be
    // null, as it is turned into a std::string.
    return fromEnvironment != nullptr ? fromEnvironment : builtIn;
}

std::string folder()
{
    const char* path = std::getenv ("KESTRUNE_EXCHANGE_DIR");

    // Empty is refused like unset, because pathOf would otherwise turn "input.f32" into
    // "/input.f32", at the root of the file system.
    if (path == nullptr || *path == 0)
        throw std::runtime_error ("KESTRUNE_EXCHANGE_DIR names no exchange folder");

    return path;
}

std::string pathOf (const std::string& name)
{
    return folder() + "/" + name;
}

void writeBytes (const std::string& path, const std::vector<char>& bytes)
{
    // Binary mode keeps Windows from writing each byte 10 as two bytes, which would shift the
    // floats after it. A failed open leaves the stream in its failed state, so the test after the
    // write catches that too.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));

    if (!file)
        throw std::runtime_error ("could not write " + path);
}

std::vector<char> readBytes (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);

    if (!file)
        throw std::runtime_error ("could not read " + path);

    // Stream buffer iterators take each byte as it is, whereas formatted reading would skip
    // whitespace. An empty file gives an empty vector, not an exception.
    return std::vector<char> (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
}

void writeChannels (const std::string& path, const Channels& channels)
{
    std::vector<char> bytes;

    for (const auto& channel : channels)
    {
        const auto* first = reinterpret_cast<const char*> (channel.data());
        bytes.insert (bytes.end(), first, first + channel.size() * sizeof (float));
    }

    writeBytes (path, bytes);
}

Channels readChannels (const std::string& path, int numChannels)
{
    const auto bytes = readBytes (path);
    requireBytes (bytes, path);

    // The file has no header, so numChannels must be the positive count it was written with; a
    // four-channel file read as two gives two channels of double length. With 1,310,720 bytes and
    // four channels, length is 81,920 and channel 2 starts at byte 655,360.
    const size_t length = bytes.size() / sizeof (float) / static_cast<size_t> (numChannels);
    Channels channels (static_cast<size_t> (numChannels), std::vector<float> (length));

    for (size_t channel = 0; channel < channels.size(); ++channel)
        std::memcpy (
            channels[channel].data(), bytes.data() + channel * length * sizeof (float), length * sizeof (float));

    return channels;
}

void writeNumbers (const std::string& path, const std::vector<double>& numbers)
{
    const auto* first = reinterpret_cast<const char*> (numbers.data());
    writeBytes (path, std::vector<char> (first, first + numbers.size() * sizeof (double)));
}

std::vector<double> readNumbers (const std::string& path)
{
    const auto bytes = readBytes (path);
    requireBytes (bytes, path);

    // Thirteen values take 104 bytes; bytes after the last whole double are left out.
    std::vector<double> numbers (bytes.size() / sizeof (double));
    std::memcpy (numbers.data(), bytes.data(), numbers.size() * sizeof (double));
    return numbers;
}

//==============================================================================
namespace
{
    // A float's bits as an integer that grows with the float, so that neighbouring floats are one
    // apart across zero too.
    std::int64_t orderedBits (float value)
    {
        std::int32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        // Negative floats have the sign bit set, and their raw bits grow as the value falls, so
        // they are mirrored below zero. -0.0f has the bits INT32_MIN and gives 0, like +0.0f; the
        // next float below gives -1. The 64-bit result leaves room for the distance between two
        // values of opposite sign.
        return bits < 0 ? std::int64_t (INT32_MIN) - bits : bits;
    }
} // namespace

Difference compare (const Channels& expected, const Channels& actual)
{
    if (expected.size() != actual.size())
        throw std::invalid_argument ("the signals have different channel counts");

    Difference difference;

    for (size_t channel = 0; channel < expected.size(); ++channel)
    {
        if (expected[channel].size() != actual[channel].size())
            throw std::invalid_argument ("the signals have different lengths");

        for (size_t i = 0; i < expected[channel].size(); ++i)
        {
            const float a = expected[channel][i];
            const float b = actual[channel][i];
            ++difference.samplesCompared;

            // +0 and -0 count as equal here. NaN equals nothing, itself included, so it is counted
            // as differing; std::max then keeps the earlier largestAbsolute, which leaves
            // samplesThatDiffer as the figure that shows it.
            if (a == b)
                continue;

            ++difference.samplesThatDiffer;
            difference.largestAbsolute =
                std::max (difference.largestAbsolute, std::abs (static_cast<double> (a) - static_cast<double> (b)));
            // One step between neighbouring floats is about 1.2e-7 just above 1.0 but far smaller
            // near zero, so this figure shows relative error where largestAbsolute shows the plain
            // distance.
            difference.largestInUlps = std::max (
                difference.largestInUlps, static_cast<long long> (std::llabs (orderedBits (a) - orderedBits (b))));
        }
    }

    return difference;
}

void letTheMessageThreadRun (int milliseconds)
{
#if defined(_WIN32)
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG> (milliseconds);

    while (GetTickCount64() < end)
    {
        MSG message;
        // The null window handle takes in messages for every window of the calling thread, so this
        // has to run on the thread that created the plug-in. The queue is emptied before each
        // short sleep, and the deadline is checked between rounds, so a slow handler can make the
        // wait longer.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE) != 0)
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        Sleep (5);
    }
#else
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
#endif
}
} // namespace Exchange
