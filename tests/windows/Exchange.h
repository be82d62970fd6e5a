#pragma once

#include "Vst2Host.h"
#include "Vst3Effect.h"
#include "Vst3Module.h"

#include <memory>
#include <string>
#include <vector>

// What the Linux build and the Windows build under Wine run alike, so that their results can be
// compared: the same input through the same parameter schedule, in a host of our own for each
// format, and the states the plug-ins write. The two sides meet in a folder of files (the
// exchange folder): the Linux side writes the input, its outputs and its states; the Windows
// side reads them, compares, and writes its own states for the Linux side to restore.
namespace Exchange
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Channels of one signal, each of the same length. */
using Channels = std::vector<std::vector<float>>;

/** One parameter's normalised value, set before a block; parameters by their position in the
    host's list (the processor's fixed order). */
struct ParameterChange
{
    int block;
    int parameter;
    float normalised;
};

/** Main input, left and right, then the side-chain pair: noise under side-chain pulses. */
Channels makeInput();

/** Every parameter away from its default before the first block, then the cutoff range, the
    resonance and the filter type moved halfway through. */
const std::vector<ParameterChange>& sweptSchedule();

/** Another setting of every parameter, for the states that go the other way. */
const std::vector<ParameterChange>& otherSchedule();

/** What a host got from one plug-in instance: the main output, the normalised value of each of
    the thirteen parameters as the plug-in reports it, and the state it saved after the
    plug-in's message thread had time to write the parameters into its tree. */
struct Rendering
{
    Channels output;
    std::vector<double> parameters;
    std::vector<char> state;
};

/** Runs the input through a fresh instance of the VST3 module, block by block, with the
    schedule's changes; throws std::runtime_error when the plug-in cannot be hosted. */
Rendering
renderVst3 (const std::string& modulePath, const Channels& input, const std::vector<ParameterChange>& schedule);

/** The same through a fresh effect of the VST 2.4 library. */
Rendering
renderVst2 (const std::string& libraryPath, const Channels& input, const std::vector<ParameterChange>& schedule);

/** A fresh instance restores the state; gives the thirteen parameters as it then reports them. */
std::vector<double> restoreVst3 (const std::string& modulePath, const std::vector<char>& state);
std::vector<double> restoreVst2 (const std::string& libraryPath, const std::vector<char>& chunk);

//==============================================================================
/** One fresh instance of a VST3 module's effect, created from the classes its factory lists, with
    the module kept loaded for as long as the instance lives. */
struct HostedVst3
{
    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Effect> effect;
};

/** Loads the module and creates an instance; throws std::runtime_error when it cannot. */
HostedVst3 hostVst3 (const std::string& modulePath);

/** Loads the VST 2.4 library and opens its effect; throws std::runtime_error when it cannot. */
std::unique_ptr<Vst2Host> hostVst2 (const std::string& libraryPath);

//==============================================================================
/** A plug-in's path from the environment variable, or the built-in one when it is not set. */
std::string pathFromEnvironment (const char* variable, const char* builtIn);

/** The exchange folder, from KESTRUNE_EXCHANGE_DIR; throws when it is not set. */
std::string folder();

/** A file of the exchange folder. */
std::string pathOf (const std::string& name);

void writeBytes (const std::string& path, const std::vector<char>& bytes);
std::vector<char> readBytes (const std::string& path);

/** Channels as raw 32-bit little-endian floats, one channel after the other. */
void writeChannels (const std::string& path, const Channels& channels);
Channels readChannels (const std::string& path, int numChannels);

/** Numbers as raw 64-bit little-endian floats. */
void writeNumbers (const std::string& path, const std::vector<double>& numbers);
std::vector<double> readNumbers (const std::string& path);

/** How far two signals are apart, sample for sample. */
struct Difference
{
    long long samplesCompared = 0;
    long long samplesThatDiffer = 0;
    double largestAbsolute = 0.0;
    long long largestInUlps = 0; // units in the last place of a float
};

Difference compare (const Channels& expected, const Channels& actual);

/** Gives the plug-ins' message thread time: on Windows it is the host's thread, which dispatches
    its messages here; on Linux the plug-ins run a message thread of their own. */
void letTheMessageThreadRun (int milliseconds);
} // namespace Exchange
