// Components on nodes: adding, finding and removing them by name, the hooks the
// node sends them, and their per-tick update, which runs only while the owner
// is running and not paused.
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Checks how a Node treats its components, with a component that writes its hooks to a shared log
// as name:hook and counts its updates. The tests drive small trees with HeadlessDriver and compare
// whole logs, so a hook that is extra, missing or out of order fails. Update counts are compared
// after a fixed number of steps, one update being due per step while the owner runs. The component
// borrows the log, which must outlive it.
class RecordingComponent : public Component {
public:
    // The new component is autoreleased, so it needs a node or a RefPtr to hold it once the pool
    // drains.
    static RecordingComponent* create(const std::string& name, std::vector<std::string>* log) {
        auto* c = new RecordingComponent();
        c->setName(name);
        c->_log = log;
        c->autorelease();
        return c;
    }
    int updates = 0;
    void onAdd() override { note("add"); }
    void onRemove() override { note("remove"); }
    void onEnter() override { note("enter"); }
    void onExit() override { note("exit"); }
    void update(float) override { ++updates; }

private:
    void note(const char* what) { _log->push_back(getName() + ":" + what); }
    std::vector<std::string>* _log = nullptr;
};

struct NodeComponentTest : ::testing::Test {
    // Runs before the fixture's members are destroyed, so components that go down with the
    // Director can still write to the log.
    void TearDown() override { Director::destroyInstance(); }
    HeadlessDriver driver;
    std::vector<std::string> log;
};

TEST_F(NodeComponentTest, AddFindAndRemoveByName) {
    RefPtr<Node> n = Node::create();
    auto* drag = RecordingComponent::create("Drag", &log);
    auto* tap = RecordingComponent::create("Tap", &log);
    EXPECT_TRUE(n->addComponent(drag));
    EXPECT_TRUE(n->addComponent(tap));
    // Refused adds send no hook: the log at the end has no third add.
    EXPECT_FALSE(n->addComponent(RecordingComponent::create("Drag", &log))) << "names are unique on a node";
    RefPtr<Node> other = Node::create();
    EXPECT_FALSE(other->addComponent(drag)) << "a component has one owner";
    EXPECT_FALSE(n->addComponent(nullptr));
    EXPECT_EQ(n->getComponent("Drag"), drag);
    EXPECT_EQ(n->getComponent("Tap"), tap);
    // Lookup by name is case-sensitive.
    EXPECT_EQ(n->getComponent("drag"), nullptr);
    EXPECT_EQ(drag->getOwner(), n.get());

    EXPECT_TRUE(n->removeComponent("Drag"));
    EXPECT_FALSE(n->removeComponent("Drag"));
    EXPECT_EQ(n->getComponent("Drag"), nullptr);
    // No step has run since drag was created, so the autorelease pool still keeps it alive after
    // its node let it go.
    EXPECT_EQ(drag->getOwner(), nullptr);
    EXPECT_TRUE(n->removeComponent(tap));
    EXPECT_EQ(log, (std::vector<std::string>{"Drag:add", "Tap:add", "Drag:remove", "Tap:remove"}));
}

TEST_F(NodeComponentTest, HooksFollowTheOwner) {
    Scene* scene = Scene::create();
    Node* owner = Node::create();
    scene->addChild(owner);
    owner->addComponent(RecordingComponent::create("Early", &log));
    driver.start(scene);
    owner->addComponent(RecordingComponent::create("Late", &log)); // owner is running: enters at once
    // Nothing but the scene holds the owner by now, so leaving it also destroys the owner. That is
    // where the two remove entries come from, after both exits.
    owner->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"Early:add", "Early:enter", "Late:add", "Late:enter",
                                             "Early:exit", "Late:exit", "Early:remove", "Late:remove"}));
}

TEST_F(NodeComponentTest, UpdateRunsOnlyWhileTheOwnerRunsUnpaused) {
    Scene* scene = Scene::create();
    // Held here because the owner leaves the scene several times below and must survive it.
    RefPtr<Node> owner = Node::create();
    auto* c = RecordingComponent::create("C", &log);
    owner->addComponent(c);
    driver.start(scene);
    driver.step(5);
    EXPECT_EQ(c->updates, 0) << "not in a running scene yet";

    scene->addChild(owner);
    driver.step(5);
    EXPECT_EQ(c->updates, 5);

    owner->pause();
    driver.step(5);
    EXPECT_EQ(c->updates, 5);
    owner->resume();
    // The owner runs again at this point, so the disabled flag alone keeps the count at 5.
    c->setEnabled(false);
    driver.step(5);
    EXPECT_EQ(c->updates, 5) << "disabled";
    c->setEnabled(true);
    driver.step(5);
    EXPECT_EQ(c->updates, 10);

    // false means without cleanup; the removal further down tries the other form.
    owner->removeFromParent(false);
    driver.step(5);
    EXPECT_EQ(c->updates, 10) << "left the scene";
    scene->addChild(owner);
    driver.step(5);
    EXPECT_EQ(c->updates, 15);

    // Cleaning up the owner (removal with cleanup) stops its timers but keeps its components.
    owner->removeFromParent(true);
    // Entering again must bring the update back after the cleanup: 15 + 5 gives 20.
    scene->addChild(owner);
    driver.step(5);
    EXPECT_EQ(c->updates, 20);
}

TEST_F(NodeComponentTest, DestroyingTheOwnerRemovesItsComponents) {
    // A counted reference, so the component can still be asked for its owner and count after the
    // owner is gone.
    RefPtr<RecordingComponent> c = RecordingComponent::create("C", &log);
    {
        Scene* scene = Scene::create();
        driver.start(scene);
        Node* owner = Node::create();
        scene->addChild(owner);
        owner->addComponent(c);
        // The owner was made after start, so the pool still holds it here and it is not destroyed
        // until the next step.
        owner->removeFromParent();
    }
    driver.step(); // the pool drains: the owner goes
    EXPECT_EQ(c->getOwner(), nullptr);
    EXPECT_EQ(log.back(), "C:remove");
    driver.step(5);
    EXPECT_EQ(c->updates, 0);
}

} // namespace
