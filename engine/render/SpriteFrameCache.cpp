/*
 * Turns JSON sheet descriptions into frames that are looked up by name. The file loaders settle
 * which picture goes with a sheet, then hand the text and texture to parse(), which checks the
 * whole sheet before it stores anything. _frames holds the frames themselves, while _framesOfSheet
 * records which names each file brought, so a sheet can be recognised as loaded or dropped as a
 * whole. Dropping single frames leaves that record alone, and the loaded check compares the two.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourcePath.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace eng {

namespace {
std::unique_ptr<SpriteFrameCache> g_frames;

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a path with no slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "v1.2/menu" becomes "v1.2/menu.png"
    // rather than being cut inside the folder name.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}
} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The constructor is private, which rules out std::make_unique here.
    if (!g_frames) g_frames.reset(new SpriteFrameCache());
    return g_frames.get();
}

void SpriteFrameCache::destroyInstance() {
    // The next getInstance() starts an empty cache, so pointers from the old instance must not be
    // kept across this call.
    g_frames.reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string{});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    if (_failed.find(plist)) return false;
    auto& fu = FileUtils::getInstance();
    auto content = fu.getStringFromFile(plist);
    if (!content) {
        // A missing file is not put in _failed, so a later call looks for it again.
        logError("sprite sheet \"" + plist + "\": file not found");
        return false;
    }
    // From here on the sheet is there: whatever fails is remembered, and logged this once.
    auto refuse = [&](const std::string& why) {
        logError("sprite sheet \"" + plist + "\": " + why);
        _failed.remember(plist, why);
        return false;
    };
    std::string picture = textureFile;
    if (picture.empty()) {
        // The picture named inside, relative to the sheet's folder, else the sheet's name with ".png".
        try {
            const auto doc = nlohmann::json::parse(*content);
            if (doc.is_object() && doc.contains("texture") && doc["texture"].is_string()) {
                // A path read from a resource stays inside the resource folders.
                const std::string texture = doc["texture"].get<std::string>();
                if (const std::string problem = resourcePathProblem(texture); !problem.empty())
                    return refuse("texture \"" + texture + "\": " + problem);
                // "ui/menu.plist" naming "menu.png" gives "ui/menu.png".
                picture = folderOf(plist) + texture;
            }
        } catch (const nlohmann::json::exception&) {
            // reported by parse() below
        }
        // Also reached when the JSON did not parse, since picture is then still empty.
        if (picture.empty()) picture = withExtension(plist, ".png");
    }
    Texture* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) return refuse("its picture \"" + picture + "\" cannot be loaded");
    // The path serves twice: as the name in error lines and as the key under which the frame names
    // are recorded.
    if (!parse(*content, texture, plist, plist)) {
        _failed.remember(plist, "bad description"); // parse() said why
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    // When the sheet's frames are all present the given texture is not looked at, so passing
    // another one does not replace the picture.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    auto content = FileUtils::getInstance().getStringFromFile(plist);
    if (!content) {
        logError("sprite sheet \"" + plist + "\": file not found");
        return false;
    }
    return parse(*content, texture, plist, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& content, Texture* texture,
                                                      const std::string& name) {
    // With no sheet key the frames are stored but listed under no sheet, so
    // removeSpriteFramesFromFile() cannot drop them as a group.
    return parse(content, texture, name, std::string{});
}

bool SpriteFrameCache::parse(const std::string& content, Texture* texture, const std::string& name,
                             const std::string& sheetKey) {
    if (!texture) {
        logError("sprite sheet \"" + name + "\": no picture");
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(content);
    } catch (const nlohmann::json::exception& e) {
        logError("sprite sheet \"" + name + "\": not valid JSON: " + e.what());
        return false;
    }
    if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_object()) {
        logError("sprite sheet \"" + name + "\": no \"frames\" object");
        return false;
    }
    // Check every frame before adding any, so a bad sheet adds nothing.
    std::map<std::string, Rect> rects;
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    for (auto& item : doc["frames"].items()) {
        // Named, not a structured binding: clang before 16 cannot capture those in lambdas.
        const std::string& frameName = item.key();
        auto& f = item.value();
        auto num = [&](const char* key) -> float {
            // A missing or non-numeric value becomes -1, which the range check below refuses along
            // with real negatives.
            return f.is_object() && f.contains(key) && f[key].is_number() ? f[key].get<float>() : -1.0f;
        };
        const Rect r{num("x"), num("y"), num("w"), num("h")};
        // In a picture 256 wide, x 200 with w 64 ends at 264 and is refused, while w 56 ends
        // exactly at the edge and passes. Since empty rectangles are refused too,
        // createWithTexture() below gets a texture and a size it accepts.
        if (r.origin.x < 0 || r.origin.y < 0 || r.size.width <= 0 || r.size.height <= 0 ||
            r.getMaxX() > texW || r.getMaxY() > texH) {
            logError("sprite sheet \"" + name + "\": frame \"" + frameName +
                     "\" needs x, y, w, h inside the picture");
            return false;
        }
        rects[frameName] = r;
    }
    auto& names = _framesOfSheet[sheetKey];
    for (auto& [frameName, r] : rects) {
        // A name already in the cache is replaced, whichever sheet or caller added it; sprites
        // made from the old frame keep their picture.
        _frames[frameName] = SpriteFrame::createWithTexture(texture, r);
        names.insert(frameName);
    }
    // Only now, because names refers into this entry during the loop.
    if (sheetKey.empty()) _framesOfSheet.erase(sheetKey);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // A sheet some of whose frames were dropped since is loaded again in full.
    auto it = _framesOfSheet.find(plist);
    // std::all_of is true for an empty set, so a sheet with an empty "frames" object counts as
    // loaded.
    return it != _framesOfSheet.end() && std::all_of(it->second.begin(), it->second.end(),
                                                     [&](const std::string& n) { return _frames.count(n); });
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Null is turned away because removeUnusedSpriteFrames() dereferences every entry.
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The caller gets a plain pointer and must retain the frame to keep it beyond its removal from
    // the cache.
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet's list still has the name, so the sheet no longer counts as loaded and adding it
    // again brings the frame back.
    _frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 is the cache's own reference.
    std::erase_if(_frames, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfSheet.find(plist);
    if (it == _framesOfSheet.end()) return;
    for (auto& n : it->second)
        _frames.erase(n);
    _framesOfSheet.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // _failed is left as it is: this drops frames, not the memory of bad sheets.
    _frames.clear();
    _framesOfSheet.clear();
}

} // namespace eng
