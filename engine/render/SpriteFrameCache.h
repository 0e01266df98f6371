// Sprite frames by name, most of them read from sprite sheets: a picture plus a
// ".plist" description of the named rectangles in it (JSON; the format is in
// docs/sprite-sheets.md). A frame name missing from every loaded sheet gives nullptr.
#pragma once

#include "engine/base/FailedLoads.h"
#include "engine/base/Ref.h"

#include <map>
#include <set>
#include <string>

namespace eng {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet; its picture is the one the description names, or the file of the same
    // name ending in ".png". False (one error line) when either cannot be read. Loading a
    // sheet again does nothing while all its frames are still there, and otherwise adds them all
    // again; a sheet that is there but bad fails at once after its first try, with no further line.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Parses a description held in memory.
    bool addSpriteFramesWithFileContent(const std::string& content, Texture* texture,
                                        const std::string& nameForErrors = "<memory>");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames that nothing but the cache holds (a sprite keeps its picture, not the
    // frame; an animation holds its frames).
    void removeUnusedSpriteFrames();
    // Drops the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    bool parse(const std::string& content, Texture* texture, const std::string& name,
               const std::string& sheetKey);

    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::map<std::string, std::set<std::string>> _framesOfSheet; // sheet path -> frame names
    FailedLoads _failed;                                         // sheets that are there but bad
};

} // namespace eng
