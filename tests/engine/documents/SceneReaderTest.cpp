/*
 * Checks how scene documents become node trees. The tests write small JSON documents through the
 * fixture, build them with SceneReader and compare the nodes with the text. They cover refused
 * paths and broken input, the common properties with audio and particles, a replaced creator for a
 * node type, and layout at two root sizes. The fixture's `errors` list and the type registry are
 * shared state, so a test clears the first between cases and puts the second back after changing
 * it.
 */
#include "DocumentFixture.h"

#include "engine/audio/AudioComponent.h"
#include "engine/documents/DocumentLayout.h"
#include "engine/documents/NodeFactory.h"
#include "engine/documents/SceneReader.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace eng;
using namespace eng::doc;

namespace {

using SceneReaderTest = test::DocumentFixture;

TEST_F(SceneReaderTest, MissingOrBrokenDocumentLogsOneLineAndMakesNothing) {
    // The text stops after 11 characters, so the parser finds the fault at column 12, one past the
    // end. The expected message below depends on that exact length.
    write("broken.csb", "{\"format\": ");
    write("bad.csb",
          test::document(
              R"({"type": "node", "children": [{"type": "sprite", "picture": {"file": "../x.png"}}]})"));
    // Each expected text is the start of the logged line. A fault inside a document is located by
    // line and column when the JSON cannot be parsed, and by a path such as
    // /root/children/0/picture/file when the JSON is sound but a value is refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.csb", "missing.csb: file not found"},
        {"broken.csb", "broken.csb: line 1, column 12: syntax error"},
        {"bad.csb", "bad.csb: /root/children/0/picture/file: path leaves the resource folders"},
        {"../outside.csb", "../outside.csb: path leaves the resource folders"},
        {"/etc/hostname", "/etc/hostname: absolute path"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        // Emptied for each case, because the count of exactly one line below would otherwise
        // include the lines of earlier cases.
        errors.clear();
        EXPECT_EQ(SceneReader::createNodeWithVisibleSize(path), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test and the
        // message may go on after the expected part.
        EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
        EXPECT_EQ(SceneReader::getLastError(), errors[0]);
    }
}

TEST_F(SceneReaderTest, BuildsTheTreeWithCommonPropertiesAudioAndParticles) {
    write("s.csb", test::document(R"({"type": "node", "name": "root", "size": [640, 960], "children": [
        {"type": "node", "name": "pot", "tag": 4, "position": [10, 20], "anchor": [0.5, 0], "size": [30, 40],
         "scale": [2, 3], "rotation": 45, "skew": [1, 2], "visible": false, "opacity": 128, "color": "#102030",
         "z": 5, "cascadeOpacity": true,
         "children": [{"type": "audio", "name": "Audio", "file": "sound/pot.mp3", "loop": true, "volume": 0.25}]},
        {"type": "particle", "name": "smoke", "file": "particles/smoke.plist", "position": [1, 2]},
        {"type": "particle", "name": "sparks", "file": "particles/sparks.plist"}]})"));
    // Only the sparks description is written. The one for smoke is left out on purpose, so that
    // one document shows both outcomes: a real particle system and the plain node that stands in
    // for it.
    write(
        "particles/sparks.plist",
        R"({"format": "mellowmug-particles", "version": 1, "texture": "particles/dot.png", "maxParticles": 5, "duration": -1, "emissionRate": 20, "life": 1, "angle": 90, "speed": 50})");
    Node* root = SceneReader::createNode("s.csb");
    ASSERT_NE(root, nullptr) << SceneReader::getLastError();
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    Node* pot = root->getChildByName("pot");
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->getTag(), 4);
    EXPECT_EQ(pot->getPosition(), Vec2(10, 20));
    EXPECT_EQ(pot->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(pot->getContentSize(), Size(30, 40));
    EXPECT_EQ(pot->getScaleX(), 2);
    EXPECT_EQ(pot->getScaleY(), 3);
    EXPECT_EQ(pot->getRotation(), 45);
    EXPECT_EQ(pot->getSkewY(), 2);
    EXPECT_FALSE(pot->isVisible());
    EXPECT_EQ(pot->getOpacity(), 128);
    EXPECT_EQ(pot->getColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(pot->getLocalZOrder(), 5);
    EXPECT_TRUE(pot->isCascadeOpacityEnabled());
    // The audio entry becomes a child node named "Audio" that carries a component, also found
    // under "Audio", so the lookup goes through the child first and not straight to the pot.
    auto* audio = dynamic_cast<AudioComponent*>(pot->getChildByName("Audio")->getComponent("Audio"));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->getFile(), "sound/pot.mp3");
    EXPECT_TRUE(audio->isLoop());
    EXPECT_FLOAT_EQ(audio->getVolume(), 0.25f);
    Node* smoke = root->getChildByName("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getPosition(), Vec2(1, 2)); // unreadable description: a plain node keeps the place
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(smoke), nullptr);
    EXPECT_NE(dynamic_cast<ParticleSystem*>(root->getChildByName("sparks")), nullptr);
    EXPECT_EQ(SceneReader::createTimeline("s.csb", root), nullptr); // no timeline in the document
}

TEST_F(SceneReaderTest, RegisteredTypeReplacesTheFallback) {
    write("p.csb",
          test::document(
              R"({"type": "node", "children": [{"type": "particle", "name": "p", "file": "a.plist"}]})"));
    std::string seen;
    // The registry outlives this test, so the built-in creator is kept here to be put back later.
    const NodeCreator builtin = getNodeCreator("particle");
    ASSERT_TRUE(builtin);
    registerNodeType("particle", [&](const NodeData& d) {
        seen = d.file;
        Node* n = Node::create();
        n->setTag(99); // the reader's common properties come afterwards and win
        return n;
    });
    Node* root = SceneReader::createNode("p.csb");
    // Restored before the first assertion that can leave the test. The lambda refers to the local
    // `seen`, so it must not stay registered once this function has returned.
    registerNodeType("particle", builtin);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(seen, "a.plist");
    // The document gives no tag, so the reader applies the default of -1 over the 99 set by the
    // creator.
    EXPECT_EQ(root->getChildByName("p")->getTag(), -1);
}

// A node anchored to the right edge, one stretched between margins, one by percent.
TEST_F(SceneReaderTest, LayoutFollowsTheRootSize) {
    write("l.csb", test::document(R"({"type": "node", "size": [640, 960], "children": [
        {"type": "node", "name": "right", "size": [100, 50], "anchor": [0.5, 0.5], "position": [1, 2],
         "layout": {"right": 10, "top": 20}},
        {"type": "node", "name": "bar", "size": [10, 30], "scale": 2, "layout": {"left": 20, "right": 20, "stretchWidth": true, "bottom": 0}},
        {"type": "node", "name": "mid", "size": [10, 10], "anchor": [0.5, 0.5],
         "layout": {"percentPosition": [0.5, 0.25], "percentSize": [0.1, -1]}},
        {"type": "node", "name": "still", "position": [3, 4]}]})"));
    Node* kept = SceneReader::createNode("l.csb");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getChildByName("right")->getPosition(), Vec2(1, 2)); // no layout at its own size

    Node* root = SceneReader::createNodeWithSize("l.csb", Size(640, 1136));
    ASSERT_NE(root, nullptr);
    Node* right = root->getChildByName("right");
    // Margins are measured to the node's edge, while the position belongs to its anchor. With
    // anchor 0.5 and size 100 by 50, half the size is taken off as well: x is 640 - 10 - 50 = 580
    // and y is 1136 - 20 - 25 = 1091. The position [1, 2] from the document is replaced.
    EXPECT_EQ(right->getPosition(), Vec2(640 - 10 - 50, 1136 - 20 - 25));
    Node* bar = root->getChildByName("bar");
    EXPECT_EQ(bar->getContentSize(), Size(300, 30)); // (640 - 40) / scale 2
    EXPECT_EQ(bar->getPosition(), Vec2(20, 0));
    Node* mid = root->getChildByName("mid");
    // A percent size of 0.1 gives 64 of 640, while -1 leaves that side alone, so the height stays
    // 10. The position is 0.5 of 640 and 0.25 of 1136.
    EXPECT_EQ(mid->getContentSize(), Size(64, 10));
    EXPECT_EQ(mid->getPosition(), Vec2(320, 284));
    EXPECT_EQ(root->getChildByName("still")->getPosition(), Vec2(3, 4));

    // Applying the layout a second time must start from the stored margins and percentages, not
    // from the previous result. The bar becomes (800 - 40) / 2 = 380 wide, whatever its width was
    // before.
    root->setContentSize(Size(800, 960));
    applyLayout(root);
    EXPECT_EQ(right->getPosition(), Vec2(800 - 10 - 50, 960 - 20 - 25));
    EXPECT_EQ(bar->getContentSize(), Size(380, 30));
    EXPECT_EQ(mid->getPosition(), Vec2(400, 240));
}

} // namespace
