// The cream on the finished hot chocolate: a swirl of three tiers, each in one of the colours
// chosen in the flavour step (bottom tier the first colour), drawn into one picture so that
// the cup's clipping outline and the hand-over picture take it as a whole.
#pragma once

#include <string>

namespace eng {
class Texture;
}

class RainbowCream {
public:
    static constexpr int kTiers = 3;
    // The picture of a tier (0 bottom, 2 the tip) in a colour (0..4).
    static std::string tierPath(int tier, int colour);
    // A new picture of the swirl in the chosen colours, the size of one tier's picture; nothing
    // when a tier's picture is missing. A chosen list shorter than three repeats its last colour.
    static eng::Texture* make();
};
