// A running scene with one node, driven tick by tick through the director, so
// actions are stepped by the real action manager at 1/60 s.
#pragma once

#include "engine/actions/Actions.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace eng::test {

struct ActionFixture : ::testing::Test {
    HeadlessDriver driver;
    Scene* scene = nullptr;
    Node* node = nullptr;
    int ticks = 0; // ticks since the fixture's action started (see run)

    void SetUp() override {
        scene = Scene::create();
        driver.start(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::destroyInstance(); }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i, ++ticks)
            Director::getInstance()->tick();
    }
    // Ticks until the node has no action left (at most `limit` ticks); returns how many it took.
    int tickUntilIdle(int limit = 10000) {
        int n = 0;
        while (node->getNumberOfRunningActions() > 0 && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
    // A callback that records the tick it ran on.
    CallFunc* recordTick(std::vector<int>& into) {
        return CallFunc::create([this, &into] { into.push_back(ticks + 1); });
    }
};

} // namespace eng::test
