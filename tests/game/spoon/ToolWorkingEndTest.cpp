// Every tool and container of both foods is drawn working where the game tests it: the point "tip"
// or "spout" that its scene document names (and scripts aim) is its check point, and its picture
// and every picture of its poses (stirring, a spoonful, carried, pouring) draw there. The stirring
// poses turn the tool only, so that it stays under the finger; a container turns about its spout
// while it pours, and the pour leaves the spout over what it fills. Checked on the built documents
// and pictures.
#include "game/support/GameFixture.h"

#include "common/components/DragFall.h"
#include "common/components/MoveHideShade.h"
#include "common/components/TouchMoveComponent.h"
#include "common/decoration/MoveSprite.h"
#include "common/make/BaseMakeLayer.h"
#include "common/motion/NodeHelper.h"
#include "common/spoon/SpoonScoop.h"
#include "common/spoon/SpoonStir.h"
#include "hotchocolate/CupAdapter.h"
#include "hotchocolate/HotchocolatePutCream.h"
#include "toast/ToastAddSpinkleLayer.h"
#include "toast/ToastChooseFlavors.h"

#include "engine/documents/SceneReader.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <optional>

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

// A container the player carries to what it fills and pours from.
struct Container {
    const char* document;
    const char* node;
    std::optional<Vec2> checkPoint; // as its step tests it; none for the pot, which is never carried
    std::vector<const char*> poses; // its pictures while carried and pouring
    const char* into;               // what it pours into
};

std::vector<Container> containers() {
    // The pourers' drag keeps its default check point, the container's middle.
    const Vec2 middle = eng::RefPtr<DragFall>(DragFall::create())->getMoveComponent()->getCheckPoint();
    const Vec2 bottle = ToastChooseFlavors::kBottleSpout;
    return {
        {"Hotchocolate/AddIngredients.csb", "whitechocolatechips", middle, {"noshade", "pouring"}, "bowl"},
        {"Hotchocolate/AddIngredients.csb", "vanilla", middle, {"noshade", "pouring"}, "bowl"},
        {"Hotchocolate/AddIngredients.csb", "milk", middle, {"noshade", "pouring"}, "bowl"},
        {"Hotchocolate/AddIngredients.csb", "sprinkle", middle, {"noshade", "pouring"}, "bowl"},
        {"Hotchocolate/MakeCream.csb", "sugar", middle, {"noshade", "pouring"}, "bowl"},
        {"Hotchocolate/MakeCream.csb", "creamcheese", middle, {"noshade"}, "bowl"},
        {"Hotchocolate/ChooseRainbowFlavors.csb", "flavor", CupAdapter::kBottleSpout, {}, "bowl"},
        {"Hotchocolate/PourInCup.csb", "pot", std::nullopt, {"fallSprite"}, "bowl"},
        {"Toast/AddIngredients.csb", "creamcheese", middle, {"noshade"}, "bowl"},
        {"Toast/AddIngredients.csb", "marshmallowfluff", middle, {"noshade", "pouring"}, "bowl"},
        {"Toast/ChooseFlavors.csb", "green", bottle, {"pouring"}, "bowl1"},
        {"Toast/ChooseFlavors.csb", "blue", bottle, {"pouring"}, "bowl1"},
        {"Toast/ChooseFlavors.csb", "yellow", bottle, {"pouring"}, "bowl1"},
        {"Toast/ChooseFlavors.csb", "red", bottle, {"pouring"}, "bowl1"},
        {"Toast/ChooseFlavors.csb", "purple", bottle, {"pouring"}, "bowl1"},
        {"Toast/AddSpinkleLayer.csb", "sprinkle", middle, {}, "toast"},
    };
}

// The key frames of `node` in the animation `name` of `document`'s timeline.
std::vector<const eng::doc::KeyFrame*> poseFrames(const char* document, const char* node, const char* name,
                                                  eng::doc::TrackProperty property) {
    std::string error;
    auto data = eng::doc::SceneReader::loadScene(document, error);
    EXPECT_TRUE(data) << error;
    std::vector<const eng::doc::KeyFrame*> frames;
    if (!data || !data->timeline) return frames;
    const eng::doc::AnimationInfo* pose = nullptr;
    for (const auto& a : data->timeline->animations)
        if (a.name == name) pose = &a;
    if (!pose) return frames;
    std::function<void(const eng::doc::NodeData&)> walk = [&](const eng::doc::NodeData& n) {
        if (n.name == node)
            for (const auto& track : n.tracks)
                if (track.property == property)
                    for (const auto& key : track.frames)
                        if (key.index >= pose->startIndex && key.index <= pose->endIndex)
                            frames.push_back(&key);
        for (const auto& c : n.children)
            walk(c);
    };
    walk(data->root);
    return frames;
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
        EXPECT_TRUE(poseFrames(t.document, t.node, t.stirringPose, eng::doc::TrackProperty::Position).empty())
            << "a position in the pose \"" << t.stirringPose << "\"";
    }
}

