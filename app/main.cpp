// The game's executable. Until the window host exists it runs the engine
// headless for one second of game time with an empty scene.
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>

int main() {
    eng::HeadlessDriver driver;
    driver.start(eng::Scene::create());
    driver.advance(1.0);
    std::printf("mellowmug: ran %llu frames of an empty scene\n",
                static_cast<unsigned long long>(eng::Director::getInstance()->getTotalFrames()));
    eng::Director::destroyInstance();
    return 0;
}
