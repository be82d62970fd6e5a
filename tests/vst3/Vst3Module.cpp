/*
 * Loads a VST3 shared library step by step and undoes those steps on destruction. The library
 * handle, the entered flag and the factory pointer record how far loading got, and the destructor
 * reads them to decide what to undo. A failed load therefore needs no cleanup of its own:
 * returning nullptr destroys the partly loaded module.
 */
#include "Vst3Module.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace
{
#if defined(_WIN32)
constexpr const char* entryName = "InitDll";
constexpr const char* exitName = "ExitDll";
using EntryProc = bool (PLUGIN_API*)();
#else
constexpr const char* entryName = "ModuleEntry";
constexpr const char* exitName = "ModuleExit";
using EntryProc = bool (PLUGIN_API*) (void*);
#endif

using ExitProc = bool (PLUGIN_API*)();
using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();

/** A function's address comes back as an object pointer; copies its bits across. */
template <typename Function>
Function toFunction (void* symbol) noexcept
{
    Function function = nullptr;
    // memcpy reads as many bytes as the function pointer holds, so both pointer kinds must have
    // the same size.
    static_assert (sizeof (function) == sizeof (symbol));
    std::memcpy (&function, &symbol, sizeof (function));
    return function;
}
} // namespace

std::unique_ptr<Vst3Module> Vst3Module::load (const std::string& libraryPath, std::string& errorMessage)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Vst3Module> module (new Vst3Module());

#if defined(_WIN32)
    module->library = reinterpret_cast<void*> (LoadLibraryA (libraryPath.c_str()));
    if (module->library == nullptr)
    {
        errorMessage = "LoadLibrary failed with error " + std::to_string (GetLastError());
        return nullptr;
    }
#else
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    module->library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->library == nullptr)
    {
        // dlerror clears the message it returns, so it is called once and its result kept.
        const char* reason = dlerror();
        errorMessage = reason != nullptr ? reason : "dlopen failed";
        return nullptr;
    }
#endif

    const auto entry = toFunction<EntryProc> (module->findSymbol (entryName));
    const auto getFactory = toFunction<GetFactoryProc> (module->findSymbol ("GetPluginFactory"));

    // Checked before the entry call, so a library lacking either export is closed without being
    // entered.
    if (entry == nullptr || getFactory == nullptr)
    {
        errorMessage = std::string ("the library does not export ") + entryName + " and GetPluginFactory";
        return nullptr;
    }

#if defined(_WIN32)
    module->entered = entry();
#else
    module->entered = entry (module->library);
#endif

    if (!module->entered)
    {
        errorMessage = std::string (entryName) + " failed";
        return nullptr;
    }

    module->factory = getFactory();

    if (module->factory == nullptr)
    {
        errorMessage = "GetPluginFactory returned no factory";
        return nullptr;
    }

    return module;
}

Vst3Module::~Vst3Module()
{
    // The factory's code lives in the library, so it must be released while that is still loaded.
    if (factory != nullptr)
        factory->release();

    // If entry returned false, exit is skipped; a library without the exit function is simply
    // closed.
    if (entered)
        if (const auto exit = toFunction<ExitProc> (findSymbol (exitName)))
            exit();

    if (library != nullptr)
    {
#if defined(_WIN32)
        FreeLibrary (reinterpret_cast<HMODULE> (library));
#else
        dlclose (library);
#endif
    }
}

void* Vst3Module::findSymbol (const char* name) const noexcept
{
#if defined(_WIN32)
    return reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (library), name));
#else
    return dlsym (library, name);
#endif
}
