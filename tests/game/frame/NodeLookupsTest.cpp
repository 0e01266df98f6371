// Node lookups that find nothing are recorded with the node's name, the screen's class and the
// document; names a screen declares optional, the framework's own probes of common names and
// layers that belong to no screen are not.
#include "game/support/GameFixture.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/NodeLookups.h"

#include "demos/FrameDemo.h"

namespace {

class LookingStep : public BaseStepLayer {
public:
    static LookingStep* create() { return dynCreateWithInit<LookingStep>(); }
    bool init() override {
        return BaseStepLayer::init() && loadStudio(FrameDemo::kDocument, {"maybe_there"});
    }
};

class NodeLookupsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        checkLookups = false; // the cases miss nodes on purpose
        useBuiltResources();
        driver.start(createStepScene<LookingStep>());
        step = top<LookingStep>();
        ASSERT_TRUE(step);
    }
    LookingStep* step = nullptr;
};

TEST_F(NodeLookupsTest, AnUnexpectedMissIsRecordedOnceWithClassAndDocument) {
    StudioLayer* studio = step->getStudioLayer();
    EXPECT_EQ(NodeLookups::report(), "") << "the framework's probes of common names are not misses";
    EXPECT_TRUE(studio->getNodeByName("btn_next"));
    EXPECT_EQ(studio->getNodeByName("btn_nexxt"), nullptr);
    studio->getNodeByName("btn_nexxt");
    studio->changeNode("no_such_picture_node", "hand.png");
    ASSERT_EQ(NodeLookups::missing().size(), 2u);
    EXPECT_EQ(NodeLookups::missing()[0].name, "btn_nexxt");
    EXPECT_EQ(NodeLookups::missing()[0].owner, "(anonymous namespace)::LookingStep");
    EXPECT_EQ(NodeLookups::missing()[0].document, FrameDemo::kDocument);
    EXPECT_NE(NodeLookups::report().find("node \"no_such_picture_node\""), std::string::npos);
    EXPECT_EQ(NodeLookups::check().rfind("missing nodes: node \"btn_nexxt\" in", 0), 0u)
        << NodeLookups::check();
}

TEST_F(NodeLookupsTest, OptionalNamesProbesAndOwnerlessLayersAreNotRecorded) {
    StudioLayer* studio = step->getStudioLayer();
    EXPECT_EQ(studio->getNodeByName("maybe_there"), nullptr);
    EXPECT_EQ(studio->findNode("not_there"), nullptr);
    StudioLayer* loose = StudioLayer::create(FrameDemo::kDocument);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->getNodeByName("not_there"), nullptr);
    EXPECT_TRUE(NodeLookups::missing().empty());
    EXPECT_EQ(NodeLookups::check(), "");
}

} // namespace
