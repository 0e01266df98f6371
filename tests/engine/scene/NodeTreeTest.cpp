// The node tree under change: nodes that remove themselves or a sibling from
// inside a lifecycle hook or a draw, lookup by name and tag, and the draw order
// by z-order, stable by arrival.
#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Runs real scenes through the headless driver and the director, with nodes that log their
// lifecycle hooks and draws, and compares those logs with the expected sequences. The shared
// fixture puts three siblings under one scene. A test stores an action under a hook name, and
// starting a scene, removing a node or visiting the tree then fires it in the middle of the
// engine's own traversal. The renderer draws nothing, so draw order shows solely in the string
// list that the nodes of a test share. Tests that need just lookup or ordering build plain nodes
// and never start a scene.
class NullRenderer : public Renderer {
public:
    // Answering true for every rectangle keeps nodes from being left out of the draw log as off
    // screen.
    bool isVisible(const Rect&, const AffineTransform&) const override { return true; }
    void fillRect(const Rect&, const DrawState&) override {}
    void drawPageTurn(const Drawing&, const Drawing&, float) override {}
    void drawTexture(const Texture&, const TextureDraw&, const DrawState&) override {}
    void pushClip(const Drawing&, float, bool, const Drawing&) override {}
    void popClip() override {}
};

// A node that records its hooks and its draws and can run a test's action in any of them.
class HookNode : public Node {
public:
    // The node comes back autoreleased, so the caller has to hold it in a RefPtr or add it to a
    // parent before the pool drains. The draw list is borrowed and must outlive every draw of the
    // node.
    static HookNode* create(std::string name, std::vector<std::string>* draws) {
        auto* n = new HookNode();
        n->setName(std::move(name));
        n->_draws = draws;
        n->autorelease();
        return n;
    }
    std::vector<std::string> hooks;
    std::map<std::string, std::function<void()>> actions; // hook name -> what to do there

    // The base call comes first here, so an action that removes the node acts on one whose own
    // entry has already been done. The other three hooks record and act before their base call.
    void onEnter() override { Node::onEnter(), hook("enter"); }
    void onEnterTransitionDidFinish() override { hook("enterDone"), Node::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { hook("exitStart"), Node::onExitTransitionDidStart(); }
    void onExit() override { hook("exit"), Node::onExit(); }
    void draw(Renderer&, const DrawState&) override {
        // The name is logged before the action runs, so a node that removes itself while drawing
        // still counts in that frame. The action may free this node, so nothing may touch a member
        // after it.
        _draws->push_back(getName());
        runAction("draw");
    }

private:
    void hook(const std::string& what) {
        hooks.push_back(what);
        runAction(what);
    }
    void runAction(const std::string& what) {
        auto it = actions.find(what);
        if (it == actions.end()) return;
        // Moving the function into a local and erasing its entry before the call keeps the closure
        // alive even if the action destroys this node and its map. It also means a re-entered hook
        // finds nothing to run a second time.
        auto fn = std::move(it->second); // once
        actions.erase(it);
        fn();
    }
    std::vector<std::string>* _draws = nullptr;
};

// Every hook sequence must read: (enter [enterDone] exitStart exit)* [enter [enterDone]].
bool wellFormed(const std::vector<std::string>& hooks) {
    // Each hook name is allowed from certain states only. A node may start to exit from In as well
    // as Done, because it can be removed before its entry transition finishes: enter, exitStart,
    // exit passes, while a second exit in a row is rejected.
    enum { Out, In, Done, Leaving } state = Out;
    for (const std::string& h : hooks) {
        if (h == "enter" && state == Out)
            state = In;
        else if (h == "enterDone" && state == In)
            state = Done;
        else if (h == "exitStart" && (state == In || state == Done))
            state = Leaving;
        else if (h == "exit" && state == Leaving)
            state = Out;
        else
            return false;
    }
    return true;
}

struct NodeTreeTest : ::testing::Test {
    // GoogleTest calls this before the fixture's members are destroyed, so nodes that go down with
    // the director still find the draw list alive.
    void TearDown() override { Director::destroyInstance(); }
    HeadlessDriver driver;
    std::vector<std::string> draws;
    NullRenderer renderer;
    // Not owned by the fixture: the pointer is good only while the director or the autorelease
    // pool keeps the scene.
    Scene* scene = nullptr;
    // These references keep removed nodes alive, so a test can still read their hooks afterwards.
    RefPtr<HookNode> a, b, c;

