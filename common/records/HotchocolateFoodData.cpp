/*
 * Keeps two lists of colour indexes and turns a category, with an item number where needed, into
 * picture paths. Saving the flavours overwrites the cream colours too, so a cream list has to be
 * saved after the flavours it belongs to. The lists are stored unchecked: a bad index surfaces
 * later, as an exception when a name or path is built from it.
 */
#include "common/records/HotchocolateFoodData.h"

#include "common/frame/GameState.h"
#include "common/records/FilePathUtil.h"

#include "engine/render/SpriteFrameCache.h"

const std::vector<std::string> HotchocolateFoodData::rainbowNames{"green", "blue", "yellow", "red", "purple"};
std::vector<int> HotchocolateFoodData::rainbowFlavorIndex{1, 2, 3};
std::vector<int> HotchocolateFoodData::cupCreamIndex{1, 2, 3};

namespace {
const bool resetWithTheGame = registerGameStateReset(&HotchocolateFoodData::reset);

// A negative colour becomes a huge size_t in the cast, so at() rejects it just as it rejects 5 and
// above.
const std::string& colourName(int colour) {
    return HotchocolateFoodData::rainbowNames.at(static_cast<std::size_t>(colour)); // throws out of range
}

std::string numbered(const std::string& before, int n, const std::string& after) {
    return before + std::to_string(n) + after;
}
} // namespace

void HotchocolateFoodData::reset() {
    rainbowFlavorIndex = {1, 2, 3};
    cupCreamIndex = rainbowFlavorIndex;
}

void HotchocolateFoodData::saveRainbowFlavorIndex(const std::vector<int>& indexes) {
    // The flavour list can be fetched by mutable reference, edited in place and passed back here;
    // the copy is then skipped, but the cream list still has to follow.
    if (&indexes != &rainbowFlavorIndex) rainbowFlavorIndex = indexes;
    cupCreamIndex = rainbowFlavorIndex;
}

void HotchocolateFoodData::saveCupCreamIndex(const std::vector<int>& indexes) {
    if (&indexes != &cupCreamIndex) cupCreamIndex = indexes;
}

// Two lookups in a row: with the default list {1, 2, 3}, position 0 holds index 1, which is
// "blue". Either one throws when out of range.
const std::string& HotchocolateFoodData::getRainbowNames(int position) {
    return colourName(rainbowFlavorIndex.at(static_cast<std::size_t>(position)));
}

std::vector<std::string> HotchocolateFoodData::getRainbowMixPath(int colour) {
    const std::string& name = colourName(colour);
    std::vector<std::string> paths;
    // Colour 3 gives bowl_mix_red0.png, bowl_mix_red1.png and bowl_mix_red2.png.
    for (int n = 0; n < 3; ++n)
        paths.push_back(numbered("Toast/PNG/toast_4/bowl_mix_" + name, n, ".png"));
    return paths;
}

std::vector<std::string> HotchocolateFoodData::getIconPath(const std::string& category) {
    std::vector<std::string> paths;
    if (category == "rainbowFlavor") {
        for (const std::string& name : rainbowNames)
            paths.push_back("Toast/PNG/toast_4/foodcoloring_" + name + ".png");
        return paths;
    }
    if (category == "rainbowCup") {
        for (int n = 0; n < 15; ++n)
            paths.push_back(numbered("Hotchocolate/PNG/rainbow cupcake/4/cup/cup", n, "_1.png"));
        return paths;
    }
    if (category == "rainbowChooseFlavor") {
        // Follows the order of choosing, not that of rainbowNames: the default list gives the
        // blue, yellow and red bags.
        for (int index : rainbowFlavorIndex)
            paths.push_back("Hotchocolate/PNG/4/Piping-bag_" + colourName(index) + ".png");
        return paths;
    }
    // This extra entry shifts the list by one against the file numbers: position 1 shows picture
    // 0. In the cream list, position and file number are the same.
    if (category != "cream") paths.push_back(kNoDecorationIcon);
    const bool cups = category == "nomalCup";
    const std::string folder =
        cups ? "Hotchocolate/PNG/4/nomalCup" : "Hotchocolate/PNG/chocolate_6/icon/" + category;
    const std::string prefix = cups ? "cup" : category;
    // The count stands in for the highest file number, so pictures must be numbered from 0 without
    // gaps. A folder that is not found counts 0 and leaves the "no decoration" icon alone, or an
    // empty list for "cream".
    const int count = FilePathUtil::getFileNum(folder);
    for (int n = 0; n < count; ++n)
        paths.push_back(numbered(folder + "/" + prefix, n, ".png"));
    return paths;
}

std::vector<std::string> HotchocolateFoodData::getDecorationPath(const std::string& category, int n) {
    std::vector<std::string> paths;
    if (category == "rainbowFlavor") {
        const std::string& name = colourName(n);
        paths.push_back("Toast/PNG/toast_4/foodcoloring_" + name + ".png");
        paths.push_back("Toast/PNG/toast_4/foodcoloring_" + name + "_fall.png");
        paths.push_back("Toast/PNG/toast_4/bowl_foodcoloring_" + name + ".png");
    } else if (category == "rainbowCup") {
        paths.push_back(numbered("Hotchocolate/PNG/rainbow cupcake/2/cup", n, ".png"));
        paths.push_back(numbered("Hotchocolate/PNG/rainbow cupcake/2/cup", n, "_1.png"));
    } else if (category == "nomalCup") {
        paths.push_back(numbered("Hotchocolate/PNG/7decoration/cup/cup", n, ".png"));
    }
    if (category == "sprinkle") {
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        // The sheet has to be loaded before the lookups below, which decide by frame name which
        // variants exist.
        frames->addSpriteFramesWithFile(kSprinkleSheet);
        const std::string stem = numbered("Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle", n, "");
        paths.push_back(stem + ".png");
        // Item 2 gives sprinkle2.png first, then those of sprinkle2_0.png to sprinkle2_6.png that
        // have a frame; missing numbers are skipped, so the result holds one to eight names.
        for (int v = 0; v <= 6; ++v) {
            const std::string variant = numbered(stem + "_", v, ".png");
            if (frames->getSpriteFrameByName(variant)) paths.push_back(variant);
        }
    } else {
        paths.push_back(numbered("Hotchocolate/PNG/chocolate_6/" + category + "/" + category, n, ".png"));
    }
    return paths;
}
