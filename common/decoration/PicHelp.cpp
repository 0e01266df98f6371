/*
 * Reads the texture into an image once, then walks every column from the top row down, noting its
 * first and last opaque rows.
 */
#include "common/decoration/PicHelp.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

void PicHelp::caluteImage(eng::RenderTexture* texture, std::vector<int>& tops, std::vector<int>& bottoms) {
    tops.clear();
    bottoms.clear();
    eng::Image* image = texture ? texture->newImage(true) : nullptr; // row 0 is the top row
    if (!image) return;
    const int width = image->getWidth(), height = image->getHeight();
    const unsigned char* rgba = image->getData();
    for (int x = 0; x < width; ++x) {
        int first = -1, last = -1;
        for (int row = 0; row < height; ++row) {
            if (rgba[(static_cast<std::size_t>(row) * width + x) * 4 + 3] <= kOpaqueAlpha) continue;
            if (first < 0) first = row;
            last = row;
        }
        // In a picture 10 high, opaque rows 2 to 6 give 8 and 4; the bottom row gives 1, so 0
        // means an empty column.
        tops.push_back(first < 0 ? 0 : height - first);
        bottoms.push_back(first < 0 ? 0 : height - last);
    }
}
