/*
 * Finds the module for the window and sound, either built into the program or loaded from a shared
 * library, and hands out its table of functions. The entry point is declared weak, so a program
 * without it still links and sees a null address, which leads to the library instead. The load is
 * tried once, and its outcome, table or reason, serves every later call.
 */
#include "engine/platform/DesktopModule.h"

#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

// Defined where the module's code is built into the program itself.
extern "C" const eng::DesktopModule* mellowmugDesktopModule() __attribute__((weak));

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
constexpr const char* kModule = "lib/games/mellowmug/mellowmug-desktop.so";

struct Loaded {
    const DesktopModule* module = nullptr;
    std::string failure;
};

Loaded load() {
    Loaded loaded;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return loaded.failure = "the window's and sound's module cannot be found: " + ec.message(), loaded;
    // Two levels up from the executable, whatever the working directory: PREFIX/bin/NAME leads to
    // PREFIX/lib/games/mellowmug/.
    const std::string path = (exe.parent_path().parent_path() / kModule).string();
    // Kept to the end of the program: SDL's threads and the window live in it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return loaded.failure = "the window's and sound's module cannot be loaded: " + std::string(dlerror()),
               loaded;
    using Entry = const DesktopModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "mellowmugDesktopModule"));
    if (!entry) return loaded.failure = path + " is not the game's module", loaded;
    loaded.module = entry();
    return loaded;
}
#endif

} // namespace

const DesktopModule* desktopModule(std::string& reason) {
    if (mellowmugDesktopModule) return mellowmugDesktopModule();
#ifdef __EMSCRIPTEN__
    reason = "the browser edition is built without its window's module";
    return nullptr;
#else
    static const Loaded loaded = load();
    // A failed load is kept as well, so later calls give the same reason without trying again.
    if (!loaded.module) reason = loaded.failure;
    return loaded.module;
#endif
}

} // namespace eng
