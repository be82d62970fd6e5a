#include "PresetManager.h"

#include "CommonAppDataFolder.h"
#include "DirectoryReader.h"
#include "NativePresetFileChooser.h"
#include "ParameterManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <utility>
#include <vector>

namespace
{
constexpr const char* lineEnd = "\r\n";

// Paths are UTF-8 bytes. On Linux they are handed to the file functions as they are; on
// Windows this gives the wide path, so names outside the ANSI code page open too.
bool openFile (std::fstream& file, const std::string& path, std::ios::openmode mode)
{
    try
    {
        file.open (std::filesystem::u8path (path), mode | std::ios::binary);
    }
    catch (const std::exception&)
    {
        return false;
    }

    return file.is_open();
}

// A line is the bytes up to the next LF or the end of the file; a CR directly before the LF
// belongs to the line end. A line past the end of the file is empty.
std::string readLine (std::istream& input)
{
    std::string line;
    std::getline (input, line);

    const bool endedByLineFeed = !input.eof();

    if (endedByLineFeed && !line.empty() && line.back() == '\r')
        line.pop_back();

    return line;
}

juce::String toJuceString (const std::string& text)
{
    const auto size = std::min (text.size(), static_cast<size_t> (std::numeric_limits<int>::max()));
    return juce::String::fromUTF8 (text.data(), static_cast<int> (size));
}

// The leading decimal integer, as atol reads it; strtol saturates instead of overflowing.
long parseCount (const std::string& line)
{
    return std::strtol (line.c_str(), nullptr, 10);
}

float toSinglePrecision (double value)
{
    constexpr double largest = static_cast<double> (std::numeric_limits<float>::max());

    if (value > largest)
        return std::numeric_limits<float>::infinity();

    if (value < -largest)
        return -std::numeric_limits<float>::infinity();

    return static_cast<float> (value);
}

// JUCE's number reading also accepts "nan", which no parameter can hold; it reads as a line
// that is not a number.
float parseValue (const std::string& line)
{
    const double value = toJuceString (line).getDoubleValue();
    return std::isnan (value) ? 0.0f : toSinglePrecision (value);
}

juce::File toFile (const std::string& path)
{
    return juce::File (toJuceString (path));
}
} // namespace

PresetManager::PresetManager (ParameterManager& parameters,
                              std::string product,
                              std::string company,
                              std::string extensionWithoutDot)
    : PresetManager (parameters,
                     product,
                     std::move (extensionWithoutDot),
                     getPresetsFolder (product, std::move (company)),
                     &NativePresetFileChooser::create)
{
}

PresetManager::PresetManager (ParameterManager& parameters,
                              std::string product,
                              std::string extensionWithoutDot,
                              std::string folder,
                              PresetFileChooser::Factory makeChooser)
    : parameterManager (parameters)
    , productName (std::move (product))
    , extension (std::move (extensionWithoutDot))
    , presetsFolder (std::move (folder))
    , currentPresetName ("Default")
{
    rescanPresets();

    const juce::File folderFile = toFile (presetsFolder);
    const juce::String pattern = "*." + toJuceString (extension);

    saveChooser =
        makeChooser ({ "Choose output file location...",
                       folderFile.getNonexistentChildFile ("New Preset", "." + toJuceString (extension), true),
                       pattern,
                       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles });

    loadChooser = makeChooser ({ "Choose preset...",
                                 folderFile,
                                 pattern,
                                 juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles });
}

PresetManager::~PresetManager()
{
    clearPresetList();
}

//==============================================================================
void PresetManager::load()
{
    launchDeferred (*loadChooser, &PresetManager::finishDeferredLoad);
}

void PresetManager::save()
{
    launchDeferred (*saveChooser, &PresetManager::finishDeferredSave);
}

