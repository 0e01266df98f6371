#include "hotchocolate/RainbowPictures.h"

#include "common/records/HotchocolateFoodData.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace {

// Where the drink stands in the decoration's glass, from its lower left corner (as in the eat
// step's glass: from x 12 to 330, its surface at y 342).
const eng::Vec2 kDrinkInCup{12, 12};

const std::string& nameOf(int colour) {
    return HotchocolateFoodData::rainbowNames.at(static_cast<std::size_t>(colour));
}

// A picture placed with its lower left corner at `at`; nothing for a missing one.
eng::Sprite* layer(eng::Sprite* sprite, eng::Vec2 at = {}) {
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    return sprite;
}

// The layers drawn over each other, the first at the bottom, into a new picture the size of the
// first; nothing when a layer is missing.
eng::Texture* compose(const std::vector<eng::Sprite*>& layers) {
    if (layers.empty() || std::find(layers.begin(), layers.end(), nullptr) != layers.end()) return nullptr;
    const eng::Size size = layers.front()->getContentSize();
    eng::RenderTexture* canvas =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) return nullptr;
    canvas->begin();
    for (eng::Sprite* sprite : layers)
        canvas->drawNode(sprite);
    canvas->end();
    eng::Image* picture = canvas->newImage(true);
    return picture ? eng::Texture::createWithImage(picture) : nullptr;
}

// `base` (when given), then one picture of `pathOf(k, colour k)` for each colour of the cup.
template <class PathOf> eng::Texture* inCupColours(const std::string& base, PathOf pathOf) {
    const std::vector<int> colours = RainbowPictures::colours();
    std::vector<std::string> paths;
    if (!base.empty()) paths.push_back(base);
    for (int k = 0; k < RainbowPictures::kLayers; ++k)
        paths.push_back(pathOf(k, colours[k]));
    eng::TextureCache::getInstance()->preload(paths); // decoded side by side
    std::vector<eng::Sprite*> layers;
    for (const std::string& path : paths)
        layers.push_back(layer(eng::Sprite::create(path)));
    return compose(layers);
}

} // namespace

std::vector<int> RainbowPictures::colours() {
    std::vector<int> colours = HotchocolateFoodData::getCupCreamIndexs();
    if (colours.empty()) colours = HotchocolateFoodData::getRainbowFlavorIndexs();
    if (colours.empty()) colours = {1, 2, 3};
    colours.resize(kLayers, colours.back());
    return colours;
}

std::string RainbowPictures::tierPath(int tier, int colour) {
    return "Hotchocolate/PNG/chocolate_6/cream/tier" + std::to_string(tier) + "_" + nameOf(colour) + ".png";
}

std::string RainbowPictures::bandPath(int band, int colour) {
    return "Hotchocolate/EatLayer/band" + std::to_string(band) + "_" + nameOf(colour) + ".png";
}

std::string RainbowPictures::streakPath(int picture, int layer, int colour) {
    return "Hotchocolate/PNG/chocolate_5/cup_cream" + std::to_string(picture) + "_" + std::to_string(layer) +
           "_" + nameOf(colour) + ".png";
}

std::string RainbowPictures::drinkPath() {
    return "Hotchocolate/EatLayer/cup_hotchocolate.png";
}

std::string RainbowPictures::stirringPath(int picture) {
    return "Hotchocolate/PNG/chocolate_5/cup_cream" + std::to_string(picture) + ".png";
}

eng::Texture* RainbowPictures::cream() {
    return inCupColours("", [](int tier, int colour) { return tierPath(tier, colour); });
}

eng::Texture* RainbowPictures::drink() {
    return inCupColours(drinkPath(), [](int band, int colour) { return bandPath(band, colour); });
}

eng::Texture* RainbowPictures::cup() {
    eng::TextureCache::getInstance()->preload({kCupBack, kCupFront});
    eng::Texture* drunk = drink();
    if (!drunk) return nullptr;
    return compose({layer(eng::Sprite::create(kCupBack)),
                    layer(eng::Sprite::createWithTexture(drunk), kDrinkInCup),
                    layer(eng::Sprite::create(kCupFront))});
}

eng::Texture* RainbowPictures::stirring(int picture) {
    return inCupColours(stirringPath(picture),
                        [picture](int layer, int colour) { return streakPath(picture, layer, colour); });
}
