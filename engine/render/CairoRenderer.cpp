/*
 * Draws scenes into image surfaces, mostly as pixel blits put in a queue, with cairo itself for
 * what the blitters don't take. render() records the scene as a list, compares it with the list
 * drawn last and replays it only inside the boxes that differ. begin() and end() bracket drawing
 * on a target and set the transform, box and clips that the draw calls share. Since cairo writes
 * at once and the queue later, the queue is flushed before cairo draws. The clear of a box is put
 * off until the first drawing shows whether it is needed.
 */
#include "engine/render/CairoRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/View.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSurface.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PictureSampler.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Texture.h"

#include <cairo.h>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// cairo takes the members as xx, yx, xy, yy, x0, y0, so b is the share of x that goes into y, and
// c that of y into x.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// The tolerance is absolute: an off-axis term of 0.001 moves the far end of a 1000-unit edge by
// one pixel, and that still counts as upright.
bool near(float a, float b, float eps = 1e-3f) {
    return std::fabs(a - b) <= eps;
}

// How a blend pair is drawn: one cairo operator, or the two passes of (771, 771).
struct BlendPlan {
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    // When set, drawTexture() leaves op aside and composites twice, DEST_OUT first and ADD second.
    bool inverseAlphaPair = false;
};

// ONE and SRC_ALPHA as source come out alike, since cairo's pixels are already multiplied by their
// alpha. A pair with no match falls back to OVER.
BlendPlan planFor(const BlendFunc& b) {
    using B = BlendFunc;
    if ((b.src == B::ONE || b.src == B::SRC_ALPHA) && b.dst == B::ONE_MINUS_SRC_ALPHA) return {};
    if ((b.src == B::ONE || b.src == B::SRC_ALPHA) && b.dst == B::ONE) return {CAIRO_OPERATOR_ADD};
    if (b.src == B::ONE_MINUS_SRC_ALPHA && b.dst == B::ONE_MINUS_SRC_ALPHA)
        return {CAIRO_OPERATOR_OVER, true};
    if (b.src == B::ONE && b.dst == B::ZERO) return {CAIRO_OPERATOR_SOURCE};
    if (b.src == B::ZERO && b.dst == B::ONE_MINUS_SRC_ALPHA) return {CAIRO_OPERATOR_DEST_OUT};
    if (b.src == B::DST_COLOR && (b.dst == B::ONE_MINUS_SRC_ALPHA || b.dst == B::ZERO))
        return {CAIRO_OPERATOR_MULTIPLY};
    // Source plus destination times (1 - source) is just what SCREEN computes: 0.5 on 0.5 gives
    // 0.75.
    if (b.src == B::ONE && b.dst == B::ONE_MINUS_SRC_COLOR) return {CAIRO_OPERATOR_SCREEN};
    // One flag serves every pair, so only the first unmatched one is logged and later ones, even
    // different ones, are drawn silently.
    static bool warned = false;
    if (!warned) {
        warned = true;
        logWarning("blend function (" + std::to_string(b.src) + ", " + std::to_string(b.dst) +
                   ") is drawn as normal blending");
    }
    return {};
}

// The path of a node-space rectangle under `m`, in device pixels.
void quadPath(cairo_t* cr, const AffineTransform& m, const Rect& r) {
    // The corners are transformed one by one, in order round the edge, so a turned or skewed
    // rectangle keeps its shape. They are device pixels already, so the caller sets cairo's matrix
    // to identity first.
    const Vec2 q[4] = {m.apply(r.origin), m.apply({r.getMaxX(), r.getMinY()}),
                       m.apply({r.getMaxX(), r.getMaxY()}), m.apply({r.getMinX(), r.getMaxY()})};
    cairo_move_to(cr, q[0].x, q[0].y);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, q[i].x, q[i].y);
    cairo_close_path(cr);
}

// Halves go up on both sides of zero: 2.5 gives 3 and -1.5 gives -1. A shift by whole pixels
// therefore never changes which way an edge rounds.
int roundi(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

} // namespace

CairoRenderer::CairoRenderer() = default;

// A drawing still open is ended here, so that its queued blits land while the context still holds
// the target.
CairoRenderer::~CairoRenderer() {
    if (_cr) end();
}

// Centres the scaled design area in the frame and turns y from upward to downward. With a frame of
// 1000x600, a design of 400x300 and scale 2, offX is 100 and offY is 0, so design (0, 0) lands at
// (100, 600) and (400, 300) at (900, 0).
AffineTransform CairoRenderer::viewTransform(const View& v) {
    const Size frame = v.getFrameSize(), design = v.getDesignResolutionSize();
    const float sx = v.getScaleX(), sy = v.getScaleY();
    const float offX = (frame.width - design.width * sx) * 0.5f;
    const float offY = (frame.height - design.height * sy) * 0.5f;
    return {sx, 0, 0, -sy, offX, frame.height - offY};
}

