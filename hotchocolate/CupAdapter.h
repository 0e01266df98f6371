// The item source of the rainbow-flavour strip: each colour bottle is a draggable item that
// flies back to the strip unless it is dropped with its nozzle over the bowl's area.
#pragma once

#include "common/decoration/MyBaseAdapter.h"

#include "engine/base/Math.h"

#include <string>
#include <vector>

class CupAdapter : public Mip::MyBaseAdapter {
public:
    // A bottle's nozzle tip (fractions of its size, a tenth below its top middle, where the drop
    // of colour leaves it): what the player brings over the bowl, each strip bottle's check point
    // and its child point "spout".
    static constexpr eng::Vec2 kBottleSpout{0.5f, 0.9f};

    static CupAdapter* create(const std::vector<std::string>& paths);

    // A bottle (a MoveSprite named after its picture) that only a drop with its nozzle inside the
    // limit keeps.
    Mip::EventSprite* getItem(int index) override;
    virtual const std::string& getCurrentcategory() const { return _currentCategory; }
    virtual void setCurrentcategory(const std::string& category) { _currentCategory = category; }
    // Where a bottle must be dropped, in world coordinates.
    virtual const eng::Rect& getLimit() const { return _limit; }
    virtual void setLimit(const eng::Rect& limit) { _limit = limit; }

protected:
    CupAdapter() = default;

    std::string _currentCategory;
    eng::Rect _limit;
};
