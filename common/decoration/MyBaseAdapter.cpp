/*
 * Keeps its own copy of the picture paths and makes a fresh item on each request, with getItem()
 * leaving the range check to pathAt().
 */
#include "common/decoration/MyBaseAdapter.h"

#include "common/decoration/EventSprite.h"

namespace Mip {

MyBaseAdapter* MyBaseAdapter::create(const std::vector<std::string>& paths) {
    auto* adapter = new MyBaseAdapter();
    adapter->initWithPaths(paths);
    adapter->autorelease();
    return adapter;
}

bool MyBaseAdapter::initWithPaths(const std::vector<std::string>& paths) {
    _filePaths = paths;
    return true;
}

const std::string* MyBaseAdapter::pathAt(int index) const {
    // With three paths, 0 to 2 pass, while -1 and 3 give null.
    if (index < 0 || index >= getCount()) return nullptr;
    return &_filePaths[static_cast<std::size_t>(index)];
}

EventSprite* MyBaseAdapter::getItem(int index) {
    const std::string* path = pathAt(index);
    return path ? EventSprite::create(*path) : nullptr;
}

} // namespace Mip
