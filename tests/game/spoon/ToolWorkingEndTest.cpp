// Every tool of both foods is drawn working where the game tests it: the point "tip" that its
// scene document names (and scripts aim) is its check point, and its picture and every picture of
// its poses (stirring, a spoonful) draw there. The stirring poses turn the tool only, so that it
// stays under the finger. Checked on the built documents and pictures.
#include "game/support/GameFixture.h"

#include "common/components/TouchMoveComponent.h"
#include "common/make/BaseMakeLayer.h"
#include "common/spoon/SpoonScoop.h"
#include "common/spoon/SpoonStir.h"
#include "hotchocolate/HotchocolatePutCream.h"

#include "engine/documents/SceneReader.h"
#include "engine/render/Sprite.h"

namespace {

using eng::Vec2;

struct Tool {
    const char* document;
    const char* node;
    Vec2 checkPoint;                    // fractions of the tool's size, as the step tests it
    std::vector<const char*> poses;     // pictures inside the tool shown while it works
    const char* stirringPose = nullptr; // its timeline pose on entering the contents
};

std::vector<Tool> tools() {
    const Vec2 stick{HotchocolatePutCream::kStickCheck, HotchocolatePutCream::kStickCheck};
    const Vec2 knife = eng::RefPtr<TouchMoveComponent>(TouchMoveComponent::create())->getCheckPoint();
    return {
        {"Hotchocolate/AddIngredients.csb", "spoon", BaseMakeLayer::kSpoonCheckPoint, {"mixing"}, "mixing"},
        {"Hotchocolate/MakeCream.csb", "spoon", BaseMakeLayer::kSpoonCheckPoint, {"mixing"}, "mixing"},
        {"Toast/AddIngredients.csb", "spoon", BaseMakeLayer::kSpoonCheckPoint, {"mixing"}, "mixing"},
        {"Hotchocolate/PourInBowl.csb", "spoon", SpoonScoop::kCheckPoint, {"spoonInner"}},
        {"Hotchocolate/PutCream.csb", "spoon", SpoonScoop::kCheckPoint, {"spoonInner"}},
        {"Toast/PourInBowl.csb", "spoon", SpoonScoop::kCheckPoint, {"spoonInner"}},
        {"Toast/PutCream.csb", "spoon", SpoonScoop::kCheckPoint, {"spoonInner"}},
        {"Hotchocolate/ChooseRainbowFlavors.csb", "spoon", SpoonStir::kCheckPoint, {"opreating"}},
        {"Toast/ChooseFlavors.csb", "spoon1", SpoonStir::kCheckPoint, {"opreating"}},
        {"Hotchocolate/PutCream.csb", "stick", stick, {"opreating"}},
        {"Toast/AddSpinkleLayer.csb", "knife", knife, {}},
    };
}

class ToolWorkingEndTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
    }
};

TEST_F(ToolWorkingEndTest, EveryToolIsDrawnWorkingAtItsCheckPoint) {
    // A working end drawn this close to the check point is where the finger sees it work.
    constexpr float kNear = 6;
    for (const Tool& t : tools()) {
        SCOPED_TRACE(std::string(t.document) + " " + t.node);
        eng::RefPtr<eng::Node> root(eng::doc::SceneReader::createNode(t.document));
        ASSERT_TRUE(root);
        auto* tool = dynamic_cast<eng::Sprite*>(root->findChildByNameRecursive(t.node));
        ASSERT_TRUE(tool);
        const eng::Size size = tool->getContentSize();
        const Vec2 check{t.checkPoint.x * size.width, t.checkPoint.y * size.height};
        eng::Node* tip = tool->getChildByName("tip");
        ASSERT_TRUE(tip) << "the working end is named";
        EXPECT_NEAR(tip->getPositionX(), check.x, 0.6f);
        EXPECT_NEAR(tip->getPositionY(), check.y, 0.6f);
        const Vec2 world = tool->convertToWorldSpace(check);
        EXPECT_TRUE(tool->isDrawnNear(check, kNear)) << "the resting picture";
        for (const char* pose : t.poses) {
            auto* picture = dynamic_cast<eng::Sprite*>(tool->findChildByNameRecursive(pose));
            ASSERT_TRUE(picture) << pose;
            EXPECT_TRUE(picture->isDrawnNear(picture->convertToNodeSpace(world), kNear)) << pose;
        }
        if (!t.stirringPose) continue;
        // The stirring pose moves nothing: the tool stays where the finger holds it.
        std::string error;
        auto data = eng::doc::SceneReader::loadScene(t.document, error);
        ASSERT_TRUE(data) << error;
        ASSERT_TRUE(data->timeline);
        const eng::doc::AnimationInfo* pose = nullptr;
        for (const auto& a : data->timeline->animations)
            if (a.name == t.stirringPose) pose = &a;
        ASSERT_TRUE(pose);
        std::function<const eng::doc::NodeData*(const eng::doc::NodeData&)> find =
            [&](const eng::doc::NodeData& n) -> const eng::doc::NodeData* {
            if (n.name == t.node) return &n;
            for (const auto& c : n.children)
                if (const auto* f = find(c)) return f;
            return nullptr;
        };
        const eng::doc::NodeData* node = find(data->root);
        ASSERT_TRUE(node);
        for (const auto& track : node->tracks)
            for (const auto& key : track.frames)
                EXPECT_FALSE(track.property == eng::doc::TrackProperty::Position &&
                             key.index >= pose->startIndex && key.index <= pose->endIndex)
                    << "a position in the pose \"" << t.stirringPose << "\" at frame " << key.index;
    }
}

} // namespace
