/*
 * Records drawing calls into one flat vector, where a command that holds others is followed by
 * them and its `end` skips past them. Walks over the list step from `i` to `_commands[i].end`, so
 * they stay at one level and a holder speaks for what it holds. A frame runs begin(), the drawing
 * calls, then end(), because popClip() is what completes a clip's range, bounds and key. Positions
 * are kept as indexes, since nested drawings append and may move the storage.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Keys: every field that decides a command's pixels, its bits mixed in one after the other.
class KeyMaker {
public:
    explicit KeyMaker(DrawList::Kind kind) { mix(std::uint64_t(kind) + 1); }
    KeyMaker& mix(std::uint64_t v) {
        // A multiply-xorshift step (as in splitmix64): every input bit reaches every output bit.
        _h = (_h ^ v) * 0x9e3779b97f4a7c15ull;
        _h ^= _h >> 29;
        return *this;
    }
    // Takes the bits, not the value: 0.0 and -0.0 are equal as floats but give different keys.
    KeyMaker& mix(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return mix(std::uint64_t(bits));
    }
    KeyMaker& mix(const Rect& r) {
        return mix(r.origin.x).mix(r.origin.y).mix(r.size.width).mix(r.size.height);
    }
    // The transform is the node's own, without the list's base, so keys compare between lists
    // begun with the same base.
    KeyMaker& mix(const DrawState& s) {
        const AffineTransform& t = s.transform;
        mix(t.a).mix(t.b).mix(t.c).mix(t.d).mix(t.tx).mix(t.ty).mix(s.opacity);
        return mix(std::uint64_t(s.color.r) | std::uint64_t(s.color.g) << 8 | std::uint64_t(s.color.b) << 16);
    }
    std::uint64_t get() const { return _h; }

private:
    std::uint64_t _h = 0x243f6a8885a308d3ull;
};

// Rounds away from the middle, so a partly covered pixel counts: edges 1.2 and 3.5 become 1 and 4.
// Edges are clamped since converting a float beyond int's range is undefined.
PixelBox outward(const Rect& r) {
    auto bound = [](float v) { return int(std::clamp(v, -1e8f, 1e8f)); };
    return {bound(std::floor(r.getMinX())), bound(std::floor(r.getMinY())), bound(std::ceil(r.getMaxX())),
            bound(std::ceil(r.getMaxY()))};
}

} // namespace

PixelBox deviceBounds(const AffineTransform& toDevice, const Rect& rect, float margin) {
    const Rect d = toDevice.applyRect(rect);
    // A non-finite rectangle gives the default box, the value boundsOf() starts from, and keeps
    // NaN out of outward().
    if (!std::isfinite(d.origin.x) || !std::isfinite(d.origin.y) || !std::isfinite(d.size.width) ||
        !std::isfinite(d.size.height))
        return {};
    return outward(
        {d.getMinX() - margin, d.getMinY() - margin, d.size.width + 2 * margin, d.size.height + 2 * margin});
}

PixelBox pictureBounds(const AffineTransform& m, const TextureDraw& d) {
    // Device pixels per picture pixel, on the larger axis. A 16 by 16 picture drawn 64 by 64 at
    // scale 2 gives 2 * 64 / 16 = 8, so the margin below is 1 + 4 = 5 pixels.
    const float scale = std::max(std::hypot(m.a, m.b) * d.destRect.size.width / d.srcRect.size.width,
                                 std::hypot(m.c, m.d) * d.destRect.size.height / d.srcRect.size.height);
    return deviceBounds(m, d.destRect, 1 + 0.5f * (std::isfinite(scale) ? scale : 0));
}

void DrawList::begin(const AffineTransform& base, float pixelScale, const PixelBox& frame) {
    _commands.clear();
    _corners.clear();
    _textures.clear();
    _clips.clear();
    _base = base;
    _pixelScale = pixelScale;
    _frame = frame;
}

void DrawList::end() {
    // A clip still open has an `end` just past itself, so walks would take its stencil and content
    // for its neighbours.
    while (!_clips.empty())
        popClip();
}

void DrawList::releaseTextures() {
    _textures.clear();
    // The bare pointers go with the references that kept them good. replay() skips a picture
    // without one, while keys and bounds stay for comparing.
    for (Command& c : _commands)
        c.texture = nullptr;
}

// The reference holds only until the next command is appended, so callers that record nested
// drawings index by position again afterwards.
DrawList::Command& DrawList::open(Kind kind) {
    Command& c = _commands.emplace_back();
    c.kind = kind;
    c.end = std::uint32_t(_commands.size());
    return c;
}

bool DrawList::isVisible(const Rect& nodeRect, const AffineTransform& transform) const {
    return deviceBounds(_base * transform, nodeRect, 1).intersects(_frame);
}

void DrawList::fillRect(const Rect& nodeRect, const DrawState& state) {
    if (state.opacity <= 0) return;
    const PixelBox bounds = deviceBounds(_base * state.transform, nodeRect, 1);
    if (!bounds.intersects(_frame)) return;
    Command& c = open(Kind::Fill);
    c.draw.destRect = nodeRect;
    c.state = state;
    c.bounds = bounds;
    c.key = KeyMaker(Kind::Fill).mix(nodeRect).mix(state).get();
}

void DrawList::drawTexture(const Texture& texture, const TextureDraw& d, const DrawState& state) {
    if (state.opacity <= 0 || d.srcRect.size.width <= 0 || d.srcRect.size.height <= 0) return;
    PixelBox bounds = pictureBounds(_base * state.transform, d);
    if (!bounds.intersects(_frame)) return;
    // Replacing what is there, a turned picture is painted over all the renderer's clip, transparent
    // outside itself.
    if (d.blend == BlendFunc::DISABLE) bounds = _frame;
    Command& c = open(Kind::Picture);
    c.texture = &texture;
    c.draw = d;
    c.state = state;
    c.bounds = bounds;
    KeyMaker key(Kind::Picture);
    // Id and version stand for the texture's content: a new version under the same id gives a new
    // key.
    key.mix(texture.getId()).mix(texture.getVersion()).mix(d.srcRect).mix(d.destRect).mix(state);
    key.mix(std::uint64_t(d.blend.src) << 32 | d.blend.dst);
    c.key = key.mix(std::uint64_t(d.flipX) | std::uint64_t(d.flipY) << 1 | std::uint64_t(d.clampEdges) << 2)
                .get();
    _textures.emplace_back(const_cast<Texture*>(&texture));
}

void DrawList::pushClip(const Drawing& stencil, float alphaThreshold, bool inverted, const Drawing&) {
    // The content is what is drawn until popClip().
    const auto at = std::uint32_t(_commands.size());
    Command& c = open(Kind::Clip);
    c.inverted = inverted;
    c.value = alphaThreshold;
    // The stencil records into this same list, right after the clip, and may move the vector. With
    // no stencil the range stays empty.
    if (stencil) stencil(*this);
    _commands[at].split = std::uint32_t(_commands.size());
    _clips.push_back(at);
}

void DrawList::popClip() {
    if (_clips.empty()) return;
    const std::uint32_t at = _clips.back();
    _clips.pop_back();
    Command& c = _commands[at];
    // Set before the bounds and keys, which read it. A clip at 4 with two plain stencil commands
    // and three of content has split 7 and end 10: stencil 5 and 6, content 7 to 9.
    c.end = std::uint32_t(_commands.size());
    c.stencil = boundsOf(at + 1, c.split);
    c.content = boundsOf(c.split, c.end);
    // Inverted, the content shows wherever the stencil leaves it; else only where the stencil draws.
    c.bounds = c.inverted ? c.content : c.content.intersect(c.stencil);
    c.key = KeyMaker(Kind::Clip)
                .mix(std::uint64_t(c.inverted))
                .mix(c.value)
                .mix(keyOf(at + 1, c.split))
                .mix(keyOf(c.split, c.end))
                .get();
}

void DrawList::drawPageTurn(const Drawing& page, const Drawing& beneath, float fold) {
    // A page lying flat or turned away altogether draws as what shows.
    if (fold <= 0) return page(*this);
    if (fold >= 1) return beneath(*this);
    const auto at = std::uint32_t(_commands.size());
    open(Kind::PageTurn).value = fold;
    page(*this);
    _commands[at].split = std::uint32_t(_commands.size());
    beneath(*this);
    Command& c = _commands[at];
    c.end = std::uint32_t(_commands.size());
    c.bounds = _frame;
    c.key = KeyMaker(Kind::PageTurn).mix(fold).mix(keyOf(at + 1, c.split)).mix(keyOf(c.split, c.end)).get();
}

void DrawList::drawDeformed(const Drawing& content, const Rect& worldRect, int cols, int rows,
                            const Vec2* vertices) {
    if (cols <= 0 || rows <= 0 || !vertices) return;
    const auto at = std::uint32_t(_commands.size());
    Command& opened = open(Kind::Deformed);
    opened.cols = cols, opened.rows = rows;
    opened.draw.destRect = worldRect;
    // An index, as a deformed drawing inside the content adds its own corners to the same vector.
    opened.corners = std::uint32_t(_corners.size());
    const std::size_t count = std::size_t(cols + 1) * std::size_t(rows + 1);
    _corners.insert(_corners.end(), vertices, vertices + count);
    content(*this);
    Command& c = _commands[at];
    c.end = std::uint32_t(_commands.size());
    // The grid may carry the content anywhere its corners go.
    KeyMaker key(Kind::Deformed);
    key.mix(worldRect).mix(std::uint64_t(cols) << 32 | std::uint32_t(rows)).mix(keyOf(at + 1, c.end));
    PixelBox bounds = boundsOf(at + 1, c.end);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 p = vertices[i];
        key.mix(p.x).mix(p.y);
        // Corners are world points, so the base alone maps them; one at device (10, 10) adds 8 to
        // 12 on both axes.
        bounds = bounds.unite(deviceBounds(_base, {p, Size{}}, 2));
    }
    c.bounds = bounds;
    c.key = key.get();
}

PixelBox DrawList::boundsOf(std::uint32_t first, std::uint32_t last) const {
    PixelBox box;
    for (std::uint32_t i = first; i < last; i = _commands[i].end)
        box = box.unite(_commands[i].bounds);
    return box;
}

std::uint64_t DrawList::keyOf(std::uint32_t first, std::uint32_t last) const {
    KeyMaker key(Kind::Fill);
    for (std::uint32_t i = first; i < last; i = _commands[i].end)
        key.mix(_commands[i].key);
    return key.get();
}

Drawing DrawList::drawing(std::uint32_t first, std::uint32_t last) const {
    // Holds this list and two indexes, no commands, so it must run before the list is begun anew
    // or destroyed.
    return [this, first, last](Renderer& r) { replay(r, first, last); };
}

void DrawList::replay(Renderer& r, std::uint32_t first, std::uint32_t last, const PixelBox* within) const {
    for (std::uint32_t i = first; i < last; i = _commands[i].end) {
        const Command& c = _commands[i];
        if (within && !c.bounds.intersects(*within)) continue;
        switch (c.kind) {
        case Kind::Fill:
            r.fillRect(c.draw.destRect, c.state);
            break;
        case Kind::Picture:
            if (c.texture) r.drawTexture(*c.texture, c.draw, c.state);
            break;
        case Kind::Clip:
            // The content is also replayed here, between push and pop, and only there does
            // `within` apply; the stencil is drawn whole.
            r.pushClip(drawing(i + 1, c.split), c.value, c.inverted, drawing(c.split, c.end));
            replay(r, c.split, c.end, within);
            r.popClip();
            break;
        case Kind::PageTurn:
            // The nested drawings run without `within`, as a fold or a grid can bring content into
            // the box from elsewhere.
            r.drawPageTurn(drawing(i + 1, c.split), drawing(c.split, c.end), c.value);
            break;
        case Kind::Deformed:
            r.drawDeformed(drawing(i + 1, c.end), c.draw.destRect, c.cols, c.rows, &_corners[c.corners]);
            break;
        }
    }
}

} // namespace eng
