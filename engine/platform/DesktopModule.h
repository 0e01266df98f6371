// The window and the sound device are SDL2's and SDL2_mixer's, and those libraries bring the
// display, sound-server and codec libraries they link: about 6 MB of a process's memory as soon as
// they are loaded, used or not. So on the desktop they are in a module of their own,
// mellowmug-desktop.so in lib/games/mellowmug/ of the folder above the game's (the build tree's
// build/lib/games/mellowmug/, an installed game's PREFIX/lib/games/mellowmug/, where a game's
// private libraries go), loaded the first time a window or a sound device is asked for: a
// headless run, which opens neither, never loads them. A program built with the module's code in
// it (the tests, the browser edition) uses its own and loads nothing.
#pragma once

#include <memory>
#include <string>

namespace eng {

class Application;
class AudioBackend;
struct HostOptions;

// What the module does (engine/hosts/DesktopModuleEntry.cpp).
struct DesktopModule {
    // Starts SDL video when a display is there (DesktopHost::openDisplay); false with the reason.
    bool (*openDisplay)(std::string& reason);
    // Runs the app in a window titled `title` to its end (DesktopHost::run); the exit code.
    int (*runWindow)(Application& app, const HostOptions& options, const std::string& title);
    // The sound device (MixerAudioBackend::open), or nullptr with the reason.
    std::unique_ptr<AudioBackend> (*openSound)(std::string& error);
};

// The module, loaded on first use; nullptr with the reason when it cannot be (then there is no
// window and no sound, and the game runs headless and silent).
const DesktopModule* desktopModule(std::string& reason);

} // namespace eng

// The module's one entry point, looked up by this name.
extern "C" const eng::DesktopModule* mellowmugDesktopModule();
