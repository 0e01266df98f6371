// Timed picture changes: one event per picture, the end once, pausing and
// resuming, and the owner taking the last picture.
#include "ComponentFixture.h"

#include "common/components/TimerChangeComponent.h"
#include "common/registry/DynObject.h"

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {

// Runs a picture changer with an interval of 1.4 s on an 8 x 8 sprite and checks what shows at
// chosen moments. The pictures are put into the texture cache under these keys, so the paths
// resolve without files on disk. The helper make sets up the component and two listeners, which
// collect the reported indices and count the ends. Time moves only when a case advances the
// driver, so the sums of the steps matter.
const std::vector<std::string> kPictures{"stir/a.png", "stir/b.png", "stir/c.png"};

class TimerChangeComponentTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        for (const std::string& key : kPictures)
            eng::TextureCache::getInstance()->addImage(eng::Image::create(8, 8, {255, 0, 0, 255}), key);
        eng::TextureCache::getInstance()->addImage(eng::Image::create(8, 8), "stir/pot.png");
        pot = eng::Sprite::create("stir/pot.png");
        ASSERT_NE(pot, nullptr);
        pot->setPosition({320, 480});
        lid = eng::Node::create();
        // Gives the pot a child that is not a picture, to show what happens to such children
        // during the change.
        pot->addChild(lid);
        scene->addChild(pot);
    }
    void TearDown() override {
        eng::TextureCache::destroyInstance();
        ComponentFixture::TearDown();
    }
    // The flag decides whether the pictures are given before or after the component has an owner;
    // both orders must lead to the same children on the pot.
    TimerChangeComponent* make(bool attachFirst) {
        TimerChangeComponent* c = TimerChangeComponent::create();
        c->setDelayPerUnit(1.4f);
        if (attachFirst) pot->addComponent(c);
        c->setFrameFile(kPictures);
        if (!attachFirst) pot->addComponent(c);
        c->addListners(FrameChange, [this](ZoComponent*, OperateListner* l) {
            // -99 is the fallback when the event carries no int. It is not a possible index, so a
            // missing payload shows up in the comparison.
            indices.push_back(l->getData().value<int>(-99));
        });
        c->addListners(FrameChangeeEnd, [this](ZoComponent*, OperateListner*) { ++ends; });
        return c;
    }
    eng::Sprite* pot = nullptr;
    eng::Node* lid = nullptr;
    std::vector<int> indices;
    int ends = 0;
};

TEST_F(TimerChangeComponentTest, IsMadeByName) {
    auto* c = dynamic_cast<TimerChangeComponent*>(DynObject::createDynObject("TimerChangeComponent"));
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getDelayPerUnit(), 2.3f);
    // -1 stands for no picture shown yet, since 0 is already the first one.
    EXPECT_EQ(c->getCurrentIndex(), -1);
}

class PicturesTest : public TimerChangeComponentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PicturesTest, ThreePicturesFireEachIndexAndTheEndOnce) {
    TimerChangeComponent* c = make(GetParam());
    ASSERT_EQ(c->getPictures().size(), 3u);
    for (const auto& p : c->getPictures()) {
        EXPECT_EQ(p->getParent(), pot);
        EXPECT_EQ(p->getName(), "changing");
        EXPECT_EQ(p->getLocalZOrder(), 1);
        EXPECT_EQ(p->getOpacity(), 0);
        EXPECT_EQ(p->getPosition(), (eng::Vec2{4, 4})); // centred on the 8 x 8 pot
    }
    eng::Texture* last = eng::TextureCache::getInstance()->getTextureForKey(kPictures.back());
    c->start();
    // Just short of the first interval; the next step of 0.1 s completes the 1.4 s.
    driver.advance(1.3);
    EXPECT_TRUE(indices.empty());
    driver.advance(0.1);
    EXPECT_EQ(indices, (std::vector<int>{0}));
    eng::Node* first = c->getPictures()[0];
    EXPECT_EQ(first->getOpacity(), 100); // fades in from 100
    driver.advance(0.2);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(pot->getOpacity(), 0);
    EXPECT_EQ(lid->getOpacity(), 0);
    // The pictures are children of the pot, so with cascading on, its opacity of 0 would hide them
    // too.
    EXPECT_FALSE(pot->isCascadeOpacityEnabled());
    driver.advance(2.7); // 4.3 s: the third picture came at 4.2 s
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    EXPECT_LT(c->getPictures()[1]->getOpacity(), 255); // the previous one fades out
    EXPECT_EQ(ends, 0);                                // the last picture is still fading in
    // 4.5 s in all: the last picture came at 4.2 s, and the end waits until its fade is over.
    driver.advance(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(pot->getTexture(), last);
    EXPECT_EQ(pot->getOpacity(), 255);
    EXPECT_EQ(lid->getOpacity(), 0); // stays faded
    // The pot now carries the last texture itself, so the temporary children are removed.
    EXPECT_TRUE(c->getPictures().empty());
    EXPECT_EQ(pot->getChildByName("changing"), nullptr);

    c->start(); // after the end: nothing
    driver.advance(5);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ends, 1);
}