    // Must run before pick() or the start of the scene. The children share the default z-order, so
    // b, the node that acts, has one sibling before it and one after it.
    void build() {
        scene = Scene::create();
        a = HookNode::create("a", &draws);
        b = HookNode::create("b", &draws);
        c = HookNode::create("c", &draws);
        for (Node* n : {a.get(), b.get(), c.get()})
            scene->addChild(n);
    }
    HookNode* pick(char who) { return who == 'a' ? a.get() : who == 'b' ? b.get() : c.get(); }
};

// The hook string must match a name that HookNode passes to hook(); otherwise the action never
// runs and the victim keeps its parent.
struct RemovalCase {
    const char* hook; // where b acts
    char victim;      // 'b' removes itself, 'a' the earlier sibling, 'c' the later one
};

std::ostream& operator<<(std::ostream& os, const RemovalCase& c) {
    return os << c.hook << " removes " << c.victim;
}

struct RemovalInHooks : NodeTreeTest, ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalInHooks, EveryNodeEndsConsistent) {
    const RemovalCase& rc = GetParam();
    build();
    HookNode* victim = pick(rc.victim);
    b->actions[rc.hook] = [victim] { victim->removeFromParent(); };
    driver.start(scene);
    const bool leaving = std::string(rc.hook) == "exitStart" || std::string(rc.hook) == "exit";
    // Exit hooks fire only when the scene leaves, so a second, empty scene is started to push the
    // first one out.
    if (leaving) driver.start(Scene::create());