void PresetManager::launchDeferred (PresetFileChooser& chooser, void (PresetManager::*finish) (const std::string&))
{
    // The chosen path is used in a later message-thread call, which does nothing once the
    // manager is gone.
    chooser.launch (
        [manager = juce::WeakReference<PresetManager> (this), finish] (const std::string& path)
        {
            if (manager == nullptr || path.empty())
                return;

            juce::MessageManager::callAsync (
                [manager, finish, path]
                {
                    if (auto* alive = manager.get())
                        (alive->*finish) (path);
                });
        });
}

void PresetManager::finishDeferredLoad (const std::string& path)
{
    loadFromFile (path);
    notifyDeferredStepFinished();
}

void PresetManager::finishDeferredSave (const std::string& path)
{
    lastPresetPath = path;
    saveToFile (path);
    notifyDeferredStepFinished();
}

void PresetManager::notifyDeferredStepFinished()
{
    if (onDeferredStepFinished)
        onDeferredStepFinished();
}

//==============================================================================
void PresetManager::loadNextPreset()
{
    if (presetCount == 0)
        return;

    const int current = lastPresetPath.empty() ? presetCount - 1 : findCurrentPosition();

    if (current < 0)
        return;

    stepTo (current + 1 < presetCount ? current + 1 : 0);
}

void PresetManager::loadPreviousPreset()
{
    if (presetCount == 0)
        return;

    if (lastPresetPath.empty())
    {
        stepTo (presetCount - 1);
        return;
    }

    const int current = findCurrentPosition();

    if (current < 0)
        return;

    stepTo (current > 0 ? current - 1 : presetCount - 1);
}

// The first entry whose base name is that of the last path, or -1. Matching by base name lets
// a path from the save dialog, with its own separators, find its entry in the list.
int PresetManager::findCurrentPosition() const
{
    const std::string currentName = getBaseName (lastPresetPath);

    for (int i = 0; i < presetCount; ++i)
        if (getBaseName (presetPaths[static_cast<size_t> (i)]) == currentName)
            return i;

    return -1;
}

void PresetManager::stepTo (int position)
{
    lastPresetPath = presetPaths[static_cast<size_t> (position)];
    loadFromFile (lastPresetPath);
}

//==============================================================================
void PresetManager::saveToFile (const std::string& path)
{
    std::fstream file;

    if (!openFile (file, path, std::ios::out | std::ios::trunc))
        return;

    file.imbue (std::locale::classic());
    file << productName << lineEnd << getParameterCount() << lineEnd;

    for (int k = 0; k < getParameterCount(); ++k)
        writeParameter (file, k);

    file.close();

    currentPresetName = getBaseName (path);
    rescanPresets();
}

void PresetManager::loadFromFile (const std::string& path)
{
    std::fstream file;

    if (!openFile (file, path, std::ios::in))
        return;

    if (readLine (file) != productName)
        return;

    const long count = parseCount (readLine (file));
    const int numParameters = getParameterCount();

    // The announced entries, each an ID line and a value line; the parameters from position count
    // on are reset.
    std::vector<Entry> entries;
    for (int k = 0; k < numParameters && k < count; ++k)
    {
        std::string id = readLine (file);
        entries.push_back ({ std::move (id), readLine (file) });
    }

    file.close();

    // Applied as one whole: the audio thread takes up none or all of the preset, and the values
    // it sets are the ones from which the LOCK coupling measures later moves.
    parameterManager.setValuesAsOne (
        [&]
        {
            for (int k = 0; k < numParameters; ++k)
            {
                if (k < static_cast<int> (entries.size()))
                    applyEntry (entries[static_cast<std::size_t> (k)]);
                else
                    resetParameterToDefault (k);
            }
        });

    currentPresetName = getBaseName (path);
}

std::string PresetManager::getBaseName (const std::string& path) const
{
    const size_t suffixLength = extension.size() + 1;

    if (path.size() < suffixLength + 1)
        return {};

    const std::string withoutSuffix = path.substr (0, path.size() - suffixLength);
    const size_t lastSeparator = withoutSuffix.find_last_of ("\\/");

    return lastSeparator == std::string::npos ? withoutSuffix : withoutSuffix.substr (lastSeparator + 1);
}

