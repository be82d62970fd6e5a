#pragma once

#include "PresetFileChooser.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class ParameterManager;

namespace juce
{
class AudioProcessorParameter;
}

/** The preset folder, the list of preset files in it, reading and writing preset files, and the
    load and save dialogs of the preset bar.

    A preset file holds the product name, the number of parameters and then, for each
    parameter in the processor's order, its ID and its normalised value, every line ended by
    CR LF. The list is every file below the preset folder whose name ends in the extension, in
    the order in which the file system lists the entries. Paths are UTF-8.

    Everything here runs on the message thread.
*/
class PresetManager
{
public:
    /** The editor's manager: the presets live in the common application data folder, under
        company/presets/product, and the dialogs are the platform's native ones.
    */
    PresetManager (ParameterManager& parameters, std::string product, std::string company, std::string extension);

    /** A manager over the given folder whose dialogs come from `makeChooser`. */
    PresetManager (ParameterManager& parameters,
                   std::string product,
                   std::string extension,
                   std::string folder,
                   PresetFileChooser::Factory makeChooser);

    ~PresetManager();

    /** Opens the load dialog; the chosen file is loaded in a later message-thread call. */
    void load();

    /** Opens the save dialog; the chosen file is written in a later message-thread call. */
    void save();

    /** Steps to the entry after the current one (the first in a fresh manager) and loads it. */
    void loadNextPreset();

    /** Steps to the entry before the current one (the last in a fresh manager) and loads it. */
    void loadPreviousPreset();

    /** Writes every parameter's normalised value to the file, then takes its name and rescans. */
    void saveToFile (const std::string& path);

    /** Applies the file to the parameters when its first line is the product name. */
    void loadFromFile (const std::string& path);

    /** The preset name of a path: less the dot and the extension, after the last / or \. */
    std::string getBaseName (const std::string& path) const;

    /** The preset folder: the common application data folder, then company, "presets" and
        product, joined with the platform's separator. Empty when the system cannot name the
        common folder. Touches nothing on disk.
    */
    static std::string getPresetsFolder (std::string product, std::string company);

    /** True for a name longer than the extension that ends in it, byte for byte. */
    bool hasPresetExtension (std::string fileName) const;

    /** Rebuilds the preset list from the folder. */
    void rescanPresets();

    const std::string& getCurrentPresetName() const noexcept { return currentPresetName; }
    const std::string& getLastPresetPath() const noexcept { return lastPresetPath; }
    const std::string& getPresetsFolderPath() const noexcept { return presetsFolder; }
    int getPresetCount() const noexcept { return presetCount; }

    /** The list entry at `index`, 0 to getPresetCount() - 1. */
    const std::string& getPresetPath (int index) const;

    /** Called last by every deferred load or save step, once its file has been read or written,
        so that the owner can show the new preset name.
    */
    std::function<void()> onDeferredStepFinished;

private:
    void countPresetFiles (std::string folder, int& count) const;
    void collectPresetFiles (std::string folder, std::string* paths, int& nextIndex) const;
    void clearPresetList();

    void writeParameter (std::ostream& output, int index) const;
    /** One entry of a preset file: the ID line and the value line. */
    struct Entry
    {
        std::string id;
        std::string value;
    };

    void applyEntry (const Entry& entry);
    void resetParameterToDefault (int index);

    int getParameterCount() const;
    juce::AudioProcessorParameter* getParameterAt (int index) const;
    juce::AudioProcessorParameter* findParameter (const std::string& id) const;

    int findCurrentPosition() const;
    void stepTo (int position);

    /** Opens a dialog; its chosen path goes to `finish` in a deferred step. */
    void launchDeferred (PresetFileChooser& chooser, void (PresetManager::*finish) (const std::string&));
    void finishDeferredLoad (const std::string& path);
    void finishDeferredSave (const std::string& path);
    void notifyDeferredStepFinished();

    ParameterManager& parameterManager;
    std::string productName;
    std::string extension;
    std::string presetsFolder;
    std::string lastPresetPath;
    std::string currentPresetName;
    int presetCount = 0;
    std::unique_ptr<std::string[]> presetPaths;
    std::unique_ptr<PresetFileChooser> saveChooser;
    std::unique_ptr<PresetFileChooser> loadChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetManager)
    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