    for (HookNode* n : {a.get(), b.get(), c.get()}) {
        SCOPED_TRACE(n->getName());
        EXPECT_TRUE(wellFormed(n->hooks)) << ::testing::PrintToString(n->hooks);
        // Running must agree with being attached to the running scene. When b removes a on
        // entering, a has no parent and must not run, while b and c must. In the exit cases none
        // of the three may run.
        const bool onScreen = n->getParent() && n->getScene() == Director::getInstance()->getRunningScene();
        EXPECT_EQ(n->isRunning(), onScreen);
    }
    EXPECT_EQ(victim->getParent(), nullptr);
    if (!leaving) {
        // The siblings that stayed are entered completely.
        for (HookNode* n : {a.get(), b.get(), c.get()})
            if (n != victim) {
                // A sibling skipped because the child list shrank during the traversal would show
                // here as never finished.
                EXPECT_TRUE(n->isTransitionFinished()) << n->getName();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, RemovalInHooks,
                         ::testing::Values(RemovalCase{"enter", 'b'}, RemovalCase{"enter", 'a'},
                                           RemovalCase{"enter", 'c'}, RemovalCase{"enterDone", 'b'},
                                           RemovalCase{"enterDone", 'a'}, RemovalCase{"enterDone", 'c'},
                                           RemovalCase{"exitStart", 'b'}, RemovalCase{"exitStart", 'a'},
                                           RemovalCase{"exitStart", 'c'}, RemovalCase{"exit", 'b'},
                                           RemovalCase{"exit", 'a'}, RemovalCase{"exit", 'c'}),
                         [](const auto& info) {
                             // Gives names such as enter_b; GoogleTest requires them to be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.hook) + "_" + info.param.victim;
                         });

TEST_F(NodeTreeTest, ChildThatRemovesItselfWhenAddedToARunningNodeStaysOut) {
    build();
    driver.start(scene);
    RefPtr<HookNode> late = HookNode::create("late", &draws);
    // Captures a raw pointer, since a RefPtr would make the node own itself until the action had
    // run.
    late->actions["enter"] = [n = late.get()] { n->removeFromParent(); };
    scene->addChild(late);
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_FALSE(late->isRunning());
    EXPECT_TRUE(wellFormed(late->hooks)) << ::testing::PrintToString(late->hooks);
    // There is no enterDone, because the node left before its entry was completed, yet the exit
    // pair still balances the enter.
    EXPECT_EQ(late->hooks, (std::vector<std::string>{"enter", "exitStart", "exit"}));
}

TEST_F(NodeTreeTest, RemovingAllChildrenFromInsideAChildsExitHook) {
    build();
    driver.start(scene);
    // b's exit (while b itself is being removed) clears the whole parent.
    b->actions["exit"] = [this] { scene->removeAllChildren(); };
    // The parent's list is cleared while the removal of b is still under way. If b were taken
    // through its exit again, its log would have an exitStart straight after exit, which
    // wellFormed rejects.
    b->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    for (HookNode* n : {a.get(), b.get(), c.get()}) {
        EXPECT_TRUE(wellFormed(n->hooks)) << n->getName() << ::testing::PrintToString(n->hooks);
        EXPECT_FALSE(n->isRunning()) << n->getName();
        EXPECT_EQ(n->getParent(), nullptr) << n->getName();
    }
}

// The frames list the names expected in the visit during which b acts and in the one after it.
struct DrawCase {
    char victim;
    std::vector<std::string> firstFrame, secondFrame;
};

std::ostream& operator<<(std::ostream& os, const DrawCase& c) {
    return os << "draw removes " << c.victim;
}

struct RemovalInDraw : NodeTreeTest, ::testing::WithParamInterface<DrawCase> {};

TEST_P(RemovalInDraw, RemovedNodesAreNotDrawnAfterwards) {
    const DrawCase& dc = GetParam();
    build();
    driver.start(scene);
    HookNode* victim = pick(dc.victim);
    b->actions["draw"] = [victim] { victim->removeFromParent(); };
    a.reset(), b.reset(), c.reset(); // only the tree keeps them: removal frees the victim at once
    // Visiting the scene directly gives exactly one pass per call, so each list stands for one
    // frame.
    scene->visit(renderer, DrawState{});
    EXPECT_EQ(draws, dc.firstFrame);
    draws.clear();
    scene->visit(renderer, DrawState{});
    EXPECT_EQ(draws, dc.secondFrame);
}

// Removing a or b leaves the first frame whole, as both are logged before the action runs.
// Removing c takes it out of that same frame, because its turn has not come yet.
INSTANTIATE_TEST_SUITE_P(Draw, RemovalInDraw,
                         ::testing::Values(DrawCase{'b', {"a", "b", "c"}, {"a", "c"}},
                                           DrawCase{'a', {"a", "b", "c"}, {"b", "c"}},
                                           DrawCase{'c', {"a", "b"}, {"a", "b"}}),
                         [](const auto& info) { return std::string(1, info.param.victim); });

TEST_F(NodeTreeTest, LookupByNameAndTagAndDepthFirstSearch) {
    Node* root = Node::create();
    Node* x = Node::create();
    Node* y = Node::create();
    Node* deep = Node::create();
    Node* later = Node::create();
    root->addChild(x, 0, 7, "dup");
    root->addChild(y, 0, 8, "y");
    root->addChild(later, 0, 9, "target");
    // This grandchild shares tag 7 with x and its name with a direct child of the root, so a
    // search of the wrong depth or order returns the wrong node.
    y->addChild(deep, 0, 7, "target");
    EXPECT_EQ(root->getChildByName("dup"), x);
    EXPECT_EQ(root->getChildByName("target"), later); // direct children only
    // No node has this name: "deep" is just the variable, and that node is called "target".
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->getChildByTag(7), x);
    EXPECT_EQ(root->getChildByTag(9), later);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    // Pre-order: the first subtree is searched to the bottom before the next sibling.
    EXPECT_EQ(root->findChildByNameRecursive("target"), deep);
    EXPECT_EQ(root->findChildByNameRecursive("dup"), x);
    EXPECT_EQ(root->findChildByNameRecursive(""), nullptr);
    EXPECT_EQ(root->findChildByNameRecursive("targe"), nullptr);  // whole names only
    EXPECT_EQ(deep->findChildByNameRecursive("target"), nullptr); // the node itself is excluded
}

// Sorts explicitly, as no visit happens here, then joins the names so that a whole order compares
// as one short string.
std::string drawOrder(Node* parent) {
    parent->sortAllChildren();
    std::string s;
    for (Node* c : parent->getChildren())
        s += c->getName();
    return s;
}

TEST_F(NodeTreeTest, ReorderIsStableByArrival) {
    Node* p = Node::create();
    std::map<char, Node*> n;
    const std::pair<char, int> adds[] = {{'a', 0}, {'b', 0}, {'c', -1}, {'d', 1}, {'e', 0}};
    for (auto [name, z] : adds) {
        n[name] = Node::create();
        p->addChild(n[name], z, std::string(1, name));
    }
    // c at -1 comes first, then a, b and e at 0 in the order they were added, then d at 1.
    EXPECT_EQ(drawOrder(p), "cabed");
    p->reorderChild(n['a'], 0); // re-ordering counts as a new arrival at that z
    EXPECT_EQ(drawOrder(p), "cbead");
    n['b']->setLocalZOrder(0); // the same z again changes nothing
    EXPECT_EQ(drawOrder(p), "cbead");
    n['d']->setLocalZOrder(-1);
    // d now shares -1 with c but arrived there later, so it follows c.
    EXPECT_EQ(drawOrder(p), "cdbea");
    n['c']->setLocalZOrder(5);
    EXPECT_EQ(drawOrder(p), "dbeac");
}

TEST_F(NodeTreeTest, NegativeZChildrenDrawBeforeTheirParent) {
    RefPtr<HookNode> parent = HookNode::create("P", &draws);
    parent->addChild(HookNode::create("front", &draws), 1);
    parent->addChild(HookNode::create("back", &draws), -1);
    parent->addChild(HookNode::create("zero", &draws), 0);
    parent->visit(renderer, DrawState{});
    // The children were added as front, back, zero, so arrival order alone would fail. Only a z
    // below 0 goes before the parent; 0 itself comes after it.
    EXPECT_EQ(draws, (std::vector<std::string>{"back", "P", "zero", "front"}));
}

TEST_F(NodeTreeTest, ChildAddedAfterTheEntryTransitionFinishesIsCompletedAtOnce) {
    Director* d = Director::getInstance();
    driver.start(Scene::create());
    build();
    d->replaceScene(TransitionFade::create(1.0f, scene));
    // One step carries out the change, leaving the one-second fade still under way.
    driver.step();
    // During the transition: entered, but not finished until the transition is.
    RefPtr<HookNode> during = HookNode::create("during", &draws);
    scene->addChild(during);
    EXPECT_EQ(during->hooks, (std::vector<std::string>{"enter"}));
    // 1.1 seconds outlasts the fade, so the node added during it now gets its enterDone.
    driver.advance(1.1);
    EXPECT_EQ(during->hooks, (std::vector<std::string>{"enter", "enterDone"}));
    RefPtr<HookNode> after = HookNode::create("after", &draws);
    a->addChild(after); // a grandchild of the running scene
    // The parent is a, not the scene, so the finished state must have reached the nodes below the
    // scene for both hooks to come at once.
    EXPECT_EQ(after->hooks, (std::vector<std::string>{"enter", "enterDone"}));
    EXPECT_TRUE(after->isTransitionFinished());
}

} // namespace