// Bool() supplies false and true, which reach make as attachFirst.
INSTANTIATE_TEST_SUITE_P(AttachedBeforeOrAfterThePictures, PicturesTest, ::testing::Bool());

// A path that cannot be read keeps its place as an empty picture: the indices and the end
// follow the paths given, and an empty last picture leaves the owner showing nothing.
TEST_F(TimerChangeComponentTest, AnUnreadablePathKeepsItsPlace) {
    struct Case {
        std::vector<std::string> paths;
        bool lastReadable;
    } cases[] = {{{"stir/a.png", "stir/none.png", "stir/c.png"}, true},
                 {{"stir/a.png", "stir/b.png", "stir/none.png"}, false}};
    for (const Case& k : cases) {
        indices.clear();
        ends = 0;
        // A fresh sprite for each turn, because a finished run has replaced its texture. The name
        // hides the fixture's own `owner` inside this loop.
        eng::Sprite* owner = eng::Sprite::create("stir/pot.png");
        scene->addChild(owner);
        TimerChangeComponent* c = TimerChangeComponent::create();
        c->setDelayPerUnit(1.4f);
        owner->addComponent(c);
        c->setFrameFile(k.paths);
        c->addListners(FrameChange, [this](ZoComponent*, OperateListner* l) {
            indices.push_back(l->getData().value<int>(-99));
        });
        c->addListners(FrameChangeeEnd, [this](ZoComponent*, OperateListner*) { ++ends; });
        ASSERT_EQ(c->getPictures().size(), 3u);
        EXPECT_EQ(owner->getChildrenCount(), 4u); // the three pictures and the anchor
        c->start();
        // Three intervals make 4.2 s, and 0.3 s more leaves time for the last fade.
        driver.advance(1.4 * 3 + 0.3);
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(ends, 1);
        const eng::Texture* want =
            k.lastReadable ? eng::TextureCache::getInstance()->getTextureForKey(k.paths.back()) : nullptr;
        EXPECT_EQ(owner->getTexture(), want);
        // Even when the texture ends up null, the sprite keeps its size.
        EXPECT_EQ(owner->getContentSize(), (eng::Size{8, 8}));
        owner->removeFromParent();
    }
}

TEST_F(TimerChangeComponentTest, StopHoldsThePicturesUntilStartedAgain) {
    TimerChangeComponent* c = make(true);
    c->start();
    driver.advance(1.5);
    EXPECT_EQ(indices, (std::vector<int>{0}));
    // 0.1 s into the second interval. The long wait that follows would be enough for both
    // remaining pictures if the timer still ran.
    c->stop();
    driver.advance(10);
    EXPECT_EQ(indices, (std::vector<int>{0}));
    c->start();
    // Two full intervals and a fade, counted from the restart. The indices go on with 1 and 2
    // instead of beginning again at 0.
    driver.advance(1.4 * 2 + 0.3);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerChangeComponentTest, ADisabledComponentDoesNotStart) {
    TimerChangeComponent* c = make(true);
    c->setEnabled(false);
    c->start();
    // Longer than a complete run of 4.5 s, so a start that was merely delayed would also be
    // noticed.
    driver.advance(5);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(c->getCurrentIndex(), -1);
}

} // namespace
