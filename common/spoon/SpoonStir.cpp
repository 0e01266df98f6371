/*
 * Runs a spoon's stirring as three linked pieces: a picture change on the contents, a wave on the
 * grid around them, and the spoon's two poses. The spoon's drag drives all three through the
 * callbacks handed to Stirring::listen. The grid has to exist before begin, which gives it an
 * endless wave that is only paused and resumed afterwards. Once the pictures have run through, the
 * remaining functions flatten the grid, clear the contents and move spoon and bowl off screen.
 */
#include "common/spoon/SpoonStir.h"

#include "common/components/TimerChangeComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/motion/ActionHelper.h"
#include "common/spoon/Stirring.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/effects/Liquid.h"
#include "engine/scene/Director.h"

using namespace eng;

namespace {

// The wobble of the contents while they are stirred: 4 s a cycle, 4 x 4 tiles, 8 waves.
Action* liquidWave() {
    return RepeatForever::create(Liquid::create(4, 4, 4, 8, 7));
}

ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}

// Swaps the two pictures by opacity, because setVisible(false) on the spoon would hide its
// stirring child as well.
void showStirringSpoon(Node* spoon, bool stirring) {
    if (Node* stirringPose = spoon->getChildByName("opreating")) stirringPose->setOpacity(stirring ? 255 : 0);
    spoon->setOpacity(stirring ? 0 : 255);
}

} // namespace

namespace SpoonStir {

GridNode* wrapInGrid(Node* contents) {
    // Holds a reference while the contents are between parents, since leaving the old parent gives
    // up that parent's hold on them.
    RefPtr<Node> keep(contents);
    Node* parent = contents->getParent();
    GridNode* grid = GridNode::create();
    if (parent) parent->addChild(grid);
    contents->removeFromParent(false);
    grid->addChild(contents);
    // The grid must copy the position before the contents are reset: contents at (120, 80) give a
    // grid at (120, 80) with the contents at (0, 0) inside.
    grid->setPosition(contents->getPosition());
    contents->setPosition(0, 0);
    return grid;
}

TimerChangeComponent* begin(Node* spoon, TouchMoveComponent* drag, GridNode* grid, Node* contents,
                            const std::vector<std::string>& pictures, float seconds,
                            OperateListner::CallBack mixed) {
    spoon->addComponent(drag);
    drag->setEnabled(true);

    grid->runAction(liquidWave());
    // Paused only after the wave is on the grid, so that the first ripple(true) has an action to
    // resume.
    actions()->pauseTarget(grid);

    TimerChangeComponent* mix = TimerChangeComponent::create();
    mix->setDelayPerUnit(seconds);
    mix->setFrameFile(pictures);
    contents->addComponent(mix);

    Stirring::listen(
        drag,
        {.progress = [mix](bool on) { on ? mix->start() : mix->stop(); },
         .ripple = [grid](bool on) { on ? actions()->resumeTarget(grid) : actions()->pauseTarget(grid); },
         .pose = [spoon](bool stirring) { showStirringSpoon(spoon, stirring); },
         .stirred = {}});
    mix->addListners(FrameChangeeEnd, std::move(mixed));
    return mix;
}

void stopWobble(GridNode* grid) {
    grid->stopAllActions();
    // Stopping alone would leave the grid bent as the last wave step left it; a fresh wave starts
    // from a flat grid and is stopped before it can bend it.
    grid->runAction(liquidWave());
    grid->stopAllActions();
}

void clearPictures(Node* contents) {
    // Walks a copy of the child list, because removing a child changes the list itself.
    for (Node* child : std::vector<Node*>(contents->getChildren()))
        if (child->getName() == "changing") child->removeFromParent();
    contents->removeComponent("TimerChangeComponent");
}

void sendSpoonAway(Node* spoon) {
    ActionHelper::hide(
        spoon, ActionHelper::SHOW_RIGHT,
        [spoon] {
            spoon->setOpacity(0);
            spoon->removeComponent("TouchMoveComponent");
        },
        false, 0.8f);
}

void sendBowlAround(Node* bowl, Node* contents, Node* plain, std::function<void()> whenOut,
                    std::function<void()> comeBack) {
    ActionHelper::hide(
        bowl, ActionHelper::SHOW_RIGHT,
        [bowl, contents, plain, whenOut = std::move(whenOut), comeBack = std::move(comeBack)] {
            if (whenOut) whenOut();
            clearPictures(contents);
            plain->setOpacity(255);
            bowl->setVisible(false);
            // The wait runs on the bowl, and the inner callback takes its own copy of comeBack
            // because it runs after the outer one has returned.
            ActionHelper::delayFunc(0.5f, bowl, [bowl, comeBack] {
                bowl->setVisible(true);
                ActionHelper::setStartPostion(bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT);
                comeBack();
            });
        },
        false, 0.8f);
}

} // namespace SpoonStir