TEST_F(ToolWorkingEndTest, EveryContainerPoursFromTheSpoutItIsAimedBy) {
    constexpr float kNear = 6;
    for (const Container& c : containers()) {
        SCOPED_TRACE(std::string(c.document) + " " + c.node);
        eng::RefPtr<eng::Node> root(eng::doc::SceneReader::createNode(c.document));
        ASSERT_TRUE(root);
        auto* container = dynamic_cast<eng::Sprite*>(root->findChildByNameRecursive(c.node));
        ASSERT_TRUE(container);
        eng::Node* spout = container->getChildByName("spout");
        ASSERT_TRUE(spout) << "the working end is named";
        const Vec2 at = spout->getPosition();
        const eng::Size size = container->getContentSize();
        if (c.checkPoint) {
            EXPECT_NEAR(at.x, c.checkPoint->x * size.width, 0.6f);
            EXPECT_NEAR(at.y, c.checkPoint->y * size.height, 0.6f);
            // It turns about its spout: tilting it leaves the spout where the player brought it.
            if (*c.checkPoint == container->getAnchorPoint()) {
                const Vec2 before = container->convertToWorldSpace(at);
                container->setRotation(-55);
                EXPECT_LT(container->convertToWorldSpace(at).distance(before), 0.01f);
                container->setRotation(0);
            }
        }
        EXPECT_TRUE(container->isDrawnNear(at, kNear)) << "the resting picture";
        const Vec2 world = container->convertToWorldSpace(at);
        for (const char* pose : c.poses) {
            auto* picture = dynamic_cast<eng::Sprite*>(container->getChildByName(pose));
            ASSERT_TRUE(picture) << pose;
            EXPECT_TRUE(picture->isDrawnNear(picture->convertToNodeSpace(world), kNear)) << pose;
        }
        if (eng::Node* particles = container->getChildByName("particle")) {
            EXPECT_LT(particles->getPosition().distance(at), 0.6f) << "what it pours starts at its spout";
        }

        // Where it pours: its "pouring" pose (the place it goes to, the angle the tilt ends at and the
        // angle it turns on to) and its "pourEnd" pose, or where it stands when it has none.
        std::vector<std::pair<Vec2, float>> places;
        const auto place = poseFrames(c.document, c.node, "pouring", eng::doc::TrackProperty::Position);
        const auto turn = poseFrames(c.document, c.node, "pouring", eng::doc::TrackProperty::Rotation);
        const Vec2 pourAt = place.empty() ? container->getPosition() : place.front()->vec;
        if (turn.empty()) {
            places.emplace_back(pourAt, container->getRotation());
        } else {
            const float end = DragFall::normaliseAngle(turn.front()->number);
            places.emplace_back(pourAt, std::clamp(end, -55.0f, 55.0f));
            places.emplace_back(pourAt, end);
        }
        const auto endPlace = poseFrames(c.document, c.node, "pourEnd", eng::doc::TrackProperty::Position);
        const auto endTurn = poseFrames(c.document, c.node, "pourEnd", eng::doc::TrackProperty::Rotation);
        if (!endPlace.empty() && !endTurn.empty())
            places.emplace_back(endPlace.front()->vec, endTurn.front()->number);
        eng::Node* into = root->findChildByNameRecursive(c.into);
        ASSERT_TRUE(into);
        const eng::Rect target = NodeHelper::getNodeRectInWorld(into);
        for (const auto& [position, rotation] : places) {
            SCOPED_TRACE("posed at " + std::to_string(rotation) + " degrees");
            container->setPosition(position);
            container->setRotation(rotation);
            const Vec2 from = container->convertToWorldSpace(at);
            EXPECT_GT(from.x, target.getMinX());
            EXPECT_LT(from.x, target.getMaxX());
            // Above what it fills, near enough for the stream to land in it.
            EXPECT_GT(from.y, target.getMaxY() - 60);
            EXPECT_LT(from.y, target.getMaxY() + 200);
        }
    }
}

TEST_F(ToolWorkingEndTest, TheShakersMouthIsItsSpoutAndEachStripBottleIsAimedByItsNozzle) {
    eng::RefPtr<eng::Node> root(eng::doc::SceneReader::createNode(ToastAddSpinkleLayer::kFile));
    ASSERT_TRUE(root);
    eng::Node* shaker = root->findChildByNameRecursive("sprinkle");
    ASSERT_TRUE(shaker && shaker->getChildByName("spout"));
    const float half = (ToastAddSpinkleLayer::kMouthSpread - 1) / 2.0f; // the grains' offsets are whole
    const Vec2 mouth = ToastAddSpinkleLayer::kMouthCorner + Vec2{half, half};
    EXPECT_LT(shaker->getChildByName("spout")->getPosition().distance(mouth), 1.0f);

    // The rainbow strip's bottles are made by the step: the check point is the drawn nozzle.
    eng::RefPtr<CupAdapter> adapter(CupAdapter::create({"Toast/PNG/toast_4/foodcoloring_blue.png"}));
    eng::RefPtr<Mip::EventSprite> item(adapter->getItem(0));
    auto* bottle = dynamic_cast<Mip::MoveSprite*>(item.get());
    ASSERT_TRUE(bottle);
    eng::Node* spout = bottle->getChildByName("spout");
    ASSERT_TRUE(spout);
    EXPECT_LT(bottle->getCheckPointInPoints().distance(bottle->convertToWorldSpace(spout->getPosition())),
              0.01f);
    EXPECT_TRUE(bottle->isDrawnNear(spout->getPosition(), 6));
}

} // namespace
