/*
 * Sets the loading artwork moving: the owner's scheduler times the entrances, while the motions
 * run as actions on the studio layer's nodes. start hides the layout's children, schedules the
 * three characters and sets the balloons swaying. When the last character has arrived,
 * afterArrival loads the frame pictures, starts their loops and shows the dots and marks. Nodes
 * that the artwork lacks are skipped.
 */
#include "screens/LoadingAnimation.h"

#include "common/frame/StudioLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/TextureCache.h"

#include <string>
#include <vector>

using namespace eng;

namespace {
// A uniform number in [0, 1) from the standard generator.
double uniform() {
    return eng::Random::unit();
}

void loopPictures(Node* node, const std::vector<std::string>& pictures) {
    if (!node) return;
    Animation* animation = Animation::create();
    for (const std::string& p : pictures)
        animation->addSpriteFrameWithFile(p);
    // Half a second a picture: the four of wizzle come round in 2 s, the pairs in 1 s.
    animation->setDelayPerUnit(0.5f);
    // With no frame there is nothing to repeat, so no action is started.
    if (animation->getFrames().empty()) return;
    node->runAction(RepeatForever::create(Animate::create(animation)));
}

void afterArrival(StudioLayer* studio) {
    const std::vector<std::string> wizzle = {"loading_zub/wizzle0.png", "loading_zub/wizzle1.png",
                                             "loading_zub/wizzle2.png", "loading_zub/wizzle3.png"},
                                   fun = {"loading_zub/fun0.png", "loading_zub/fun1.png"},
                                   funny = {"loading_zub/funny0.png", "loading_zub/funny1.png"};
    std::vector<std::string> all = wizzle;
    all.insert(all.end(), fun.begin(), fun.end());
    all.insert(all.end(), funny.begin(), funny.end());
    TextureCache::getInstance()->preload(all); // decoded side by side
    loopPictures(studio->getNodeByName("wizzle"), wizzle);
    loopPictures(studio->getNodeByName("fun1"), fun);
    loopPictures(studio->getNodeByName("fun2"), funny);
    for (int i = 1; i <= 4; ++i) {
        Node* dot = studio->getNodeByName("loading" + std::to_string(i));
        if (!dot) continue;
        dot->setVisible(true);
        // Spreads [0, 1) over -360 up to just under 360 degrees, so a dot may turn either way:
        // 0.75 gives 0.5 * 360 = 180. Both angles are drawn once per dot.
        const float a = static_cast<float>((uniform() * 2 - 1) * 360);
        const float b = static_cast<float>((uniform() * 2 - 1) * 360);
        dot->runAction(Sequence::create(
            DelayTime::create(0.2 * i),
            RepeatForever::create(Sequence::create(RotateBy::create(0.5, a), RotateBy::create(0.5, b)))));
    }
    for (int i = 1; i <= 3; ++i)
        if (Node* mark = studio->getNodeByName("loading_d_" + std::to_string(i))) mark->setVisible(true);
}
} // namespace

void LoadingAnimation::start(Node* owner, StudioLayer* studio) {
    if (!owner || !studio) return;
    if (Node* layout = studio->getNodeByName("layout"))
        for (Node* child : layout->getChildren())
            child->setVisible(false);

    const char* names[] = {"fun1", "fun2", "wizzle"};
    for (int k = 0; k < 3; ++k) {
        Node* node = studio->getNodeByName(names[k]);
        if (!node) continue;
        // Read before any motion starts, so it is the layout's own place, which the entrance is
        // given as its target.
        const Vec2 home = node->getPosition();
        const int direction = k == 0 ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT;
        // Only the arrival of wizzle leads to afterArrival, so the name that is to start the loops
        // must stay last in the list.
        const bool last = k == 2;
        RefPtr<StudioLayer> keep(studio);
        // The entrances come at 0, 0.2 and 0.4 s, each under a key of its own; fun1 comes from the
        // left, the other two from the right.
        owner->scheduleOnce(
            [node, home, direction, last, studio](float) {
                SoundPlayer::getInstance()->playEffect(kFlyInSound);
                node->setVisible(true);
                ActionHelper::showBezier(
                    node, home, direction,
                    last ? ActionHelper::Callback([studio] { afterArrival(studio); }) : nullptr, 1.25f);
            },
            0.2f * k, std::string("loading.enter.") + names[k]);
    }

    for (int i = 0; i <= 3; ++i) {
        Node* balloon = studio->getNodeByName("ballon" + std::to_string(i));
        if (!balloon) continue;
        balloon->setLocalZOrder(-1);
        // Drawn once, so each balloon keeps its own sway: with 7 and 4 it turns to 7 degrees in 2
        // s, then to -4 in the next 2 s.
        const float r1 = static_cast<float>(eng::Random::below(10));
        const float r2 = static_cast<float>(eng::Random::below(10));
        balloon->runAction(
            RepeatForever::create(Sequence::create(RotateTo::create(2, r1), RotateTo::create(2, -r2))));
    }
}
