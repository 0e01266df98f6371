#include "demos/ComponentsDemo.h"

#include "common/components/DragFall.h"
#include "common/components/TimerChangeComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "demos/DemoScenes.h"

#include "engine/actions/Actions.h"
#include "engine/documents/SceneReader.h"
#include "engine/documents/Timeline.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"

namespace ComponentsDemo {
namespace {

const std::vector<std::string> kStirPictures{"componentsDemo/stir1.png", "componentsDemo/stir2.png",
                                             "componentsDemo/stir3.png"};

// A node's content rectangle in world coordinates (the areas are not rotated).
eng::Rect worldRect(const eng::Node* node) {
    const eng::Vec2 origin = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 corner =
        node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
    return {origin.x, origin.y, corner.x - origin.x, corner.y - origin.y};
}

// The jug pours for a while, then the demo ends the pour as a step would and sets it upright.
void makePourer(eng::Node* jug, const eng::Node* limit, eng::doc::Timeline* timeline) {
    if (auto* drops = jug->getChildByName<eng::ParticleSystem>("particle")) {
        drops->stopSystem(); // waits for the pour
        drops->setPositionType(eng::ParticleSystem::PositionType::FREE);
    }
    DragFall* fall = DragFall::create();
    fall->setNeedGravity(true);
    fall->setCheckPoint({0.1f, 0.85f}); // the spout
    jug->addComponent(fall);
    fall->setTargetRect(worldRect(limit));
    fall->getFrameStatus()->setSearchAction(timeline);
    const eng::Vec2 home = jug->getPosition();
    fall->addListners(FallThingstartFall, [jug, home](ZoComponent* c, OperateListner* l) {
        l->setEnable(false);
        auto* pourer = static_cast<DragFall*>(c);
        jug->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kPourTime), eng::CallFunc::create([pourer] {
                 pourer->dispatcherEvent(FallThingfallEnd);
                 pourer->hidePouring();
             }),
             eng::RotateTo::create(0.5, 0), eng::MoveTo::create(0.6, home),
             eng::CallFunc::create([jug] { jug->setOpacity(255); })})); // the shadow under it again
    });
}

// Stirring inside the pot's opening runs the pictures; leaving it or letting go pauses them.
void makeStirring(eng::Node* pot, eng::Node* spoon, const eng::Node* spoonLimit) {
    TimerChangeComponent* timer = TimerChangeComponent::create();
    timer->setDelayPerUnit(1.4f);
    pot->addComponent(timer);
    timer->setFrameFile(kStirPictures);
    TouchMoveComponent* stir = TouchMoveComponent::create();
    timer->addListners(FrameChangeeEnd, [pot, stir](ZoComponent*, OperateListner*) {
        // Done: the spoon no longer drives the pictures (stop() would pause the pot's bounce).
        for (const std::string& key : {ComponentTouchMove, ComponentTouchEnd, ComponentTouchCancle})
            stir->removeListner(key, true);
        pot->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.15, 1.08f, 0.94f), eng::ScaleTo::create(0.2, 1.0f, 1.0f)}));
    });

    stir->setCheckPoint({0.5f, 0.15f}); // the spoon's bowl
    stir->setTarget(ZoRect::create(worldRect(spoonLimit)));
    spoon->addComponent(stir);
    stir->addListners(ComponentTouchMove, [stir, timer](ZoComponent*, OperateListner*) {
        if (stir->checkInlimit())
            timer->start();
        else
            timer->stop();
    });
    for (const std::string& key : {ComponentTouchEnd, ComponentTouchCancle})
        stir->addListners(key, [timer](ZoComponent*, OperateListner*) { timer->stop(); });
}

} // namespace

eng::Scene* create() {
    eng::Node* root = eng::doc::SceneReader::createNodeWithVisibleSize(kDocument);
    if (!root) return nullptr;
    eng::Node* jug = root->getChildByName("jug");
    eng::Node* limit = root->getChildByName("limit");
    eng::Node* pot = root->getChildByName("pot");
    eng::Node* spoon = root->getChildByName("spoon");
    eng::Node* spoonLimit = root->getChildByName("spoonLimit");
    eng::doc::Timeline* timeline = eng::doc::SceneReader::createTimeline(kDocument, root);
    if (!jug || !limit || !pot || !spoon || !spoonLimit || !timeline) return nullptr;

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(root);
    root->runAction(timeline);
    makePourer(jug, limit, timeline);
    makeStirring(pot, spoon, spoonLimit);
    // The tilt needs the accelerometer (the arrow keys in the window).
    scene->setOnEnterTransitionDidFinishCallback([] { eng::Device::setAccelerometerEnabled(true); });
    scene->setOnExitTransitionDidStartCallback([] { eng::Device::setAccelerometerEnabled(false); });
    return scene;
}

namespace {
const bool registered = (DemoScenes::add("components-demo", create), true);
} // namespace

} // namespace ComponentsDemo
