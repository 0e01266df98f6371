#include "common/frame/HandOverPicture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include <vector>

using namespace eng;

namespace HandOverPicture {

std::string path() {
    return FileUtils::getInstance().getWritablePath() + kName;
}

bool save(Node* node, Size size, Vec2 at) {
    TextureCache::getInstance()->removeTextureForKey(path());
    if (!node) return false;
    RenderTexture* picture = RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), RenderTexture::PixelFormat::RGBA8888,
        RenderTexture::DepthStencilFormat::Depth24Stencil8);
    if (!picture) return false;
    const Vec2 position = node->getPosition();
    const Vec2 anchor = node->getAnchorPoint();
    node->setPosition(at);
    node->setAnchorPoint({0, 0});
    picture->drawNode(node);
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    // Written to a new file that then replaces the old one, so a reader never sees half a picture;
    // quickly, as every step that hands the food on writes it, and not synced to the disk: only
    // the steps after this one, in this run, read it.
    RefPtr<Image> drawn = picture->newImage(true);
    if (!drawn) return false;
    const std::vector<unsigned char> png = drawn->encodePNG(true, Image::PngEffort::Quick);
    if (png.empty()) {
        logError("the hand-over picture cannot be encoded");
        return false;
    }
    return FileUtils::getInstance().writeDataToFile(png.data(), png.size(), path(),
                                                    FileUtils::Durability::WhileRunning);
}

bool save(Node* node) {
    const Size size = node ? node->getContentSize() : Size{};
    return save(node, {size.width + 2 * kMargin, size.height + 2 * kMargin}, {kMargin, kMargin});
}

Sprite* load() {
    // A probe, not a lookup: before any step has saved it the picture is simply not there.
    if (!FileUtils::getInstance().isFileExist(path())) return nullptr;
    return Sprite::create(path());
}

} // namespace HandOverPicture