void PresetManager::writeParameter (std::ostream& output, int index) const
{
    const auto* parameter = dynamic_cast<const juce::AudioProcessorParameterWithID*> (getParameterAt (index));
    const juce::String id = parameter != nullptr ? parameter->paramID : juce::String();

    // A float written by a default stream: six significant digits, no trailing zeros.
    output << id.toStdString() << lineEnd << parameterManager.getValueNormalised (id) << lineEnd;
}

void PresetManager::applyEntry (const Entry& entry)
{
    if (auto* parameter = findParameter (entry.id))
        parameter->setValueNotifyingHost (parseValue (entry.value));
}

void PresetManager::resetParameterToDefault (int index)
{
    if (auto* parameter = getParameterAt (index))
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

int PresetManager::getParameterCount() const
{
    return parameterManager.getValueTreeState().processor.getParameters().size();
}

juce::AudioProcessorParameter* PresetManager::getParameterAt (int index) const
{
    return parameterManager.getValueTreeState().processor.getParameters()[index];
}

// IDs match byte for byte: a line that does not survive the trip through juce::String unchanged
// (an embedded zero byte, invalid UTF-8) names no parameter.
juce::AudioProcessorParameter* PresetManager::findParameter (const std::string& id) const
{
    const juce::String candidate = toJuceString (id);

    if (candidate.isEmpty() || candidate.toStdString() != id)
        return nullptr;

    return parameterManager.getParameter (candidate);
}

//==============================================================================
std::string PresetManager::getPresetsFolder (std::string product, std::string company)
{
    const std::string commonFolder = CommonAppDataFolder::getPath();

    if (commonFolder.empty())
        return {};

    constexpr char separator = CommonAppDataFolder::separator;
    return commonFolder + separator + company + separator + "presets" + separator + product;
}

bool PresetManager::hasPresetExtension (std::string fileName) const
{
    return fileName.size() > extension.size() &&
           fileName.compare (fileName.size() - extension.size(), extension.size(), extension) == 0;
}

// Directories are walked depth first in listing order; "." and ".." are skipped. Links to
// directories are never reported as directories (DirectoryReader), so the walk cannot loop.
void PresetManager::countPresetFiles (std::string folder, int& count) const
{
    DirectoryReader reader (folder);
    DirectoryReader::Entry entry;

    while (reader.readNextEntry (entry))
    {
        if (entry.kind == DirectoryReader::EntryKind::directory)
        {
            if (entry.name != "." && entry.name != "..")
                countPresetFiles (folder + "/" + entry.name, count);
        }
        else if (entry.kind == DirectoryReader::EntryKind::regularFile && hasPresetExtension (entry.name))
        {
            ++count;
        }
    }
}

// The same walk as the count; files found beyond the counted length are left out.
void PresetManager::collectPresetFiles (std::string folder, std::string* paths, int& nextIndex) const
{
    DirectoryReader reader (folder);
    DirectoryReader::Entry entry;

    while (reader.readNextEntry (entry))
    {
        if (entry.kind == DirectoryReader::EntryKind::directory)
        {
            if (entry.name != "." && entry.name != "..")
                collectPresetFiles (folder + "/" + entry.name, paths, nextIndex);
        }
        else if (entry.kind == DirectoryReader::EntryKind::regularFile && nextIndex < presetCount &&
                 hasPresetExtension (entry.name))
        {
            paths[nextIndex++] = folder + "/" + entry.name;
        }
    }
}

void PresetManager::rescanPresets()
{
    clearPresetList();

    int count = 0;
    countPresetFiles (presetsFolder, count);
    presetCount = count;

    presetPaths = std::make_unique<std::string[]> (static_cast<size_t> (std::max (presetCount, 0)));

    int nextIndex = 0;
    collectPresetFiles (presetsFolder, presetPaths.get(), nextIndex);
}

void PresetManager::clearPresetList()
{
    presetPaths.reset();
    presetCount = 0;
}

const std::string& PresetManager::getPresetPath (int index) const
{
    return presetPaths[static_cast<size_t> (index)];
}
