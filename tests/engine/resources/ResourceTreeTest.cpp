// The built resource folder (build/res, beside build/bin) seen through the game's search paths:
// every picture, sound, particle description and page the application frame names is there,
// pictures have the size they are drawn at, and particle descriptions follow docs/particles.md.
#include "engine/platform/FileUtils.h"
#include "support/BuiltResources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Checks fixed lists of resource names against the built folder by asking the engine's FileUtils
// for each one, so the lookup is tested along with the files. The fixture points that shared
// FileUtils at the folder before a test and puts its old settings back afterwards. Each table
// drives a loop in the tests, so a new row is enough to have a resource checked. pngSize() and
// particleFaults() judge the contents themselves, without the engine's picture decoder or particle
// loader.
struct ResourceTree : ::testing::Test {
    std::vector<std::string> savedPaths;
    std::string savedRoot;
    fs::path res = builtResources();

    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so an unbuilt folder
        // gives this one message per test rather than complaints about single files.
        ASSERT_TRUE(fs::is_directory(res)) << res << " is missing: build the \"resources\" target";
        FileUtils& fu = FileUtils::getInstance();
        // FileUtils is one instance for the whole process: its settings must be read before the
        // calls below replace them, or TearDown() would have nothing to give back to the tests
        // that follow.
        savedPaths = fu.getSearchPaths();
        savedRoot = fu.getResourceRoot();
        fu.setResourceRoot(res.string());
        // The names in the tables carry neither prefix, so a resource may lie under either folder.
        fu.setSearchPaths({"studio/", "android/"});
        // The picture test ends by expecting an empty record, so misses left by earlier tests must
        // not count against it.
        fu.clearMissingFiles();
    }
    void TearDown() override {
        FileUtils& fu = FileUtils::getInstance();
        fu.setSearchPaths(savedPaths);
        fu.setResourceRoot(savedRoot);
        // Names missed here must not show up in the record that a later test reads.
        fu.clearMissingFiles();
    }
};

// A name as the game asks for it, and the exact size in pixels that its file must have.
struct Picture {
    const char* path;
    int width, height;
};

