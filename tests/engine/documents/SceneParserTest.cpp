/*
 * Gives text straight to parseScene() and checks both ways it can end. A malformed document must
 * yield no scene and a single error line with the file name, the place and the reason; a good one
 * yields a tree of NodeData and an optional timeline. The helpers wrap a root node in a valid
 * header, so most table rows spell out only the part that is wrong. The last case checks the ease
 * curves that key frames refer to, along with their names.
 */
#include "engine/documents/SceneParser.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::doc;

namespace {

// Pastes both parts in unquoted, so a row can pass broken node descriptions; without a timeline
// the key is absent, which the row on tracks without one depends on.
std::string doc(const std::string& root, const std::string& timeline = "") {
    return R"({"format": "mellowmug-scene", "version": 1, "root": )" + root +
           (timeline.empty() ? "" : R"(, "timeline": )" + timeline) + "}";
}
// A valid timeline for the rows on tracks: without it they would stop at the error that tracks
// need one and not reach their own.
const std::string kTimeline = R"({"fps": 60, "animations": [{"name": "in", "start": 0, "end": 10}]})";

// Wraps a plain node in `depth` parents, giving depth + 1 levels: nested(0) is a single node,
// nested(2) a node inside two others.
std::string nested(int depth) {
    std::string s = R"({"type": "node"})";
    for (int i = 0; i < depth; ++i)
        s = R"({"type": "node", "children": [)" + s + "]}";
    return s;
}

struct Malformed {
    // Names the row in the test output when a check fails.
    const char* what;
    std::string text;
    // Compared as a part of the message, so a row may leave out the file name or the end of the
    // reason.
    std::string expected; // the place and reason the one error line must carry
};

// A place has one of two forms. Text that is not valid JSON is located by line and column;
// anything that parses is located by a path of keys and zero-based indices, with "/" for the
// document itself. So the second child's position is /root/children/1/position, and a slash inside
// a key is written as ~1 to keep it apart from the separators.
TEST(SceneParser, MalformedDocumentsGiveOneLineNamingFilePlaceAndReason) {
    const std::vector<Malformed> cases = {
        {"empty file", "", "t.csb: line 1, column 1: syntax error"},
        {"cut short", "{\n  \"format\": \"mellowmug-scene\",\n", "t.csb: line 3, column 1: syntax error"},
        {"not an object", "[1, 2]", "t.csb: /: expected an object"},
        {"another format", R"({"format": "xml", "version": 1, "root": {"type": "node"}})",
         "/format: not a scene document"},
        {"future version", R"({"format": "mellowmug-scene", "version": 2, "root": {"type": "node"}})",
         "/version: unsupported"},
        {"no root", R"({"format": "mellowmug-scene", "version": 1})", "t.csb: /: document without \"root\""},
        {"unknown top key",
         R"({"format": "mellowmug-scene", "version": 1, "root": {"type": "node"}, "x": 1})",
         "/x: unknown key"},
        {"node without type", doc(R"({"name": "a"})"), "/root: node without \"type\""},
        {"unknown type", doc(R"({"type": "widget"})"), "/root/type: unknown node type \"widget\""},
        {"bad position",
         doc(R"({"type": "node", "children": [{"type": "node"}, {"type": "node", "position": [1]}]})"),
         "/root/children/1/position: expected [x, y] of two numbers"},
        {"opacity out of range", doc(R"({"type": "node", "opacity": 300})"),
         "/root/opacity: integer out of range 0..255"},
        {"bad colour", doc(R"({"type": "node", "color": "#12"})"), "/root/color: expected a colour"},
        {"negative size", doc(R"({"type": "node", "size": [-1, 3]})"),
         "/root/size: a size cannot be negative"},
        {"huge number", doc(R"({"type": "node", "rotation": 1e300})"), "/root/rotation: number out of range"},
        {"key of another type", doc(R"({"type": "sprite", "percent": 3})"),
         "/root/percent: unknown key \"percent\" for a sprite"},
        {"button without normal picture", doc(R"({"type": "button"})"), "/root: a button needs \"normal\""},
        {"picture climbing out", doc(R"({"type": "sprite", "picture": {"file": "a/../../x.png"}})"),
         "/root/picture/file: path leaves the resource folders: \"a/../../x.png\""},
        {"absolute picture", doc(R"({"type": "image", "picture": {"file": "/etc/passwd"}})"),
         "/root/picture/file: absolute path"},
        {"drive letter", doc(R"({"type": "image", "picture": {"file": "C:x.png"}})"),
         "/root/picture/file: absolute path"},
        {"backslash", doc(R"({"type": "image", "picture": {"file": "a\\..\\x.png"}})"),
         "/root/picture/file: path contains a backslash"},
        {"sound climbing out", doc(R"({"type": "audio", "file": "../s.mp3"})"),
         "/root/file: path leaves the resource folders"},
        {"picture of two kinds", doc(R"({"type": "sprite", "picture": {"file": "a.png", "frame": "b"}})"),
         "/root/picture: expected a picture"},
        {"tracks without timeline",
         doc(R"({"type": "node", "tracks": {"position": [{"frame": 0, "value": [0, 0]}]}})"),
         "/root/tracks: tracks need a \"timeline\""},
        {"unknown track",
         doc(R"({"type": "node", "tracks": {"colour": [{"frame": 0, "value": 1}]}})", kTimeline),
         "/root/tracks/colour: unknown track"},
        {"frames out of order",
         doc(R"({"type": "node", "tracks": {"rotation": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]}})",
             kTimeline),
         "/root/tracks/rotation/1/frame: key frames must be in increasing frame order"},
        {"unknown ease",
         doc(R"({"type": "node", "tracks": {"rotation": [{"frame": 0, "value": 1, "ease": "wobble"}]}})",
             kTimeline),
         "/root/tracks/rotation/0/ease: unknown ease \"wobble\""},
        {"negative frame",
         doc(R"({"type": "node", "tracks": {"opacity": [{"frame": -1, "value": 1}]}})", kTimeline),
         "/root/tracks/opacity/0/frame: integer out of range"},
        {"animation ending early",
         doc(R"({"type": "node"})", R"({"animations": [{"name": "a", "start": 5, "end": 4}]})"),
         "/timeline/animations/0/end: an animation cannot end before it starts"},
        {"animation named twice",
         doc(R"({"type": "node"})",
             R"({"animations": [{"name": "a", "start": 0, "end": 4}, {"name": "a", "start": 0, "end": 1}]})"),
         "/timeline/animations/1/name: animation \"a\" named twice"},
        {"zero fps", doc(R"({"type": "node"})", R"({"fps": 0})"),
         "/timeline/fps: frames per second out of range"},
        {"stretch without both margins",
         doc(R"({"type": "node", "layout": {"left": 3, "stretchWidth": true}})"),
         "/root/layout: stretchWidth needs both left and right"},
        {"nested too deeply", doc(nested(kMaxNodeDepth + 1)), "nodes nested too deeply"},
        {"slash in a key is escaped", doc(R"({"type": "node", "a/b": 1})"), "/root/a~1b: unknown key"},
    };
    for (const Malformed& c : cases) {
        // Adds the row's name to failures within this pass of the loop.
        SCOPED_TRACE(c.what);
        std::string error;
        auto scene = parseScene(c.text, "t.csb", error);
        EXPECT_FALSE(scene.has_value());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the line begins with the file name.
        EXPECT_EQ(error.rfind("t.csb: ", 0), 0u) << error;
        // Holds even for the rows whose input contains line breaks.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SceneParser, ReadsNodesPropertiesAndTimeline) {
    // One document that touches most kinds of value: a button with layout and an audio child, and
    // a sprite with two tracks that the timeline drives.
    const std::string text =
        doc(R"({"type": "node", "name": "root", "size": [640, 960], "children": [
        {"type": "button", "name": "btn_home", "tag": 7, "position": [50, 900], "anchor": [0.5, 0.5],
         "normal": {"frame": "home.png"}, "scale9": true, "capInsets": [15, 15, 11, 11], "size": [73, 73],
         "scale": 1.5, "z": 3, "layout": {"left": 10, "top": 20},
         "children": [{"type": "audio", "name": "Audio", "file": "sound/click.mp3", "volume": 0.5}]},
        {"type": "sprite", "name": "milk", "picture": {"file": "Hot/milk.png"}, "color": "#ff8000",
         "tracks": {"position": [{"frame": 0, "value": [1, 2]}, {"frame": 20, "value": [3, 4], "ease": "sineOut"}],
                    "visible": [{"frame": 5, "value": false, "tween": true}]}}]})",
            R"({"fps": 30, "animations": [{"name": "pouring", "start": 0, "end": 20}]})");
    std::string error;
    auto scene = parseScene(text, "t.csb", error);
    // Stops the case on failure, since everything below reads through the scene.
    ASSERT_TRUE(scene.has_value()) << error;
    const NodeData& root = scene->root;
    EXPECT_EQ(root.name, "root");
    ASSERT_EQ(root.children.size(), 2u);
    const NodeData& btn = root.children[0];
    EXPECT_EQ(btn.type, "button");
    EXPECT_EQ(btn.tag, 7);
    // The key inside the picture object decides the kind: "frame" here, "file" for the sprite
    // below.
    EXPECT_EQ(btn.normal, (PictureRef{PictureRef::Kind::Frame, "home.png"}));
    EXPECT_TRUE(btn.scale9);
    EXPECT_EQ(*btn.capInsets, Rect(15, 15, 11, 11));
    // A single number for the scale applies to both axes, so 1.5 becomes (1.5, 1.5).
    EXPECT_EQ(*btn.scale, Vec2(1.5f, 1.5f));
    EXPECT_EQ(btn.z, 3);
    EXPECT_EQ(*btn.layout->left, 10);
    EXPECT_EQ(*btn.layout->top, 20);
    // A margin the document does not mention stays empty, which is different from a margin of 0.
    EXPECT_FALSE(btn.layout->right);
    // Sound is described as a child node of the button, with the file kept as written.
    EXPECT_EQ(btn.children[0].file, "sound/click.mp3");
    EXPECT_FLOAT_EQ(*btn.children[0].volume, 0.5f);
    const NodeData& milk = root.children[1];
    EXPECT_EQ(milk.picture, (PictureRef{PictureRef::Kind::File, "Hot/milk.png"}));
    // The hex pairs ff, 80 and 00 are 255, 128 and 0.
    EXPECT_EQ(*milk.color, Color3B(255, 128, 0));
    ASSERT_EQ(milk.tracks.size(), 2u);
    EXPECT_EQ(milk.tracks[0].property, TrackProperty::Position);
    // The ease belongs to the frame that names it, here the second one at frame 20.
    EXPECT_EQ(milk.tracks[0].frames[1].ease, Ease::SineOut);
    EXPECT_EQ(milk.tracks[0].frames[1].vec, Vec2(3, 4));
    // Visibility never tweens, whatever the frame says.
    EXPECT_FALSE(milk.tracks[1].frames[0].tween);
    ASSERT_TRUE(scene->timeline);
    // The value 30 comes from the document.
    EXPECT_FLOAT_EQ(scene->timeline->fps, 30);
    EXPECT_EQ(scene->timeline->animations[0].name, "pouring");
    EXPECT_EQ(scene->timeline->animations[0].endIndex, 20);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so the values must be contiguous from 0 with BackInOut last; a
    // curve added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::BackInOut); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(easeName(e));
        // Compared exactly rather than nearly, so that an eased value lands precisely on its key
        // frames at both ends.
        EXPECT_EQ(applyEase(e, 0), 0.0f);
        EXPECT_EQ(applyEase(e, 1), 1.0f);
        // Each name must lead back to its own curve, so no two curves may share one.
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    // At 0.5 the square is 0.25; the outward curve mirrors it, 1 - 0.25 = 0.75, and the combined
    // one passes through the middle.
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadIn, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadInOut, 0.5f), 0.5f);
    EXPECT_LT(applyEase(Ease::BackIn, 0.2f), 0.0f); // backs up before it goes
}

} // namespace
