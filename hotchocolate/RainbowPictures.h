// The pictures of the hot chocolate that show the colours the player put into it: the cream on the
// finished cup (three tiers), the drink in the glass (three bands over the white hot chocolate), the
// decoration's glass holding that drink, and the cream step's stirring pictures (streaks of each
// cream). Each is drawn once from pictures laid over each other, one in each colour, so that
// clipping outlines, fades and the hand-over picture take it as a whole. Their colours are the
// creams in the cup (the food records), bottom first.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Texture;
}

class RainbowPictures {
public:
    // Every picture shows three colours, bottom (or first) to top.
    static constexpr int kLayers = 3;
    static constexpr int kStirringPictures = 3;

    // The three colours the drink shows, bottom first: the creams in the cup, a shorter record
    // repeating its last colour (and the chosen colours before the cream step has put any).
    static std::vector<int> colours();

    // The picture of one layer in a colour (0..4): a tier of the cream (0 bottom, 2 the tip), a band
    // of the drink (0 the lowest), one cream's streaks in a stirring picture.
    static std::string tierPath(int tier, int colour);
    static std::string bandPath(int band, int colour);
    static std::string streakPath(int picture, int layer, int colour);

    // New pictures in the colours of the cup; nothing when one of their pictures is missing.
    // The cream on the cup, the size of one tier's picture.
    static eng::Texture* cream();
    // The drink in the glass of the eat step ("cup_hotchocolate"): the white hot chocolate with a
    // band of each cream stirred into its top.
    static eng::Texture* drink();
    // The decoration's glass: its back, the drink, its front.
    static eng::Texture* cup();
    // Stirring picture `picture` (0..2) of the cream step: the picture of that name with the streaks
    // of each cream.
    static eng::Texture* stirring(int picture);

    // The plain pictures the coloured layers go over (and the decoration glass's front).
    static std::string drinkPath();
    static std::string stirringPath(int picture);
    static constexpr const char* kCupBack = "Hotchocolate/DecorationLayer/cup.png";
    static constexpr const char* kCupFront = "Hotchocolate/DecorationLayer/cup_front.png";
};