// Width and height from a PNG's header; (0, 0) when the file is no PNG.
std::pair<int, int> pngSize(const std::string& path) {
    // Only the first 24 bytes are needed: the signature takes 8, the length and type of the header
    // chunk 8 more, then come width and height with 4 each.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // A file that can't be opened or is shorter than 24 bytes leaves the stream failed, so it is
    // refused before its bytes are used. The signature's letters start at byte 1, after a byte
    // that is no text.
    if (!in || std::string(reinterpret_cast<char*>(h) + 1, 3) != "PNG") return {0, 0};
    // PNG numbers have their highest byte first. Width 640 is stored as 0, 0, 2, 128, and 2 << 8 |
    // 128 gives 640. The buffer is of unsigned char because a signed 128 would turn negative and
    // spoil the sum.
    auto be = [&](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    return {be(16), be(20)};
}

// Sizes are compared exactly, so a picture redrawn at another size needs its row changed too. Each
// bg_h.png is listed at twice the size of the bg.png beside it: 640 x 960 and 1280 x 1920. A file
// name starting with "btn_" also puts the row under the sixty-point rule further down.
const Picture kPictures[] = {
    {"hand.png", 104, 132},
    {"common/btn_home.png", 73, 73},
    {"common/btn_more.png", 73, 73},
    {"common/btn_next.png", 73, 73},
    {"common/btn_next_light.png", 132, 132},
    {"common/btn_pre.png", 73, 73},
    {"common/btn_camer.png", 73, 73},
    {"common/btn_reset.png", 73, 73},
    {"common/eat_again.png", 235, 161},
    {"popLayer/btn_yes.png", 73, 73},
    {"popLayer/btn_no.png", 73, 73},
    {"popLayer/btn_ok.png", 73, 73},
    {"popLayer/btn_close.png", 64, 64},
    {"popLayer/popup_bg.png", 520, 380},
    {"popLayer/popup_bg_ok.png", 520, 380},
    {"popLayer/album_bg.png", 520, 780},
    {"popLayer/btn_ablum.png", 110, 110},
    {"popLayer/btn_share.png", 110, 110},
    {"PNG/eat.png", 110, 100},
    {"loading_zub/bg.png", 640, 960},
    {"loading_zub/bg_h.png", 1280, 1920},
    {"loading_zub/fun0.png", 180, 250},
    {"loading_zub/fun1.png", 180, 250},
    {"loading_zub/funny0.png", 190, 210},
    {"loading_zub/funny1.png", 190, 210},
    {"loading_zub/wizzle0.png", 236, 252},
    {"loading_zub/wizzle1.png", 236, 252},
    {"loading_zub/wizzle2.png", 236, 252},
    {"loading_zub/wizzle3.png", 236, 252},
    {"loading_zub/loading1.png", 36, 36},
    {"loading_zub/loading2.png", 36, 36},
    {"loading_zub/loading3.png", 36, 36},
    {"loading_zub/loading4.png", 36, 36},
    {"loading_zub/loading_d_1.png", 34, 34},
    {"loading_zub/loading_d_2.png", 34, 34},
    {"loading_zub/loading_d_3.png", 34, 34},
    {"loading_zub/ballon0.png", 96, 190},
    {"loading_zub/ballon1.png", 96, 190},
    {"loading_zub/ballon2.png", 96, 190},
    {"loading_zub/ballon3.png", 96, 190},
    {"HomeLayer/bg.png", 640, 960},
    {"HomeLayer/bg_h.png", 1280, 1920},
    {"HomeLayer/food0.png", 260, 330},
    {"HomeLayer/food1.png", 270, 270},
    {"HomeLayer/logo.png", 520, 170},
    {"HomeLayer/light.png", 600, 600},
    {"HomeLayer/btn_play.png", 168, 168},
    {"HomeLayer/btn_privacy.png", 73, 73},
    {"common/gravityPrompt.png", 110, 130},
    {"common/down.png", 64, 84},
    {"common/mixPrompt.png", 140, 140},
    {"Hotchocolate/PNG/chocolate_1/bg.png", 640, 960},
    {"Hotchocolate/PNG/chocolate_1/bg_h.png", 1280, 1920},
    {"Hotchocolate/PNG/chocolate_1/knob.png", 90, 90},
    {"Hotchocolate/PNG/chocolate_1/pot.png", 380, 300},
    {"Hotchocolate/PNG/chocolate_1/pot_up.png", 380, 300},
    {"Hotchocolate/PNG/chocolate_1/pot_mix2.png", 380, 300},
    {"Hotchocolate/PNG/chocolate_1/chips_bag.png", 130, 296},
    {"Hotchocolate/PNG/chocolate_1/vanilla.png", 90, 276},
    {"Hotchocolate/PNG/chocolate_1/milk.png", 172, 352},
    {"Hotchocolate/PNG/chocolate_1/sprinkle.png", 110, 256},
    {"Hotchocolate/PNG/chocolate_1/spoon.png", 160, 260},
    {"Hotchocolate/PNG/chocolate_2/bg.png", 640, 960},
    {"Hotchocolate/PNG/chocolate_2/bg_h.png", 1280, 1920},
    {"Hotchocolate/PNG/chocolate_2/bowl.png", 400, 260},
    {"Hotchocolate/PNG/chocolate_2/bowl_mix2.png", 400, 260},
    {"Hotchocolate/PNG/chocolate_2/sugar.png", 130, 250},
    {"Hotchocolate/PNG/chocolate_2/sugar_fall.png", 100, 40},
    {"Hotchocolate/PNG/chocolate_2/creamcheese.png", 150, 196},
    {"Hotchocolate/PourInCup/cup.png", 300, 300},
    {"Hotchocolate/PourInCup/cup_up.png", 300, 300},
    {"Hotchocolate/PourInCup/cup_hotchocolate.png", 210, 170},
    {"Hotchocolate/PourInCup/pot.png", 336, 210},
    {"Hotchocolate/PourInCup/pot_inner.png", 182, 42},
    {"Hotchocolate/PNG/fall/0.png", 44, 342},
    {"Hotchocolate/PNG/fall/1.png", 44, 342},
    {"Toast/PNG/toast_6/toast_mix0.png", 320, 340},
    {"Toast/PNG/toast_6/toast_mix1.png", 320, 340},
    {"Toast/AddSpinkleLayer/knife.png", 250, 70},
    {"Toast/AddSpinkleLayer/shaker.png", 92, 195},
    {"Toast/AddSpinkleLayer/shaker_inner.png", 66, 60},
    {"Toast/AddSpinkleLayer/shaker_front.png", 92, 195},
    {"Toast/PNG/toast_6/sprinkle/toast_sprinkle0.png", 20, 9},
    {"Toast/PNG/toast_6/sprinkle/toast_sprinkle5.png", 20, 9},
    {"Toast/PNG/toast_6/sprinkle/toast_sprinkle6.png", 16, 16},
    {"Toast/PNG/toast_6/sprinkle/toast_sprinkle7.png", 16, 15},
    {"particles/confetti.png", 16, 24},
    {"particles/star.png", 32, 32},
    {"particles/sparkle.png", 32, 32},
    {"particles/dot.png", 32, 32},
    {"Hotchocolate/ChooseRainbowFlavors/bg.png", 640, 960},
    {"Hotchocolate/ChooseRainbowFlavors/bg_h.png", 1280, 1920},
    {"Hotchocolate/ChooseRainbowFlavors/bowl.png", 360, 250},
    {"Hotchocolate/ChooseRainbowFlavors/bowlUp1.png", 360, 250},
    {"Hotchocolate/ChooseRainbowFlavors/bowl2_2.png", 300, 80},
    {"Hotchocolate/ChooseRainbowFlavors/icon_bg.png", 600, 180},
    {"Hotchocolate/ChooseRainbowFlavors/spoon.png", 200, 280},
    {"Hotchocolate/ChooseRainbowFlavors/spoon_opreating.png", 200, 280},
    {"Toast/PNG/toast_4/foodcoloring_green.png", 92, 150},
    {"Toast/PNG/toast_4/foodcoloring_green_fall.png", 92, 150},
    {"Toast/PNG/toast_4/bowl_foodcoloring_green.png", 84, 46},
    {"Toast/PNG/toast_4/bowl_mix_green0.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_green1.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_green2.png", 300, 80},
    {"Toast/PNG/toast_4/foodcoloring_blue.png", 92, 150},
    {"Toast/PNG/toast_4/foodcoloring_blue_fall.png", 92, 150},
    {"Toast/PNG/toast_4/bowl_foodcoloring_blue.png", 84, 46},
    {"Toast/PNG/toast_4/bowl_mix_blue0.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_blue1.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_blue2.png", 300, 80},
    {"Toast/PNG/toast_4/foodcoloring_yellow.png", 92, 150},
    {"Toast/PNG/toast_4/foodcoloring_yellow_fall.png", 92, 150},
    {"Toast/PNG/toast_4/bowl_foodcoloring_yellow.png", 84, 46},
    {"Toast/PNG/toast_4/bowl_mix_yellow0.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_yellow1.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_yellow2.png", 300, 80},
    {"Toast/PNG/toast_4/foodcoloring_red.png", 92, 150},
    {"Toast/PNG/toast_4/foodcoloring_red_fall.png", 92, 150},
    {"Toast/PNG/toast_4/bowl_foodcoloring_red.png", 84, 46},
    {"Toast/PNG/toast_4/bowl_mix_red0.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_red1.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_red2.png", 300, 80},
    {"Toast/PNG/toast_4/foodcoloring_purple.png", 92, 150},
    {"Toast/PNG/toast_4/foodcoloring_purple_fall.png", 92, 150},
    {"Toast/PNG/toast_4/bowl_foodcoloring_purple.png", 84, 46},
    {"Toast/PNG/toast_4/bowl_mix_purple0.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_purple1.png", 300, 80},
    {"Toast/PNG/toast_4/bowl_mix_purple2.png", 300, 80},
    {"Toast/PNG/toast_2/bowl_mix0.png", 400, 300},
    {"Toast/PNG/toast_2/bowl_mix1.png", 400, 300},
    {"Toast/PNG/toast_2/bowl_mix2.png", 400, 300},
    {"Toast/PNG/toast_2/creamcheese.png", 150, 216},
    {"Toast/PNG/toast_2/creamcheese_noshade.png", 150, 216},
    {"Toast/PNG/toast_2/creamcheese_inner.png", 130, 40},
    {"Toast/PNG/toast_2/creamcheese_inbowl.png", 150, 90},
    {"Toast/PNG/toast_2/marshmallowfluff.png", 120, 316},
    {"Toast/PNG/toast_2/marshmallowfluff_noshade.png", 120, 316},
    {"Toast/PNG/toast_2/marshmallowfluff_open.png", 120, 316},
    {"Toast/PNG/toast_2/marshmallowfluff_drip.png", 120, 316},
    {"Toast/PNG/toast_2/marshmallowfluff_inner.png", 96, 120},
    {"Toast/PNG/toast_2/marshmallowfluff_fall.png", 96, 120},
    {"Toast/PNG/toast_2/marshmallowfluff_inbowl.png", 200, 70},
    {"Toast/PNG/toast_2/label.png", 84, 60},
    {"Toast/PNG/toast_2/spoon_mixing.png", 200, 190},
    {"Toast/ChooseFlavors/bowl.png", 360, 250},
    {"Toast/ChooseFlavors/bowlUp1.png", 360, 250},
    {"Toast/ChooseFlavors/bowl2_2.png", 300, 80},
    {"Toast/ChooseFlavors/spoon.png", 290, 270},
    {"Toast/ChooseFlavors/spoon_opreating.png", 290, 270},
    {"particles/crumb.png", 24, 24},
    {"Hotchocolate/DecorationLayer/bg.png", 640, 960},
    {"Hotchocolate/DecorationLayer/bg_h.png", 1280, 1920},
    {"Hotchocolate/DecorationLayer/cup.png", 400, 380},
    {"Hotchocolate/DecorationLayer/cup_front.png", 400, 380},
    {"Hotchocolate/DecorationLayer/down.png", 90, 90},
    {"Hotchocolate/DecorationLayer/icon_bg.png", 600, 120},
    {"Hotchocolate/DecorationLayer/dec_bg.png", 640, 130},
    {"Hotchocolate/DecorationLayer/category_marshmallow.png", 96, 96},
    {"Hotchocolate/DecorationLayer/category_straw.png", 96, 96},
    {"Hotchocolate/DecorationLayer/category_on.png", 96, 96},
    {"Hotchocolate/DecorationLayer/btn_top.png", 64, 64},
    {"Hotchocolate/DecorationLayer/btn_bottom.png", 64, 64},
    {"Hotchocolate/PNG/chocolate_6/cream/tier0_green.png", 300, 150},
    {"Hotchocolate/PNG/chocolate_6/cream/tier2_purple.png", 300, 150},
    {"ui/decorate/no.png", 80, 80},
    {"ui/ui_dec/icon.png", 100, 100},
    {"Hotchocolate/EatLayer/bg.png", 640, 960},
    {"Hotchocolate/EatLayer/bg_h.png", 1280, 1920},
    {"Hotchocolate/EatLayer/cup_back.png", 440, 410},
    {"Hotchocolate/EatLayer/cup_front.png", 440, 410},
    {"Hotchocolate/EatLayer/cup_hotchocolate.png", 318, 330},
    {"Hotchocolate/EatLayer/band0_green.png", 318, 330},
    {"Hotchocolate/EatLayer/band2_purple.png", 318, 330},
    {"Hotchocolate/PNG/chocolate_5/cup_cream0_0_blue.png", 200, 102},
    {"Hotchocolate/PNG/chocolate_5/cup_cream2_2_yellow.png", 200, 102},
    {"Hotchocolate/EatLayer/title.png", 235, 161},
    {"Hotchocolate/EatLayer/table.png", 800, 570},
    {"Hotchocolate/handover_sample.png", 492, 680},
    {"Toast/EatLayer/bg.png", 640, 960},
    {"Toast/EatLayer/bg_h.png", 1280, 1920},
    {"Toast/EatLayer/plate.png", 600, 600},
    {"Toast/EatLayer/title.png", 235, 161},
    {"Toast/EatLayer/eat_again.png", 235, 161},
    {"Toast/PNG/toast_6/toast.png", 330, 360},
    {"Toast/PNG/toast_6/toast_mix2.png", 320, 340},
    {"Toast/eat_handover_sample.png", 420, 440},
};

// Spaces and extra dots belong to the names and must match the files. The same file name may be
// listed under several folders, as ingredients_fly_in.mp3 is under three, and each path is checked
// on its own.
const char* const kSounds[] = {
    "sound/general/button_general.mp3",
    "loading_zub/ingredients_fly_in.mp3",
    "sound/general/ingredients_fly_in.mp3",
    "sound/general/award stick_in.mp3",
    "sound/start.mp3",
    "sound/start page.mp3",
    "sound/general/pop_up_open.mp3",
    "sound/1.mp3",
    "sound/1.background music 2.mp3",
    "sound/general/celebrate.mp3",
    "sound/general/draw_success.mp3",
    "sound/add.mp3",
    "sound/scrape_ice.mp3",
    "sound/other/category_selection_1.mp3",
    "sound/other/food_coloring.mp3",
    "sound/other/stir.mp3",
    "sound/fire.mp3",
    "sound/ingredients_fly_in.mp3",
    "sound/general/loading_3.mp3",
    "sound/hotchocolate/knob.mp3",
    "sound/hotchocolate/pour_liquid.mp3",
    "sound/hotchocolate/pour_grains.mp3",
    "sound/hotchocolate/plop.mp3",
    "sound/hotchocolate/stir.mp3",
    "sound/hotchocolate/sparkle.mp3",
    "sound/general/photo_show.mp3",
    "sound/eat 2.mp3",
    "sound/drink.mp3",
    "sound/toast/knife_spread.mp3",
    "sound/select.mp3",
    "sound/choose.mp3",
    "sound/7.reset.mp3",
    "sound/general/decoration_tap.mp3",
    "sound/general/decoration_sprinkle.mp3",
    "sound/general/decoration_others.mp3",
    "sound/camera.mp3",
};

// The first entry is also the sample that TheParticleCheckCatchesFaults spoils in various ways, so
// whatever stands first must itself be free of faults. Despite the .plist ending, the contents are
// parsed as JSON.
const char* const kParticles[] = {"particles/celebrate.plist",
                                  "particles/celebrate_stars.plist",
                                  "particles/home_logo.plist",
                                  "particles/decorateParticle.plist",
                                  "particles/toastSmoke.plist",
                                  "particles/hotchocolate/pour_milk.plist",
                                  "particles/hotchocolate/pour_vanilla.plist",
                                  "particles/hotchocolate/pour_chips.plist",
                                  "particles/hotchocolate/pour_sprinkle.plist",
                                  "particles/hotchocolate/pour_sugar.plist",
                                  "particles/hotchocolate/mix_end.plist",
                                  "particles/toast/pour_fluff.plist",
                                  "biting.plist"};

// What docs/particles.md allows; returns the faults of one description.
std::vector<std::string> particleFaults(const nlohmann::json& d) {
    // Faults are gathered rather than stopping at the first, and an empty list means the
    // description passes. The caller must make sure that d is a JSON object, since the value()
    // calls below throw on any other type.
    std::vector<std::string> faults;
    // These keys must be present. Those that are also spreads get their type checked in the loop;
    // all the others but the texture have a check of their own after it.
    const std::set<std::string> required{"format",       "version", "texture", "maxParticles", "duration",
                                         "emissionRate", "life",    "angle",   "speed"};
    // A spread is one number or an array of two, so both 50 and [50, 10] pass.
    const std::set<std::string> spreads{"life",      "angle",   "speed",     "radialAccel", "tangentialAccel",
                                        "startSize", "endSize", "startSpin", "endSpin"};
    const std::set<std::string> pairs{"positionVariance", "gravity"};
    const std::set<std::string> colours{"startColor", "endColor"};
    const std::set<std::string> variances{"startColorVariance", "endColorVariance"};
    // Of these only "comment" depends on this set, and its value may be anything; the other three
    // are caught by their own branches before the set is consulted.
    const std::set<std::string> other{"comment", "palette", "blend", "positionType"};
    // Used with regex_match, which must match the whole string, so no anchors are needed.
    // "#ff8800" and "#ff880080" pass; "#fff" has too few digits and "#FF8800" fails for its
    // capitals.
    const std::regex colour("#[0-9a-f]{6}([0-9a-f]{2})?");
    for (const std::string& key : required)
        if (!d.contains(key)) faults.push_back("no \"" + key + "\"");
    // Each key goes to the first branch that knows it. The optional keys are judged only here, so
    // leaving one out is no fault.
    for (auto& [key, v] : d.items()) {
        // The order of the tests matters: v[0] and v[1] may be read only once v is known to be an
        // array of two.
        const bool isPair = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
        if (spreads.count(key)) {
            if (!v.is_number() && !isPair) faults.push_back(key + " is no spread");
        } else if (pairs.count(key)) {
            if (!isPair) faults.push_back(key + " is no pair");
        } else if (colours.count(key)) {
            // The type comes first because get<std::string>() throws on a value that is no string.
            if (!v.is_string() || !std::regex_match(v.get<std::string>(), colour))
                faults.push_back(key + " is no colour");
        } else if (variances.count(key)) {
            // When the value is no array of four, ok starts false and the && in the loop keeps
            // get<double>() from being reached. Both ends of the range are allowed: [0, 0, 0, 1]
            // passes, [0, 0, 0, 255] does not.
            bool ok = v.is_array() && v.size() == 4;
            for (auto& c : v)
                ok = ok && c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1;
            if (!ok) faults.push_back(key + " needs four channels in 0..1");
        } else if (key == "palette") {
            // An empty palette is a fault; leaving the key out is not.
            bool ok = v.is_array() && !v.empty();
            for (auto& c : v)
                ok = ok && c.is_string() && std::regex_match(c.get<std::string>(), colour);
            if (!ok) faults.push_back("palette needs colours");
        } else if (key == "blend") {
            // A JSON value of another type compares unequal to a string, so a number here is
            // reported without a type check.
            if (v != "normal" && v != "additive") faults.push_back("blend is normal or additive");
        } else if (key == "positionType") {
            if (v != "free" && v != "relative") faults.push_back("positionType is free or relative");
        } else if (!required.count(key) && !other.count(key)) {
            // Catches misspelt keys. Required keys without a branch of their own pass through here
            // quietly, as their values are looked at after the loop.
            faults.push_back("unknown key \"" + key + "\"");
        }
    }
    // The fallback values here and below are ones that fail their own test, so an absent key can't
    // slip through; it is reported twice, once as missing and once as wrong.
    if (d.value("format", "") != "mellowmug-particles") faults.push_back("wrong format");
    if (d.value("version", 0) != 1) faults.push_back("wrong version");
    // The integer test must come first: value() with an int fallback would turn 1.5 into 1, which
    // is in range. An absent key yields null, which is no integer either.
    if (!d.value("maxParticles", nlohmann::json()).is_number_integer() || d.value("maxParticles", 0) < 1 ||
        d.value("maxParticles", 0) > 2000)
        faults.push_back("maxParticles is 1..2000");
    const double duration = d.value("duration", 0.0);
    // Zero is a fault, and so is any negative number but exactly -1: 0.5 and -1 pass, 0 and -2 do
    // not.
    if (duration <= 0 && duration != -1) faults.push_back("duration is > 0 or -1");
    if (d.value("emissionRate", 0.0) <= 0) faults.push_back("emissionRate is > 0");
    return faults;
}

} // namespace

