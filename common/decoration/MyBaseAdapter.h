// The source of an item strip's items: a list of item picture paths, one plain item
// picture per path, and the callback the strip calls when an item is chosen.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Mip {

class EventSprite;
class MyScollView;

class MyBaseAdapter : public eng::Ref {
public:
    using ItemClick = std::function<void(EventSprite* item, int index, MyScollView* strip)>;

    static MyBaseAdapter* create(const std::vector<std::string>& paths);

    // A new item for the path at `index` (nothing past the end, or when its picture cannot be
    // loaded).
    virtual EventSprite* getItem(int index);
    virtual int getCount() const { return static_cast<int>(_filePaths.size()); }
    virtual void setItemClick(ItemClick callback) { _itemClick = std::move(callback); }
    virtual const ItemClick& getItemClick() const { return _itemClick; }
    // The strip showing these items (not owned).
    virtual void setMyScollView(MyScollView* strip) { _strip = strip; }
    MyScollView* getMyScollView() const { return _strip; }
    std::vector<std::string> getFilePath() const { return _filePaths; }

protected:
    MyBaseAdapter() = default;
    bool initWithPaths(const std::vector<std::string>& paths);
    // The path at `index`, or nothing past the end.
    const std::string* pathAt(int index) const;

    std::vector<std::string> _filePaths;
    ItemClick _itemClick;
    MyScollView* _strip = nullptr;
};

} // namespace Mip
