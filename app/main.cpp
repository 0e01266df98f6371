// The game's executable: a window when a display is there, headless otherwise
// (or with --headless). Until the game's app delegate is wired in, the
// application runs an empty scene.
#include "engine/audio/AudioEngine.h"
#include "engine/hosts/Application.h"
#include "engine/hosts/DesktopHost.h"
#include "engine/hosts/HeadlessHost.h"
#include "engine/hosts/HostOptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>

namespace {
class EmptyApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        return true;
    }
};
} // namespace

int main(int argc, char** argv) {
    eng::HostOptions options;
    std::string error;
    if (!eng::HostOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "mellowmug: %s\n%s\n", error.c_str(),
                     eng::HostOptions::usage("mellowmug").c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", eng::HostOptions::usage("mellowmug").c_str());
        return 0;
    }
    EmptyApplication app;
    int code = 0;
    std::string reason;
    if (!options.headless && eng::DesktopHost::openDisplay(reason)) {
        eng::DesktopHost host(app, options);
        code = host.run();
    } else {
        if (!options.headless) std::fprintf(stderr, "mellowmug: %s; running headless\n", reason.c_str());
        code = eng::HeadlessHost(app, options).run(1.0);
        std::printf("mellowmug: ran %llu frames headless\n",
                    static_cast<unsigned long long>(eng::Director::getInstance()->getTotalFrames()));
    }
    eng::Director::destroyInstance();
    eng::AudioEngine::destroyInstance();
    return code;
}