// True means that the surface still holds the last frame's pixels; false that it was made anew, so
// render() can't build on it.
bool CairoRenderer::ensureOwnSurface(int w, int h) {
    if (_own && cairo_image_surface_get_width(_own.get()) == w &&
        cairo_image_surface_get_height(_own.get()) == h)
        return true;
    _own.reset(); // given back before its successor is made
    _own = createImageSurface(CAIRO_FORMAT_ARGB32, w, h);
    return false;
}

// Marks the surface as used, which is what keeps end() from dropping it. The pointer returned
// stays owned by `kept`; on failure it is null and `kept` is left empty and invalid.
cairo_surface_t* CairoRenderer::keptOfSize(Kept& kept, int w, int h) {
    kept.used = true;
    CairoSurface& s = kept.surface;
    if (s && (cairo_image_surface_get_width(s.get()) != w || cairo_image_surface_get_height(s.get()) != h))
        s.reset();
    if (!s) s = createImageSurface(CAIRO_FORMAT_ARGB32, w, h), kept.valid = false;
    // cairo reports a failed creation through the surface's status, so the pointer alone wouldn't
    // show it.
    if (cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS) return s.get();
    s.reset();
    kept.valid = false;
    return nullptr;
}

// The cap applies to the larger of the two scales and shrinks both sides alike. A 3000x2000 frame
// at scale 3 with a cap of 2 gets k = 2/3, hence 2000x1333 pixels. A cap of 0 means none, and each
// side is at least one pixel.
Size CairoRenderer::framePixels(const View& view) const {
    const Size frame = view.getFrameSize();
    const float scale = std::max(view.getScaleX(), view.getScaleY());
    const float k = _maxPixelScale > 0 && scale > _maxPixelScale ? _maxPixelScale / scale : 1.0f;
    return {float(std::max(1, roundi(frame.width * k))), float(std::max(1, roundi(frame.height * k)))};
}

void CairoRenderer::render(const View& view, const Drawing& scene) {
    const Size px = framePixels(view);
    const int w = int(px.width), h = int(px.height);
    const bool kept = ensureOwnSurface(w, h);
    // Under a pixel-scale cap the whole frame shrinks by the same factors, so a window that
    // stretches the picture to the frame shows everything where it belongs.
    const float kx = float(w) / std::max(1.0f, view.getFrameSize().width);
    // The factors come from the rounded size rather than from the cap, so the picture reaches the
    // surface's edge: 1333 / 2000 is 0.6665, not 2/3. The max() keeps an empty frame from dividing
    // by zero.
    const float ky = float(h) / std::max(1.0f, view.getFrameSize().height);
    const AffineTransform base = AffineTransform{kx, 0, 0, ky, 0, 0} * viewTransform(view);
    const PixelBox frame{0, 0, w, h};
    _damage.clear();
    if (!_damageTracking) {
        // This frame isn't recorded, so _drawn no longer tells what the surface shows; the next
        // tracked frame has to be drawn whole.
        _drawnValid = false;
        begin(_own.get(), base);
        // Cleared lazily: a first picture that covers the frame opaquely makes the clear needless.
        _pendingClear = true, _clearBox = frame;
        scene(*this);
        end();
        _damage.add(frame);
        return;
    }
    _recording.begin(base, std::sqrt(std::fabs(base.determinant())), frame);
    scene(_recording);
    _recording.end();
    // Differences between two lists only tell what to redraw if the pixels of the older one are
    // still there and were drawn with the same transform and clear colour. Otherwise the whole
    // frame counts as damaged.
    const bool alike = kept && _drawnValid && base == _drawnBase && _clearColor == _drawnClear;
    if (alike)
        _damage.compare(_drawn, _recording, frame);
    else
        _damage.add(frame);
    begin(_own.get(), base);
    // Both preparations need the _base that begin() has just set, and compare with _drawn, so they
    // stand after begin() and before the swap below. They also have to follow it because an end()
    // would drop a kept surface not yet marked as used.
    preparePage(_recording, alike);
    prepareBelowVeil(_recording, alike);
    drawBoxes(_damage.boxes(), [&](const PixelBox& box) {
        if (_veil == 0) return _recording.replay(*this, &box);
        // What lies below the veil as it is kept, then the veil and what is over it.
        settleClear(true);
        cairo_surface_t* below = _below.surface.get();
        cairo_surface_flush(below);
        const int stride = cairo_image_surface_get_stride(below);
        const PixelTarget into{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(_own.get())),
                               cairo_image_surface_get_stride(_own.get()),
                               box.x0,
                               box.y0,
                               box.x1,
                               box.y1};
        // The whole kept picture is offered at the origin; the bounds in `into` cut the copy to
        // this box.
        _queue.copy(into, below, reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(below)),
                    stride, 0, 0, cairo_image_surface_get_width(below),
                    cairo_image_surface_get_height(below));
        _queue.writesTo(_own.get());
        // The veil is replayed together with what follows it, as the kept picture ends just before
        // it.
        _recording.replay(*this, _veil, std::uint32_t(_recording.commands().size()), &box);
    });
    end();
    // This frame's list becomes the one the next frame is compared with, and the older list is the
    // one recorded into next.
    std::swap(_drawn, _recording);
    _drawn.releaseTextures();
    _drawnValid = true, _drawnBase = base, _drawnClear = _clearColor;
}

