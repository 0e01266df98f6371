// Where a frame's pixels differ from the last one's: a few device boxes that hold every pixel
// that may have changed. Two frames' drawings (DrawList) are compared command by command, in
// order: what one draws and the other does not draw the same, at the same place among the
// commands both draw, may change the pixels it covers, in either frame; everything else gives
// the same pixels. A clip whose stencil or content changed is compared within, so only the
// changed part of what it shows is redrawn.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/PixelBox.h"

#include <cstddef>
#include <vector>

namespace eng {

class Damage {
public:
    // Boxes kept at most: each more is one more pass over the frame's commands, and boxes near
    // one another are better drawn as one.
    static constexpr std::size_t kMaxBoxes = 8;

    void clear() { _boxes.clear(); }
    // Adds a box: one that meets a kept box (or lies close enough that drawing both as one
    // costs little more) is merged with it, and past kMaxBoxes the two that merge at the least
    // cost are. The boxes kept never overlap.
    void add(const PixelBox& box);
    const std::vector<PixelBox>& boxes() const { return _boxes; }
    bool empty() const { return _boxes.empty(); }
    PixelBox bounds() const;
    std::int64_t area() const;

    // Adds where `now` differs from `before`, both recorded over `frame` with the same transform.
    void compare(const DrawList& before, const DrawList& now, const PixelBox& frame) {
        compare(before, 0, std::uint32_t(before.commands().size()), now, 0,
                std::uint32_t(now.commands().size()), frame);
    }
    // The same for the commands [beforeFirst, beforeLast) of one and [nowFirst, nowLast) of the other.
    void compare(const DrawList& before, std::uint32_t beforeFirst, std::uint32_t beforeLast,
                 const DrawList& now, std::uint32_t nowFirst, std::uint32_t nowLast, const PixelBox& frame);

private:
    std::vector<PixelBox> _boxes;
};

} // namespace eng
