// The game's executable: a window when a display is there, headless otherwise
// (or with --headless). Until the game's app delegate is wired in, the
// application runs an empty scene.
#include "common/DemoScenes.h"

#include "engine/audio/AudioEngine.h"
#include "engine/hosts/Application.h"
#include "engine/hosts/DesktopHost.h"
#include "engine/hosts/HeadlessHost.h"
#include "engine/hosts/HostOptions.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <filesystem>

namespace {
class EmptyApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        return true;
    }
};
// Runs one named demo scene (--scene NAME) with the build's resources beside the executable.
class DemoApplication : public eng::Application {
public:
    explicit DemoApplication(std::string name) : _name(std::move(name)) {}
    bool applicationDidFinishLaunching() override {
        std::error_code ec;
        const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
        if (!ec)
            eng::FileUtils::getInstance().setResourceRoot((exe.parent_path().parent_path() / "res").string());
        eng::FileUtils::getInstance().setSearchPaths({"studio", "android"});
        eng::Scene* scene = DemoScenes::create(_name);
        if (!scene) {
            std::fprintf(stderr, "mellowmug: no demo scene \"%s\"\n", _name.c_str());
            return false;
        }
        eng::Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    std::string _name;
};

const std::vector<eng::HostOptions::Flag> kFlags{
    {"scene", true, "run the named demo scene (components-demo) instead of the game"}};
} // namespace

int main(int argc, char** argv) {
    eng::HostOptions options;
    std::string error;
    if (!eng::HostOptions::parse(argc, argv, options, error, kFlags)) {
        std::fprintf(stderr, "mellowmug: %s\n%s\n", error.c_str(),
                     eng::HostOptions::usage("mellowmug", kFlags).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", eng::HostOptions::usage("mellowmug", kFlags).c_str());
        return 0;
    }
    EmptyApplication game;
    DemoApplication demo(options.setting("scene"));
    eng::Application& app = options.setting("scene").empty() ? static_cast<eng::Application&>(game) : demo;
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