void CairoRenderer::drawBoxes(const std::vector<PixelBox>& boxes,
                              const std::function<void(const PixelBox&)>& draw) {
    for (const PixelBox& box : boxes) {
        // Each box cleared lazily and drawn by every command that reaches it, cairo's drawing
        // clipped to it as our blitters are.
        _clearBox = box, _pendingClear = true;
        withBox(box, [&](Renderer&) {
            draw(box);
            // Settled before the box is left, because the next box overwrites _clearBox. This is
            // what clears a box that nothing covered.
            settleClear(false);
        });
    }
}

namespace {

// The page turn that is the whole of a frame's list at its top level (a transition's), if any.
const DrawList::Command* pageTurnOf(const DrawList& list) {
    // The turn must come first and its end must reach the end of the list: in a list of 10
    // commands an end of 10 qualifies, while 8 would leave two commands outside the turn.
    const auto& commands = list.commands();
    if (commands.empty() || commands[0].kind != DrawList::Kind::PageTurn ||
        commands[0].end != commands.size())
        return nullptr;
    return &commands[0];
}

} // namespace

// Makes the kept surface show the commands of `range`, first included and last not, with as little
// redrawing as it can: none if the key is the same, the differences if it shows `before`, a copy
// of the last frame plus differences if it is new, else everything. Returns null if there is no
// surface to draw on.
cairo_surface_t* CairoRenderer::keepUpToDate(Kept& kept, CairoRenderer& r, const DrawList& list, Range range,
                                             const Range* before, bool alike) {
    const PixelBox& frame = list.frame();
    // Asked before keptOfSize(), while kept.valid is tested again after it: a change of size
    // brings a fresh surface with nothing to build on.
    const bool had = kept.surface && kept.valid;
    cairo_surface_t* surface = keptOfSize(kept, frame.x1, frame.y1);
    if (!surface) return nullptr;
    const std::uint64_t key = list.keyOf(range.first, range.last);
    Damage redraw;
    if (had && kept.valid && key == kept.key) {
        // It shows as it did.
    } else if (had && kept.valid && before && _drawn.keyOf(before->first, before->last) == kept.key) {
        // The key test shows that the surface holds exactly the last frame's range. Were it older,
        // comparing with _drawn would miss the changes in between.
        redraw.compare(_drawn, before->first, before->last, list, range.first, range.last, frame);
    } else if (alike && !before) {
        // It starts being kept: it is the frame drawn last, but for what changed since.
        cairo_surface_flush(_own.get());
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const PixelTarget all{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                              stride,
                              0,
                              0,
                              frame.x1,
                              frame.y1};
        // One stride serves both surfaces, as they have the same width and pixel format.
        _queue.copy(all, _own.get(),
                    reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(_own.get())), stride,
                    0, 0, frame.x1, frame.y1);
        _queue.writesTo(surface);
        // The copy has to land before `r` draws the changed boxes over it.
        _queue.flush();
        // The copied frame shows everything in _drawn, also what lay above the range, so the whole
        // old list is compared. What doesn't belong to the range then counts as a difference and
        // is drawn away.
        redraw.compare(_drawn, 0, std::uint32_t(_drawn.commands().size()), list, range.first, range.last,
                       frame);
    } else {
        redraw.add(frame);
    }
    // The same clear colour and transform as the frame's own, so the kept pixels fall exactly
    // where a direct drawing would put them.
    r.setClearColor(_clearColor);
    r.begin(surface, _base);
    r.drawBoxes(redraw.boxes(), [&](const PixelBox& box) { list.replay(r, range.first, range.last, &box); });
    r.end();
    kept.key = key, kept.valid = true;
    return surface;
}

// The turn is command 0 and its page runs from 1 up to `split`: with a split of 6, commands 1 to
// 5. On success drawPageTurn() takes _page as it is instead of drawing the page again.
void CairoRenderer::preparePage(const DrawList& list, bool alike) {
    _pagePrepared = false;
    const DrawList::Command* turn = pageTurnOf(list);
    if (!turn) return;
    const DrawList::Command* turnBefore = alike ? pageTurnOf(_drawn) : nullptr;
    const Range before{1, turnBefore ? turnBefore->split : 0};
    _pagePrepared = keepUpToDate(_page, helper(1), list, {1, turn->split}, turnBefore ? &before : nullptr,
                                 alike) != nullptr;
}

