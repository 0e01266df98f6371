/*
 * Checks that the scene writer and the scene parser agree, by passing documents through both and
 * comparing data and text. One case uses a literal that gathers many node types and properties,
 * the other walks the .csb files under the source folder's assets. Both go through one helper,
 * whose failed ASSERT leaves only the helper, so the walk goes on to the remaining documents.
 */
#include "engine/documents/SceneWriter.h"
#include "engine/documents/SceneParser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace eng::doc;

namespace {

// Reads, writes, reads and writes again: both written texts must agree, and the
// second read must succeed, so nothing was lost or changed on the way.
void expectRoundTrip(const std::string& text, const std::string& name) {
    std::string error;
    auto first = parseScene(text, name, error);
    ASSERT_TRUE(first) << error;
    // The input's own layout and key order need not survive, so this first written text, and not
    // the input, is what the second one is compared with.
    const std::string written = writeScene(*first);
    auto second = parseScene(written, name, error);
    ASSERT_TRUE(second) << name << ": the written document does not read back: " << error << "\n" << written;
    // Evens out where the documents came from, so the comparison is about their content.
    second->file = first->file;
    EXPECT_TRUE(*second == *first) << name << ": reading the written document gives other data";
    // Comparing the texts as well catches output that changes from one writing to the next even
    // though the data compares equal.
    EXPECT_EQ(writeScene(*second), written) << name;
}

// A property is only covered if it appears here, so one added to the format needs an entry. Values
// such as opacity 128, visible false and z -2 are unlike those of a plain node, so leaving them
// out when writing would show up as changed data. Pictures appear both as a file and as a frame,
// and tracks with and without an ease or tween.
const char* kEverything = R"({
  "format": "mellowmug-scene", "version": 1,
  "root": { "type": "node", "name": "root", "size": [640, 960], "children": [
    { "type": "sprite", "name": "pot", "position": [320.5, 200.25], "anchor": [0.5, 0], "scale": [1.2, 0.8],
      "rotation": -12.5, "skew": [3, 0], "visible": false, "opacity": 128, "color": "#ff8800", "z": -2, "tag": 7,
      "picture": { "file": "Hotchocolate/pot.png" }, "flipX": true,
      "layout": { "left": 10, "right": 12, "top": 20, "percentSize": [0.5, -1], "stretchWidth": true },
      "tracks": {
        "position": [ { "frame": 0, "value": [1, 2] }, { "frame": 10, "value": [3, 4], "ease": "backOut" } ],
        "rotation": [ { "frame": 0, "value": 0, "tween": false }, { "frame": 5, "value": 90 } ],
        "opacity": [ { "frame": 2, "value": 255 } ],
        "visible": [ { "frame": 3, "value": true } ],
        "picture": [ { "frame": 4, "value": { "frame": "pot_2.png" } } ] } },
    { "type": "button", "name": "btn_home", "normal": { "file": "common/btn_home.png" },
      "pressed": { "file": "common/btn_home.png" }, "scale9": true, "capInsets": [10, 10, 20, 20],
      "size": [73, 73], "title": { "text": "Go", "fontSize": 20, "color": "#ffffff" }, "enabled": false },
    { "type": "checkbox", "name": "c", "background": { "file": "a.png" }, "cross": { "frame": "b.png" },
      "selected": true },
    { "type": "text", "name": "t", "text": "Are you sure?", "fontSize": 30, "hAlign": "center", "vAlign": "bottom",
      "area": [300, 80] },
    { "type": "loadingbar", "name": "bar", "picture": { "file": "bar.png" }, "percent": 40, "direction": "right" },
    { "type": "slider", "name": "s", "bar": { "file": "bar.png" }, "ball": { "file": "ball.png" }, "percent": 10 },
    { "type": "panel", "name": "p", "background": { "color": "#102030", "opacity": 100 }, "clipping": true,
      "children": [ { "type": "node", "name": "inside" } ] },
    { "type": "scrollview", "name": "sv", "innerSize": [1200, 100], "direction": "horizontal", "bounce": true,
      "scrollBarOpacity": 0, "background": { "picture": { "file": "strip.png" } } },
    { "type": "particle", "name": "stars", "file": "particles/stars.plist" },
    { "type": "node", "name": "milk", "children": [
      { "type": "audio", "name": "Audio", "file": "sound/pour.mp3", "loop": true, "volume": 0.5 } ] } ] },
  "timeline": { "fps": 30, "animations": [ { "name": "pouring", "start": 0, "end": 10 },
                                          { "name": "in", "start": 11, "end": 20 } ] }
})";

} // namespace

TEST(SceneWriterTest, EveryTypeAndPropertyReadsBackTheSame) {
    // The text is passed in directly, so no file of this name has to exist.
    expectRoundTrip(kEverything, "everything.csb");
}

TEST(SceneWriterTest, TheGamesOwnDocumentsReadBackTheSame) {
    const char* root = std::getenv("MM_SOURCE_DIR");
    // Without the variable there is no folder to search, so a run outside ctest is skipped and
    // does not fail.
    if (!root) GTEST_SKIP() << "MM_SOURCE_DIR is not set (ctest sets it)";
    int count = 0;
    for (auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / "assets")) {
        // Despite the extension these files are read as the same JSON text as the literal above;
        // everything else under assets is passed over.
        if (entry.path().extension() != ".csb") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        expectRoundTrip(ss.str(), entry.path().string());
        // Counts documents tried, not passed: a failure inside the helper is reported there and
        // the walk continues.
        ++count;
    }
    // The game has a document for each of its screens and pop-ups: finding none means the
    // folder was not the game's, and nothing was checked.
    EXPECT_GE(count, 20) << "the game's documents under " << root << "/assets";
    // Puts the number into the test report, where a drop that still stays at 20 or more can be
    // noticed.
    RecordProperty("documents", count);
}
