#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <memory>
#include <string>

//==============================================================================
/** A VST3 module loaded as a host loads it: the shared library is opened, its entry function
    (ModuleEntry on Linux, InitDll on Windows) is called, and its plug-in factory is fetched.
    On destruction the factory is released, the exit function is called and the library is
    closed, in that order. */
class Vst3Module
{
public:
    /** Loads the module's shared library at libraryPath. On failure returns nullptr and
        describes the problem in errorMessage. */
    static std::unique_ptr<Vst3Module> load (const std::string& libraryPath, std::string& errorMessage);

    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    /** The module's plug-in factory; owned by this object. */
    Steinberg::IPluginFactory& getFactory() const noexcept { return *factory; }

private:
    Vst3Module() noexcept = default;

    /** Finds an exported function of the library; nullptr when it has none of that name. */
    void* findSymbol (const char* name) const noexcept;

    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};
