// The hot chocolate's records: the five rainbow colours, the three chosen in the flavour step
// (read back by the cream step), the colours of the creams the cream step put into the cup (which
// the drink shows from then on), and the path rules that name the pictures of every item list
// and of every decoration item. Static state and functions only.
#pragma once

#include <string>
#include <vector>

class HotchocolateFoodData {
public:
    // The colours chosen in the flavour step (indexes into rainbowNames, in the order chosen).
    static void saveRainbowFlavorIndex(const std::vector<int>& indexes);
    static std::vector<int>& getRainbowFlavorIndexs() { return rainbowFlavorIndex; }
    // The colour name of the index stored at `position` of the chosen list (not checked).
    static const std::string& getRainbowNames(int position);
    // The colours of the creams in the cup, bottom first (indexes into rainbowNames): what the cream
    // step put in, spoonful by spoonful; a new choice of colours starts them again as that choice.
    static void saveCupCreamIndex(const std::vector<int>& indexes);
    static const std::vector<int>& getCupCreamIndexs() { return cupCreamIndex; }

    // The three pictures of the mixing bowl in a colour (0..4; another index throws out_of_range).
    static std::vector<std::string> getRainbowMixPath(int colour);
    // The icon pictures of a category's item list, in order.
    static std::vector<std::string> getIconPath(const std::string& category);
    // The pictures (or sprite-frame names) that make up item `n` of a category.
    static std::vector<std::string> getDecorationPath(const std::string& category, int n);

    static const std::vector<std::string> rainbowNames; // green, blue, yellow, red, purple
    static std::vector<int> rainbowFlavorIndex;
    static std::vector<int> cupCreamIndex;

    // The icon of "no decoration", item 0 of every list but the cream list.
    static constexpr const char* kNoDecorationIcon = "ui/decorate/no.png";
    static constexpr const char* kSprinkleSheet = "Hotchocolate/PNG/chocolate_6/sprinkle/Plist.plist";

    // Back to the defaults (what a new start of the app has).
    static void reset();
};
