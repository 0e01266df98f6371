/*
 * Checks the registry of demo scenes: a name runs its factory, the first registration of a name
 * holds, and unknown or empty entries give null.
 */
#include "demos/DemoScenes.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

struct DemoScenesTest : ::testing::Test {
    void TearDown() override { eng::Director::destroyInstance(); }
};

TEST_F(DemoScenesTest, NamesLeadToTheirFactoriesAndTheFirstWins) {
    eng::Scene* made = nullptr;
    DemoScenes::add("test-demo", [&] { return made = eng::Scene::create(); });
    // This factory would return null, so getting the scene in `made` shows that the second
    // registration did not replace the first.
    DemoScenes::add("test-demo", [] { return static_cast<eng::Scene*>(nullptr); });
    DemoScenes::add("test-empty", nullptr);
    eng::Scene* s = DemoScenes::create("test-demo");
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(s, made);
    EXPECT_EQ(DemoScenes::create("no-such-demo"), nullptr);
    EXPECT_EQ(DemoScenes::create("test-empty"), nullptr);
    const auto names = DemoScenes::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "test-demo"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "test-empty"), names.end());
}

} // namespace