// A name that can't be found ends the test at once, while a wrong size is noted and the loop goes
// on, so one run lists all the wrong sizes up to the first missing picture.
TEST_F(ResourceTree, PicturesAreFoundAndHaveTheirDrawnSize) {
    FileUtils& fu = FileUtils::getInstance();
    for (const Picture& p : kPictures) {
        const std::string full = fu.fullPathForFilename(p.path);
        ASSERT_FALSE(full.empty()) << p.path;
        // A file that is no PNG gives (0, 0), which no row of the table asks for, so it fails here
        // as well.
        EXPECT_EQ(pngSize(full), std::make_pair(p.width, p.height)) << p.path;
        // This judges the table, not the file. Only the longer side counts: toast_sprinkle0.png at
        // 20 x 9 passes.
        EXPECT_GE(std::max(p.width, p.height), 16) << p.path;
    }
    EXPECT_TRUE(fu.getMissingFiles().empty());
}

// Reads no file: it trusts the sizes in the table, which the test above ties to the pictures.
TEST_F(ResourceTree, InteractivePicturesAreAtLeastSixtyPointsAcross) {
    for (const Picture& p : kPictures) {
        const std::string name = fs::path(p.path).filename().string();
        // rfind() with position 0 can match only at the start, so this asks whether the name
        // begins with "btn_". The folder is stripped first: "popLayer/btn_close.png" is tested as
        // "btn_close.png", and its 64 points pass. Names containing "light" are exempt.
        if (name.rfind("btn_", 0) == 0 && name.find("light") == std::string::npos) {
            EXPECT_GE(p.width, 60) << p.path;
            EXPECT_GE(p.height, 60) << p.path;
        }
    }
}

