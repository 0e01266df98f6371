/*
 * Draws one picture per tier, in the colours of the flavour step, over each other into a single
 * texture; any failure on the way gives null instead of a partial swirl, so callers have to check.
 */
#include "hotchocolate/RainbowCream.h"

#include "hotchocolate/HotchocolateFoodData.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <vector>

std::string RainbowCream::tierPath(int tier, int colour) {
    // A colour outside the list of names makes at() throw.
    const std::string& name = HotchocolateFoodData::rainbowNames.at(static_cast<std::size_t>(colour));
    return "Hotchocolate/PNG/chocolate_6/cream/tier" + std::to_string(tier) + "_" + name + ".png";
}

eng::Texture* RainbowCream::make() {
    const std::vector<int>& chosen = HotchocolateFoodData::getRainbowFlavorIndexs();
    // Also guards the size() - 1 below, which would wrap around on an empty list.
    if (chosen.empty()) return nullptr;
    std::vector<eng::Sprite*> tiers;
    for (int tier = 0; tier < kTiers; ++tier) {
        // Chosen colours 4 and 2 give the tiers 4, 2 and 2.
        const int colour = chosen[std::min<std::size_t>(tier, chosen.size() - 1)];
        eng::Sprite* sprite = eng::Sprite::create(tierPath(tier, colour));
        if (!sprite) return nullptr;
        tiers.push_back(sprite);
    }
    const eng::Size size = tiers.front()->getContentSize();
    eng::RenderTexture* canvas =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) return nullptr;
    canvas->begin();
    for (eng::Sprite* sprite : tiers) {
        // With a centred anchor only a quarter of each tier would fall on the canvas.
        sprite->setAnchorPoint({0, 0});
        canvas->drawNode(sprite);
    }
    canvas->end();
    eng::Image* picture = canvas->newImage(true);
    return picture ? eng::Texture::createWithImage(picture) : nullptr;
}
