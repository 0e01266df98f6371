// Reads the silhouette of a rendered picture: for every pixel column, the heights (from the
// bottom, in pixels) of its highest and lowest clearly opaque pixels.
#pragma once

#include <vector>

namespace eng {
class RenderTexture;
}

class PicHelp {
public:
    // Alpha above which a pixel counts as opaque.
    static constexpr int kOpaqueAlpha = 150;

    // Fills `tops` and `bottoms` with one entry per column of the texture's picture: the height
    // of the highest opaque pixel and of the lowest, measured from the bottom edge of the picture;
    // 0 and 0 for a column without one. Both lists are emptied first.
    static void caluteImage(eng::RenderTexture* texture, std::vector<int>& tops, std::vector<int>& bottoms);
};