TEST_F(ResourceTree, SoundsAreMp3AtTheExactNames) {
    FileUtils& fu = FileUtils::getInstance();
    for (const char* path : kSounds) {
        auto data = fu.getDataFromFile(path);
        ASSERT_TRUE(data) << path;
        // Besides refusing stubs, this makes sure that the first three bytes read below exist, so
        // it has to stop the test rather than just note a failure.
        ASSERT_GT(data->size(), 1000u) << path;
        // An MP3 may open with an ID3 tag or directly with an audio frame, and either is accepted.
        const bool id3 = (*data)[0] == 'I' && (*data)[1] == 'D' && (*data)[2] == '3';
        // A frame starts with eleven set bits: all of the first byte and the top three of the
        // second. 0xfb & 0xe0 gives 0xe0 and passes; 0x1b & 0xe0 gives 0 and fails.
        const bool frame = (*data)[0] == 0xff && ((*data)[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frame) << path << " is no MP3";
    }
}

TEST_F(ResourceTree, ParticleDescriptionsFollowTheFormatAndTheirTexturesExist) {
    FileUtils& fu = FileUtils::getInstance();
    for (const char* path : kParticles) {
        auto text = fu.getStringFromFile(path);
        ASSERT_TRUE(text) << path;
        // With exceptions switched off by the last argument, broken JSON gives a discarded value.
        // That is no object, so the next line reports it with the file's name.
        const nlohmann::json d = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(d.is_object()) << path << " is no JSON object";
        for (const std::string& fault : particleFaults(d))
            ADD_FAILURE() << path << ": " << fault;
        // The texture's name is looked up just as it is written, without the description's own
        // folder in front.
        EXPECT_TRUE(fu.isFileExist(d.value("texture", ""))) << path << ": texture missing";
    }
}

// Tests particleFaults() itself, by spoiling a good description in one place at a time and
// expecting a complaint.
TEST_F(ResourceTree, TheParticleCheckCatchesFaults) {
    nlohmann::json good = nlohmann::json::parse(*FileUtils::getInstance().getStringFromFile(kParticles[0]));
    // Were the sample already faulty, each spoilt copy below would seem to be caught even if its
    // own change went unnoticed.
    ASSERT_TRUE(particleFaults(good).empty());
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Most cases aim at a different check. The misspelt "emisionRate" is added beside the right
    // key, so only the unknown name is at fault. {0} and {"red"} become arrays of one element: too
    // short for a pair, and a palette without a real colour. 1.5 lies within the range and fails
    // only for not being an integer.
    for (const Case& c : {Case{"emisionRate", 10}, Case{"life", "long"}, Case{"gravity", {0}},
                          Case{"startColor", "#fff"}, Case{"palette", {"red"}}, Case{"blend", "multiply"},
                          Case{"duration", 0}, Case{"maxParticles", 1.5}, Case{"format", "plist"}}) {
        // A fresh copy for each case, or the fault of an earlier one would hide a check that no
        // longer works.
        nlohmann::json bad = good;
        bad[c.key] = c.value;
        EXPECT_FALSE(particleFaults(bad).empty()) << c.key;
    }
    nlohmann::json noTexture = good;
    // The cases above can only set values, so a missing key needs its own step. The texture suits
    // it: particleFaults() checks nothing about it but its presence.
    noTexture.erase("texture");
    EXPECT_FALSE(particleFaults(noTexture).empty());
}

TEST_F(ResourceTree, PagesAndContactSheetAreBuilt) {
    FileUtils& fu = FileUtils::getInstance();
    for (const char* page : {"privacy.html", "moregames.html"}) {
        auto text = fu.getStringFromFile(page);
        ASSERT_TRUE(text) << page;
        // The tag is left open in the search so that one with attributes, such as <html
        // lang="en">, is found too.
        EXPECT_NE(text->find("<html"), std::string::npos) << page;
        // Any "http" fails the page, even in plain text or as the start of "https", so the pages
        // can hold no such address at all.
        EXPECT_EQ(text->find("http"), std::string::npos) << page << " must work without a network";
    }
    // The sheet is read directly from the top of the built folder, not through the search paths.
    // Its size is left open: a width above 0 only shows that the file is there and has a PNG
    // header.
    EXPECT_GT(pngSize((res / "contact-sheet.png").string()).first, 0);
}