namespace {

// The last translucent fill over the whole frame at a list's top level (0: none, nor one with
// nothing below it).
std::uint32_t veilOf(const DrawList& list) {
    std::uint32_t veil = 0;
    const auto& commands = list.commands();
    // Stepping to `end` passes over what is nested in a command. A later match replaces an earlier
    // one, so as much as possible lies below the veil.
    for (std::uint32_t i = 0; i < commands.size(); i = commands[i].end)
        if (commands[i].kind == DrawList::Kind::Fill && commands[i].state.opacity < 1 &&
            commands[i].bounds.contains(list.frame()))
            veil = i;
    return veil;
}

} // namespace

// Keeps what lies under a translucent full-frame fill as a picture of its own, so that a damaged
// box needs only a copy and the commands from the veil on.
void CairoRenderer::prepareBelowVeil(const DrawList& list, bool alike) {
    // The old index belongs to the list in _drawn and tells which range the kept surface showed
    // then.
    const std::uint32_t veilBefore = _veil;
    _veil = 0;
    // Only a frame drawn over the last one gains by it.
    const std::uint32_t veil = alike ? veilOf(list) : 0;
    if (veil == 0) return;
    const Range before{0, veilBefore};
    // _veil is set only once the surface is up to date; if that fails it stays 0 and render()
    // replays the whole list.
    if (keepUpToDate(_below, helper(3), list, {0, veil}, veilBefore ? &before : nullptr, alike)) _veil = veil;
}

