/*
 * Makes the strip's bottles on request, one per picture path, each carrying the drop limit as it
 * stands at that moment, so setLimit has to come before getItem. An index without a path gives
 * null.
 */
#include "hotchocolate/CupAdapter.h"

#include "common/components/ZoPolygon.h"
#include "common/decoration/MoveSprite.h"

CupAdapter* CupAdapter::create(const std::vector<std::string>& paths) {
    auto* adapter = new CupAdapter();
    adapter->initWithPaths(paths);
    adapter->autorelease();
    return adapter;
}

Mip::EventSprite* CupAdapter::getItem(int index) {
    const std::string* path = pathAt(index);
    Mip::MoveSprite* item = path ? Mip::MoveSprite::create(*path) : nullptr;
    if (!item) return nullptr;
    item->setMoveType(Mip::MOVE_SPRITE_BACK);
    item->setRect(ZoRect::create(_limit));
    item->setTargetAnPoint(kBottleSpout);
    item->setName(*path);
    auto* spout = eng::Node::create();
    spout->setName("spout");
    const eng::Size size = item->getContentSize();
    // In the item's own coordinates: a 200 by 300 picture puts the spout at (100, 270).
    spout->setPosition({size.width * kBottleSpout.x, size.height * kBottleSpout.y});
    item->addChild(spout);
    return item;
}
