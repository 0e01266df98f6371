// The desktop module's entry point (engine/platform/DesktopModule.h): the window of DesktopHost
// and the sound device of MixerAudioBackend, with SDL2 and SDL2_mixer, which only this module
// links.
#include "engine/audio/MixerAudioBackend.h"
#include "engine/hosts/DesktopHost.h"
#include "engine/platform/DesktopModule.h"

namespace {

bool openDisplay(std::string& reason) {
    return eng::DesktopHost::openDisplay(reason);
}

int runWindow(eng::Application& app, const eng::HostOptions& options, const std::string& title) {
    eng::DesktopHost host(app, options);
    host.setTitle(title);
    host.setLockstep(!options.setting("lockstep").empty());
    return host.run();
}

std::unique_ptr<eng::AudioBackend> openSound(std::string& error) {
    return eng::MixerAudioBackend::open(error);
}

const eng::DesktopModule kModule{openDisplay, runWindow, openSound};

} // namespace

extern "C" const eng::DesktopModule* mellowmugDesktopModule() {
    return &kModule;
}
