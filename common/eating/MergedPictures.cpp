/*
 * Draws sibling nodes into one texture and puts a single sprite in their place. mergeWhenMany()
 * decides when a layer has too many children and passes them to merge(), which measures their
 * joint bounds, draws them at screen resolution and then swaps them. The swap comes last, so a
 * failure on the way leaves the parent as it was.
 */
#include "common/eating/MergedPictures.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace MergedPictures {

bool mergeWhenMany(eng::Node* layer, std::size_t most) {
    if (!layer || layer->getChildrenCount() <= most) return false;
    // The child list is copied because merge() removes these children from the layer while walking
    // the list.
    return merge(std::vector<eng::Node*>(layer->getChildren()), 0) != nullptr;
}

eng::Sprite* merge(const std::vector<eng::Node*>& pieces, int zOrder) {
    if (pieces.empty()) return nullptr;
    eng::Node* parent = pieces.front()->getParent();
    if (!parent) return nullptr;
    eng::Rect bounds = pieces.front()->getBoundingBox();
    for (eng::Node* piece : pieces)
        bounds = bounds.unionWithRect(piece->getBoundingBox());
    // As many pixels per point as the screen shows, so the edges stay as sharp as drawn.
    const eng::View& view = eng::Director::getInstance()->getOpenGLView();
    const float scale = std::max({1.0f, view.getScaleX(), view.getScaleY()});
    // The picture's corner on the screen's pixel grid.
    const float left = std::floor(bounds.getMinX() * scale) / scale;
    const float bottom = std::floor(bounds.getMinY() * scale) / scale;
    // Sizes round up after the corner rounds down, so no edge is lost. At scale 2, bounds from
    // 10.3 to 20.6 start at 10 and need ceil(21.2) = 22 pixels.
    const int width = static_cast<int>(std::ceil((bounds.getMaxX() - left) * scale));
    const int height = static_cast<int>(std::ceil((bounds.getMaxY() - bottom) * scale));
    eng::RenderTexture* picture = eng::RenderTexture::create(std::max(width, 1), std::max(height, 1));
    if (!picture) return nullptr;
    picture->begin();
    eng::DrawState state;
    state.transform =
        eng::AffineTransform::scale(scale, scale) * eng::AffineTransform::translation(-left, -bottom);
    for (eng::Node* piece : pieces)
        piece->visit(picture->getRenderer(), state);
    picture->end();

    eng::Sprite* merged = eng::Sprite::createWithTexture(picture->getTexture());
    if (!merged) return nullptr;
    merged->setFlippedY(true); // a render target keeps its rows bottom-up
    merged->setAnchorPoint({0, 0});
    merged->setPosition({left, bottom});
    // Undoes the enlargement: 22 pixels at scale 2 cover 11 points again.
    merged->setScale(1 / scale);
    for (eng::Node* piece : pieces)
        piece->removeFromParent();
    parent->addChild(merged, zOrder);
    return merged;
}

} // namespace MergedPictures