// Carries out a clear that was put off, or drops it if the caller is about to cover all of
// _clearBox opaquely. It has to run before the first drawing in the box, or the clear would wipe
// that drawing out. Further calls do nothing until a clear is pending again.
void CairoRenderer::settleClear(bool coveredOpaquely) {
    if (!_pendingClear) return;
    _pendingClear = false;
    if (coveredOpaquely) return;
    cairo_surface_t* s = cairo_get_target(_cr.get());
    cairo_surface_flush(s);
    PixelTarget px;
    px.data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    px.stride = cairo_image_surface_get_stride(s);
    const PixelBox all{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    // Cut to the surface, since the fill writes straight into its memory.
    const PixelBox box = _clearBox.intersect(all);
    if (box.empty()) return;
    px.x0 = box.x0, px.y0 = box.y0, px.x1 = box.x1, px.y1 = box.y1;
    std::uint32_t pixel = 0;
    const unsigned char rgba[4] = {_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a};
    rgbaToArgb32(rgba, &pixel, 1);
    _queue.fill(px, pixel);
    _queue.writesTo(s);
}

int CairoRenderer::getWidth() const {
    return _own ? cairo_image_surface_get_width(_own.get()) : 0;
}
int CairoRenderer::getHeight() const {
    return _own ? cairo_image_surface_get_height(_own.get()) : 0;
}
// In bytes, as cairo counts it, and 0 before there is a surface.
int CairoRenderer::getStride() const {
    return _own ? cairo_image_surface_get_stride(_own.get()) : 0;
}
// Null before the first frame. The memory belongs to _own, so the pointer ends with
// releasePixels() or with a render() at another pixel size.
const unsigned char* CairoRenderer::getData() const {
    if (!_own) return nullptr;
    cairo_surface_flush(_own.get());
    return cairo_image_surface_get_data(_own.get());
}

// Does nothing while a drawing is open, as its target may be one of these surfaces. Afterwards the
// next render() starts from nothing and draws the whole frame.
void CairoRenderer::releasePixels() {
    if (_cr) return;
    // Queued work may still read or write the surfaces about to go.
    _queue.flush();
    _own.reset();
    _drawnValid = false;
    _drawn = DrawList();
    _recording = DrawList();
    _page = {};
    _below = {};
    _veil = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint32_t>().swap(_gridPixels);
    std::vector<std::uint32_t>().swap(_stencilPixels);
    _helpers.clear();
}

Image* CairoRenderer::newImage() const {
    if (!_own) return nullptr;
    RefPtr<Texture> t = Texture::createWithSurface(_own.get());
    return t ? t->newImage() : nullptr;
}

// An open drawing is ended first, so calls don't nest; drawing on another surface meanwhile takes
// a helper(). The caller keeps its own reference to the target.
void CairoRenderer::begin(cairo_surface_t* target, const AffineTransform& pointsToPixels) {
    if (_cr) end();
    _cr.reset(cairo_create(target));
    _base = pointsToPixels;
    // The root of the area scale: factors of 2 and -2 give a determinant of -4 and a pixel scale
    // of 2, whatever the turn or flip.
    _pixelScale = std::sqrt(std::fabs(pointsToPixels.determinant()));
    // The target's pixels in device pixels: a target holding part of the device (an offscreen
    // stencil) has a device offset, so what is drawn there lands as it would on the device.
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(target, &offX, &offY);
    // A 50x40 target with a device offset of (-100, -60) gets the box 100, 60 to 150, 100.
    _box = {-int(offX), -int(offY), cairo_image_surface_get_width(target) - int(offX),
            cairo_image_surface_get_height(target) - int(offY)};
    _clips.clear();
    // The target keeps its pixels unless the caller asks for a clear, which it must do after
    // begin().
    _pendingClear = false;
}

// The order matters: the clear and the clips still need the context, and the queue must be empty
// before the target is handed back.
void CairoRenderer::end() {
    if (!_cr) return;
    settleClear(false);
    while (!_clips.empty())
        popClip();
    _queue.flush();
    cairo_surface_t* target = cairo_get_target(_cr.get());
    // This gives up the context's reference to the target, which is used once more below, so
    // whoever called begin() must still hold one.
    _cr.reset();
    cairo_surface_flush(target);
    // The page of a page turn is kept from one drawing to the next only while pages turn.
    for (Kept* kept : {&_page, &_below}) {
        // The mark is taken back each time, so a surface lives on only if the next drawing asks
        // for it again.
        if (!kept->used) *kept = {};
        kept->used = false;
    }
}

// Rounded outward, so that each pixel the rectangle touches is inside: 10.2 to 20.1 becomes 10 to
// 21.
PixelBox CairoRenderer::deviceBox(const Rect& nodeRect, const AffineTransform& transform) const {
    const Rect r = (_base * transform).applyRect(nodeRect);
    return {static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
            static_cast<int>(std::ceil(r.getMaxX())), static_cast<int>(std::ceil(r.getMaxY()))};
}

bool CairoRenderer::isVisible(const Rect& nodeRect, const AffineTransform& transform) const {
    const PixelBox b = deviceBox(nodeRect, transform);
    // The far edges are exclusive, so a box that merely touches _box is culled, and with an empty
    // _box everything is.
    const bool visible =
        !(b.x1 <= _box.x0 || b.x0 >= _box.x1 || b.y1 <= _box.y0 || b.y0 >= _box.y1) && !_box.empty();
    if (!visible) const_cast<CairoRenderer*>(this)->_stats.culled++;
    return visible;
}

// Upright rectangles go to the queue; turned ones, and those on a target that blitTarget()
// refuses, are filled by cairo.
void CairoRenderer::fillRect(const Rect& nodeRect, const DrawState& state) {
    if (!_cr || state.opacity <= 0 || !isVisible(nodeRect, state.transform)) return;
    const AffineTransform m = _base * state.transform;
    // A stencil counts where something is drawn, not how strongly, so any opacity above 0 is full
    // there.
    const float a = _stencilQuads ? 1.0f : state.opacity;
    if (near(m.b, 0) && near(m.c, 0)) {
        // Axis-aligned: whole pixels, so abutting rectangles leave no seam; by our blitters.
        const Rect r = m.applyRect(nodeRect);
        const PixelBox box{roundi(r.getMinX()), roundi(r.getMinY()), roundi(r.getMaxX()),
                           roundi(r.getMaxY())};
        const std::uint32_t alpha = alphaOfOpacity(a);
        PixelTarget px;
        cairo_surface_t* target = nullptr;
        double offX = 0, offY = 0;
        if (blitTarget(px, target, offX, offY)) {
            // The clear may be dropped only if no trace of it could show: full alpha, no clip, and
            // the whole cleared box inside the rectangle.
            settleClear(alpha == 255 && _clips.empty() && box.contains(_clearBox));
            // The opaque colour is scaled by alpha as a whole, since ARGB32 pixels hold their
            // colour premultiplied.
            const std::uint32_t colour = pixel::scale(0xff000000u | std::uint32_t(state.color.r) << 16 |
                                                          std::uint32_t(state.color.g) << 8 | state.color.b,
                                                      alpha);
            // The box moves from device to target pixels and is cut to what may be written, which
            // can leave nothing.
            px.x0 = std::max(px.x0, box.x0 + int(offX)), px.y0 = std::max(px.y0, box.y0 + int(offY));
            px.x1 = std::min(px.x1, box.x1 + int(offX)), px.y1 = std::min(px.y1, box.y1 + int(offY));
            if (px.x0 < px.x1 && px.y0 < px.y1) _queue.fillOver(px, colour);
            _queue.writesTo(target);
            return;
        }
    }
    settleClear(false);
    // Blits queued earlier must land first, or they would later paint over this fill.
    _queue.flush();
    cairo_save(_cr.get());
    cairo_identity_matrix(_cr.get());
    if (near(m.b, 0) && near(m.c, 0)) {
        const Rect r = m.applyRect(nodeRect);
        const int x0 = roundi(r.getMinX()), y0 = roundi(r.getMinY());
        cairo_rectangle(_cr.get(), x0, y0, roundi(r.getMaxX()) - x0, roundi(r.getMaxY()) - y0);
    } else {
        quadPath(_cr.get(), m, nodeRect);
    }
    cairo_set_source_rgba(_cr.get(), state.color.r / 255.0, state.color.g / 255.0, state.color.b / 255.0, a);
    cairo_fill(_cr.get());
    cairo_restore(_cr.get());
}

void CairoRenderer::drawTexture(const Texture& texture, const TextureDraw& d, const DrawState& state) {
    if (!_cr || state.opacity <= 0 || d.srcRect.size.width <= 0 || d.srcRect.size.height <= 0) return;
    if (!isVisible(d.destRect, state.transform)) return;
    if (_stencilQuads) {
        settleClear(false);
        // The stencil counts the whole rectangle, whatever its pixels.
        DrawState s = state;
        s.opacity = 1;
        fillRect(d.destRect, s);
        return;
    }
    ++_stats.pictures;
    const BlendPlan plan = planFor(d.blend);
    // These operators work on what is already there, so the clear has to come first. With OVER the
    // decision is left to composite(), which may find it needless.
    if (plan.inverseAlphaPair || plan.op != CAIRO_OPERATOR_OVER) settleClear(false);
    if (plan.inverseAlphaPair) {
        // dst * (1 - a) + src * (1 - a): first take away the covered share of what is
        // there, then add the picture weighted by its own transparency.
        composite(texture, d, state, CAIRO_OPERATOR_DEST_OUT, int(PictureMode::Plain), state.opacity);
        // With 0.8 on the target, 0.4 in the picture and an alpha of 0.25, the first pass leaves
        // 0.6 and this one adds 0.3, giving 0.9. The other way round, the picture just added would
        // lose a share too.
        composite(texture, d, state, CAIRO_OPERATOR_ADD, int(PictureMode::TimesInverseAlpha), state.opacity);
        return;
    }
    composite(texture, d, state, plan.op, int(PictureMode::Plain), state.opacity);
}

// Works out where the piece's pixels land on the device and under which key its prepared picture
// is kept, then hands over to the upright or the turned path.
void CairoRenderer::composite(const Texture& texture, const TextureDraw& d, const DrawState& state, int opInt,
                              int modeInt, float opacity) {
    const auto op = static_cast<cairo_operator_t>(opInt);
    const Rect& src = d.srcRect;
    const Rect& dest = d.destRect;
    // Two flips cancel out: an upside-down texture drawn with flipY is shown as an ordinary one.
    const bool flipY = d.flipY != texture.isUpsideDown();
    const AffineTransform m = _base * state.transform; // node -> device
    // Texture pixels (relative to the piece) -> node space, with the flips.
    const float kx = dest.size.width / src.size.width, ky = dest.size.height / src.size.height;
    AffineTransform n;
    n.a = d.flipX ? -kx : kx;
    n.tx = d.flipX ? dest.getMaxX() : dest.getMinX();
    // Rows count downward and node space upward, so row 0 goes to the top edge. For a piece 10
    // rows high shown from y 0 to 20, ky is 2: row 0 lands at 20 and row 10 at 0.
    n.d = flipY ? ky : -ky;
    n.ty = flipY ? dest.getMinY() : dest.getMaxY();
    n.b = n.c = 0;
    const AffineTransform p = m * n; // piece pixels -> device

    PictureKey key;
    key.texture = texture.getId();
    // With the version in the key, a picture made from the texture's earlier pixels no longer
    // matches.
    key.version = texture.getVersion();
    key.srcX = roundi(src.origin.x), key.srcY = roundi(src.origin.y);
    key.srcW = roundi(src.size.width), key.srcH = roundi(src.size.height);
    key.tint = state.color;
    key.mode = static_cast<PictureMode>(modeInt);
    // The paths below change operator, source and clip; the restore at the end undoes them all, on
    // their early returns too.
    cairo_save(_cr.get());
    cairo_identity_matrix(_cr.get());
    cairo_set_operator(_cr.get(), op);
    // The signs of p tell the mirroring. The view's own y flip is already in it, so an ordinary
    // picture has a positive p.d.
    if (near(p.b, 0) && near(p.c, 0))
        compositeUpright(texture, key, m.applyRect(dest), p.a < 0, p.d < 0, opInt, opacity);
    else
        compositeTurned(texture, key, d, m, p, opInt, opacity);
    cairo_restore(_cr.get());
}

void CairoRenderer::compositeUpright(const Texture& texture, PictureKey& key, const Rect& r, bool flipX,
                                     bool flipY, int opInt, float opacity) {
    // Axis-aligned: blit a picture already at the shown pixel size, at whole pixels.
    const auto op = static_cast<cairo_operator_t>(opInt);
    const int x0 = roundi(r.getMinX()), y0 = roundi(r.getMinY());
    // The size is taken from the rounded edges, so neighbours meet without a gap: 10.4 to 20.6
    // becomes 10 to 21, 11 pixels wide, although the width of 10.2 would round to 10.
    const int w = roundi(r.getMaxX()) - x0, h = roundi(r.getMaxY()) - y0;
    if (w <= 0 || h <= 0) return;
    const bool plain = key.tint == Color3B::WHITE && key.mode == PictureMode::Plain;
    // An untinted, unflipped piece shown at its own size is read straight from the texture, with
    // no prepared picture.
    const bool direct = plain && !flipX && !flipY && w == key.srcW && h == key.srcH;
    if (!direct) key.width = w, key.height = h, key.flipX = flipX, key.flipY = flipY;
    const bool opaqueCopy = op == CAIRO_OPERATOR_OVER && opacity >= 1 && plain && texture.isOpaque();
    const bool covers = _clips.empty() && PixelBox{x0, y0, x0 + w, y0 + h}.contains(_clearBox);
    // A large picture at another size is sampled where it is drawn rather than kept at that size.
    if (!direct && op == CAIRO_OPERATOR_OVER && plain &&
        std::size_t(w) * std::size_t(h) >= RasterQueue::settings().scaledPixels &&
        !picture::isStrongReduction(key) && drawScaled(texture, key, x0, y0, opaqueCopy, covers, opacity)) {
        ++_stats.filtered, ++_stats.blits;
        return;
    }
    cairo_surface_t* picture = nullptr;
    int ox = x0, oy = y0;
    if (direct) {
        picture = texture.getSurface();
        // The whole texture is placed so that the piece lands at x0: with srcX 32 and x0 100 it
        // starts at 68, and x0 - ox below gives 32 again.
        ox = x0 - key.srcX, oy = y0 - key.srcY;
    } else {
        picture = PictureCache::shared().get(texture, key);
        ++_stats.filtered;
    }
    if (!picture) return;
    settleClear(opaqueCopy && covers);
    ++_stats.blits;
    if (op == CAIRO_OPERATOR_OVER &&
        blitUpright(picture, x0 - ox, y0 - oy, x0, y0, w, h, opaqueCopy, opacity))
        return;
    _queue.flush();
    if (opaqueCopy) cairo_set_operator(_cr.get(), CAIRO_OPERATOR_SOURCE); // nothing shows through: copy
    cairo_set_source_surface(_cr.get(), picture, ox, oy);
    // Picture and target pixels coincide here, so there is nothing to interpolate.
    cairo_pattern_set_filter(cairo_get_source(_cr.get()), CAIRO_FILTER_NEAREST);
    cairo_rectangle(_cr.get(), x0, y0, w, h);
    fillWithOpacity(opacity);
}

void CairoRenderer::compositeTurned(const Texture& texture, PictureKey& key, const TextureDraw& d,
                                    const AffineTransform& nodeToDevice, const AffineTransform& toDevice,
                                    int opInt, float opacity) {
    // Rotated or skewed: the piece (tinted or prepared for the blend first, when asked) is
    // filtered through the full transform.
    settleClear(false);
    // The prepared picture stays at the piece's own size; the transform does all the scaling.
    key.width = key.srcW, key.height = key.srcH;
    const bool derived = !(key.tint == Color3B::WHITE) || key.mode != PictureMode::Plain;
    cairo_surface_t* source = derived ? PictureCache::shared().get(texture, key) : texture.getSurface();
    if (!source) return;
    ++_stats.filtered;
    PixelTarget px;
    cairo_surface_t* target = nullptr;
    double offX = 0, offY = 0;
    if (opInt == CAIRO_OPERATOR_OVER && !d.clampEdges &&
        cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32 && blitTarget(px, target, offX, offY)) {
        // Our own one-pass blitter; the target may be a group with its own pixel offset.
        cairo_surface_flush(source);
        const int stride = cairo_image_surface_get_stride(source);
        const unsigned char* first = cairo_image_surface_get_data(source);
        // The piece may lie anywhere in the texture: at (8, 2) with a stride of 256 it starts 2 *
        // 256 + 8 * 4 = 544 bytes in. A derived picture holds only the piece and starts at 0.
        if (!derived) first += std::size_t(key.srcY) * stride + std::size_t(key.srcX) * 4;
        _queue.affine(px, source, reinterpret_cast<const std::uint32_t*>(first), stride, key.srcW, key.srcH,
                      toDevice, opacity, nullptr, int(offX), int(offY));
        _queue.writesTo(target);
        return;
    }
    _queue.flush();
    // A surface of just the piece keeps the filter from mixing in neighbouring texture pixels at
    // its edges.
    const CairoSurface ownPiece(
        derived ? nullptr
                : cairo_surface_create_for_rectangle(source, key.srcX, key.srcY, key.srcW, key.srcH));
    const CairoPattern pat(cairo_pattern_create_for_surface(derived ? source : ownPiece.get()));
    // cairo's pattern matrix leads from the device to the picture, hence the inverse.
    const cairo_matrix_t pm = toCairo(toDevice.inverse());
    cairo_pattern_set_matrix(pat.get(), &pm);
    cairo_pattern_set_filter(pat.get(), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pat.get(), d.clampEdges ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(_cr.get(), pat.get());
    if (!d.clampEdges) {
        // The picture's own transparent surroundings give its edges: no path to rasterize.
        if (opacity >= 1)
            cairo_paint(_cr.get());
        else
            cairo_paint_with_alpha(_cr.get(), opacity);
        return;
    }
    // Padding repeats the edge pixels without end, so here the rectangle itself has to bound what
    // is painted.
    quadPath(_cr.get(), nodeToDevice, d.destRect);
    fillWithOpacity(opacity);
}

// cairo's fill takes no opacity, so the path becomes a clip and the source is painted through it.
// That clip stays until the caller's cairo_restore().
void CairoRenderer::fillWithOpacity(float opacity) {
    if (opacity >= 1) {
        cairo_fill(_cr.get());
    } else {
        cairo_clip(_cr.get());
        cairo_paint_with_alpha(_cr.get(), opacity);
    }
}

// Describes the surface drawn on now, a group's if one is open, for direct writing, with the
// offset from device to target pixels. False means the format doesn't suit the blitters and
// nothing was touched, so the caller can turn to cairo.
bool CairoRenderer::blitTarget(PixelTarget& px, cairo_surface_t*& target, double& offX, double& offY) const {
    target = cairo_get_group_target(_cr.get());
    if (cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) return false;
    cairo_surface_get_device_offset(target, &offX, &offY);
    cairo_surface_flush(target);
    px.data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    px.stride = cairo_image_surface_get_stride(target);
    px.x0 = std::max(0, _box.x0 + int(offX)), px.y0 = std::max(0, _box.y0 + int(offY));
    px.x1 = std::min(cairo_image_surface_get_width(target), _box.x1 + int(offX));
    px.y1 = std::min(cairo_image_surface_get_height(target), _box.y1 + int(offY));
    return true;
}

bool CairoRenderer::drawScaled(const Texture& texture, const PictureKey& key, int x, int y, bool copy,
                               bool covers, float opacity) {
    PixelTarget px;
    cairo_surface_t* target = nullptr;
    double offX = 0, offY = 0;
    if (!blitTarget(px, target, offX, offY)) return false;
    // Settled only once the target is known to suit; on the false return above the clear is still
    // pending for the caller's other path.
    settleClear(copy && covers);
    cairo_surface_t* source = texture.getSurface();
    cairo_surface_flush(source);
    _queue.scaled(px, source, key, x + int(offX), y + int(offY), copy, opacity);
    _queue.writesTo(target);
    return true;
}

// True means the piece is dealt with, even if there was nothing to draw; false leaves it to cairo.
bool CairoRenderer::blitUpright(cairo_surface_t* picture, int srcX, int srcY, int x, int y, int w, int h,
                                bool copy, float opacity) {
    PixelTarget px;
    cairo_surface_t* target = nullptr;
    double offX = 0, offY = 0;
    if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32 || !blitTarget(px, target, offX, offY))
        return false;
    // Only the picture's own pixels: outside it there is nothing to draw.
    const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    const int cx0 = std::max(srcX, 0), cy0 = std::max(srcY, 0);
    const int cx1 = std::min(srcX + w, pw), cy1 = std::min(srcY + h, ph);
    if (cx0 >= cx1 || cy0 >= cy1) return true;
    // A piece from srcX -3 and 10 wide, in a picture 20 wide, keeps columns 0 to 7: x moves right
    // by 3 and w becomes 7. srcX and srcY are set last, as the shifts need their old values.
    x += cx0 - srcX, y += cy0 - srcY, w = cx1 - cx0, h = cy1 - cy0, srcX = cx0, srcY = cy0;
    cairo_surface_flush(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // Rows are stepped in bytes before the cast, columns in whole pixels after it.
    const auto* first = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture) +
                                                               std::size_t(srcY) * stride) +
                        srcX;
    x += int(offX), y += int(offY);
    if (copy)
        _queue.copy(px, picture, first, stride, x, y, w, h);
    else
        _queue.over(px, picture, first, stride, x, y, w, h, opacity);
    _queue.writesTo(target);
    return true;
}

// Narrows _box for the blitters and cairo's clip to the same pixels, so both kinds of drawing stop
// at the same edge. Nested boxes can only shrink, and `draw` isn't called for an empty one.
void CairoRenderer::withBox(const PixelBox& box, const Drawing& draw) {
    const PixelBox saved = _box;
    _box = box.intersect(saved);
    if (!_box.empty()) {
        cairo_save(_cr.get());
        cairo_identity_matrix(_cr.get());
        cairo_rectangle(_cr.get(), _box.x0, _box.y0, _box.x1 - _box.x0, _box.y1 - _box.y0);
        cairo_clip(_cr.get());
        draw(*this);
        cairo_restore(_cr.get());
    }
    _box = saved;
}

// Makes the helpers up to `index` on first use. Each is a renderer with its own context, box and
// clips, so it can draw while this one is in the middle of a drawing. References stay good as the
// vector grows, because it holds pointers.
CairoRenderer& CairoRenderer::helper(std::size_t index) {
    while (_helpers.size() <= index)
        _helpers.push_back(std::make_unique<CairoRenderer>());
    return *_helpers[index];
}

} // namespace eng
