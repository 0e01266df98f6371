// Scene changes written in one line: each kind of change reaches its scene after its seconds,
// through the overlay only once the overlay has finished, with the stack dropped to its root (the
// scenes below ended before the next one is made) or the new scene pushed as asked; a maker that
// gives nothing changes nothing. An overlay asked for during a page turn is still up once the
// turn has ended. The large pictures the screen being left no longer shows are gone before the
// next screen loads its own.
#include "game/support/GameFixture.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/Navigation.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"

namespace {

class NavigationTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        first = named("first");
        driver.start(first);
    }
    static eng::Scene* named(const std::string& name) {
        eng::Scene* scene = eng::Scene::create();
        scene->setName(name);
        return scene;
    }
    std::string running() const {
        eng::Scene* scene = driver.runningScene();
        if (dynamic_cast<eng::TransitionScene*>(scene)) return "(changing)";
        return scene ? scene->getName() : "(none)";
    }
    eng::Scene* first = nullptr;
};

TEST_F(NavigationTest, EachKindArrivesAfterItsSeconds) {
    const struct {
        const char* label;
        SceneChange change;
        double notBefore, by; // seconds
    } cases[] = {
        {"plain", SceneChange::plain(), 0.0, 0.02},
        {"page turn", SceneChange::pageTurn(1.8f), 1.75, 1.85},
        {"fade", SceneChange::fade(0.8f), 0.75, 0.85},
        // The overlay ends by its time limit of 3 whole seconds of the wall clock: 2 to 3 s.
        {"plain through the overlay", SceneChange::plain().throughOverlay(), 1.95, 3.05},
        {"page turn through the overlay", SceneChange::pageTurn(1.2f).throughOverlay(), 1.95 + 1.2,
         3.05 + 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Navigation::go(c.change, [] { return named("next"); });
        if (c.notBefore > 0) {
            driver.advance(c.notBefore);
            EXPECT_NE(running(), "next");
        }
        driver.advance(c.by - c.notBefore);
        EXPECT_EQ(running(), "next");
        EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback) << "the slot is emptied";
        EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
        Navigation::perform(SceneChange::plain(), named("first"));
        driver.step();
    }
}

TEST_F(NavigationTest, PushedKeepsTheSceneBelowAndFromRootDropsTheStack) {
    Navigation::go(SceneChange::fade(0.5f).pushed(), [] { return named("above"); });
    driver.advance(0.6);
    EXPECT_EQ(running(), "above");
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u);
    // The scene below the one on screen is ended before the next one is made.
    const eng::RefPtr<eng::Scene> below(first);
    std::size_t stackWhenMade = 0;
    Navigation::go(SceneChange::pageTurn(0.5f).fromRoot(), [&] {
        stackWhenMade = eng::Director::getInstance()->getSceneStackSize();
        return named("home");
    });
    EXPECT_EQ(stackWhenMade, 1u);
    EXPECT_FALSE(below->isRunning());
    driver.advance(0.6);
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(NavigationTest, LargePicturesNoOneShowsGoBeforeTheNextScreenIsMade) {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    eng::RefPtr<eng::Image> large(eng::Image::create(600, 600, eng::Color4B::WHITE));
    eng::RefPtr<eng::Image> small(eng::Image::create(64, 64, eng::Color4B::WHITE));
    cache->addImage(large.get(), "left behind");
    cache->addImage(small.get(), "small, shown again soon");
    eng::RefPtr<eng::Texture> held(cache->addImage(large.get(), "still shown"));
    driver.step(); // a frame's end: nothing but the cache and `held` holds the textures now
    bool leftBehindGone = false, smallKept = false, heldKept = false;
    Navigation::go(SceneChange::plain(), [&] {
        leftBehindGone = !cache->getTextureForKey("left behind");
        smallKept = cache->getTextureForKey("small, shown again soon") != nullptr;
        heldKept = cache->getTextureForKey("still shown") == held.get();
        return named("next");
    });
    EXPECT_TRUE(leftBehindGone);
    EXPECT_TRUE(smallKept);
    EXPECT_TRUE(heldKept);
}

TEST_F(NavigationTest, NothingMadeChangesNothingAndBeforeRunsFirst) {
    std::vector<std::string> order;
    Navigation::go(
        SceneChange::pageTurn(1.0f),
        [&]() -> eng::Scene* {
            order.push_back("make");
            return nullptr;
        },
        [&] { order.push_back("before"); });
    driver.advance(1.5);
    EXPECT_EQ(running(), "first");
    EXPECT_EQ(order, (std::vector<std::string>{"before", "make"}));
    EXPECT_EQ(Navigation::sceneOfClass("NoSuchScreen"), nullptr);
    EXPECT_EQ(Navigation::sceneOfClass("TouchComponent"), nullptr) << "a registered class that is no screen";
}

TEST_F(NavigationTest, AnOverlayAskedForDuringAPageTurnStaysUpAfterTheTurn) {
    bool done = false;
    Navigation::perform(SceneChange::pageTurn(1.2f), named("next"));
    driver.advance(0.3);
    AdLoadingLayerBase::loadingDoneCallback = [&] { done = true; };
    Navigation::openOverlay(); // as the return from the background does
    driver.advance(1.0);
    ASSERT_EQ(running(), "next");
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getScene(), driver.runningScene());
    EXPECT_FALSE(done);
    driver.advance(3.0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
}

} // namespace
