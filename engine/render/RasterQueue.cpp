/*
 * Holds back drawing into pixel targets as a list of jobs and carries them out together, in rows
 * shared out over the raster threads. The drawing calls fill in a job, cut its columns to what it
 * can touch and pass it to add(), which cuts its rows and takes a reference to the surface it
 * reads. flush() splits the rows into bands and runs the jobs through runRows() in the order they
 * were added within each band, so overlapping jobs stack as if drawn one after another. Sources
 * and targets must stay valid and unchanged by others until then. A list shared by the queues lets
 * flushAll() finish them together.
 */
#include "engine/render/RasterQueue.h"

#include "engine/render/AffineBlit.h"
#include "engine/render/PictureSampler.h"
#include "engine/render/RasterPool.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <mutex>

namespace eng {

namespace {

// The target bytes of a band: its rows stay in a core's own cache while the jobs draw.
constexpr int kBandBytes = 192 * 1024;

// The queues with work kept back.
std::mutex g_pendingLock;
// Plain pointers, not owned: a queue enters with its first job and leaves when flush() starts,
// which the destructor calls too, so no destroyed queue stays listed.
std::vector<RasterQueue*> g_pending;

// A pixel coordinate bound as an int, safe for coordinates far outside any surface.
int pixelBound(float v) {
    // The limit leaves an int ample room for the margins and offsets added afterwards. NaN would
    // pass through the clamp, so affine() turns away bounds that are not finite before calling
    // this.
    return int(std::clamp(v, -1e8f, 1e8f));
}

// Rounds up, for a >= 0 and b > 0: 1080 rows in bands of 25 give 1104 / 25 = 44 bands.
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Rows of a sampled picture blended a few at a time through a buffer of the thread's own.
constexpr int kScaledRows = 16;

void forget(RasterQueue* q) {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    g_pending.erase(std::remove(g_pending.begin(), g_pending.end(), q), g_pending.end());
}

} // namespace

RasterQueue::Settings& RasterQueue::settings() {
    static Settings s;
    return s;
}

RasterQueue::~RasterQueue() {
    // Work still held is drawn now, so the targets must outlive the queue.
    flush();
}

// Only rows are cut here; callers have already narrowed the columns. A job left with no pixels is
// dropped before the queue is listed or a surface referenced.
void RasterQueue::add(Job job, cairo_surface_t* keep) {
    job.rowBegin = std::max(job.rowBegin, job.target.y0);
    job.rowEnd = std::min(job.rowEnd, job.target.y1);
    if (job.rowBegin >= job.rowEnd || job.target.x0 >= job.target.x1) return;
    if (_jobs.empty()) {
        std::lock_guard<std::mutex> lock(g_pendingLock);
        g_pending.push_back(this);
    }
    // Overlapping jobs count each time: this measures the work to do, not the area covered.
    _pixels += std::size_t(job.rowEnd - job.rowBegin) * std::size_t(job.target.x1 - job.target.x0);
    _jobs.push_back(job);
    if (keep) _kept.emplace_back(cairo_surface_reference(keep));
}

void RasterQueue::copy(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src,
                       int srcStride, int x, int y, int w, int h) {
    Job j;
    j.kind = Kind::Copy;
    j.target = target, j.src = src, j.srcStride = srcStride, j.x = x, j.y = y, j.w = w, j.h = h;
    // The job's x stays as given, so the source column can still be worked out: a picture 50 wide
    // at x = -10 on columns 0..100 keeps columns 0..40, and its first visible source column is 10.
    j.target.x0 = std::max(j.target.x0, x), j.target.x1 = std::min(j.target.x1, x + w);
    j.rowBegin = y, j.rowEnd = y + h;
    add(j, keep);
}

void RasterQueue::over(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src,
                       int srcStride, int x, int y, int w, int h, float opacity) {
    Job j;
    j.kind = Kind::Over;
    j.target = target, j.src = src, j.srcStride = srcStride, j.x = x, j.y = y, j.w = w, j.h = h;
    j.opacity = opacity;
    j.target.x0 = std::max(j.target.x0, x), j.target.x1 = std::min(j.target.x1, x + w);
    j.rowBegin = y, j.rowEnd = y + h;
    add(j, keep);
}

void RasterQueue::affine(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src,
                         int srcStride, int w, int h, const AffineTransform& toDevice, float opacity,
                         const Vec2* triangle, int offsetX, int offsetY) {
    // Written as a negated >= so that a NaN determinant is refused along with one near zero, which
    // flattens the picture to a line or a point.
    if (w <= 0 || h <= 0 || opacity <= 0 || !(std::fabs(toDevice.determinant()) >= 1e-9f)) return;
    Job j;
    j.kind = Kind::Affine;
    j.target = target, j.src = src, j.srcStride = srcStride, j.w = w, j.h = h;
    j.toDevice = toDevice, j.opacity = opacity, j.x = offsetX, j.y = offsetY;
    // A little wider than the picture's bounds, as the blitter draws its soft edge.
    const Rect box = toDevice.applyRect({0, 0, float(w), float(h)});
    float top = box.getMinY(), bottom = box.getMaxY();
    if (triangle) {
        j.hasTriangle = true;
        // Copied, as the caller's array need not last until flush(). The corners are in device
        // places before the offset, like the box they are compared with, and narrow only the rows.
        std::copy(triangle, triangle + 3, j.triangle);
        top = std::max(top, std::min({triangle[0].y, triangle[1].y, triangle[2].y}));
        bottom = std::min(bottom, std::max({triangle[0].y, triangle[1].y, triangle[2].y}));
    }
    if (!std::isfinite(top) || !std::isfinite(bottom) || !std::isfinite(box.getMinX()) ||
        !std::isfinite(box.getMaxX()))
        return;
    // The offset is added after rounding: a top of 10.4 and a bottom of 20.2 with offsetY 5 give
    // rows 13 up to, not including, 28.
    j.rowBegin = pixelBound(std::floor(top)) - 2 + offsetY,
    j.rowEnd = pixelBound(std::ceil(bottom)) + 2 + offsetY;
    j.target.x0 = std::max(j.target.x0, pixelBound(std::floor(box.getMinX())) - 2 + offsetX);
    j.target.x1 = std::min(j.target.x1, pixelBound(std::ceil(box.getMaxX())) + 2 + offsetX);
    add(j, keep);
}

void RasterQueue::fill(const PixelTarget& target, std::uint32_t pixel) {
    Job j;
    j.kind = Kind::Fill;
    j.target = target, j.pixel = pixel;
    j.rowBegin = target.y0, j.rowEnd = target.y1;
    add(j, nullptr);
}

void RasterQueue::fillOver(const PixelTarget& target, std::uint32_t pixel) {
    // A pixel with zero alpha but some colour is still queued, since "over" on premultiplied
    // pixels adds that colour.
    if ((pixel >> 24) == 0 && pixel == 0) return; // nothing to add
    Job j;
    j.kind = Kind::FillOver;
    j.target = target, j.pixel = pixel;
    j.rowBegin = target.y0, j.rowEnd = target.y1;
    add(j, nullptr);
}

// Here the target is what is read, after the earlier jobs have drawn in the same band. Nothing
// holds `out`, so the caller must keep it until the flush.
void RasterQueue::alphaToMask(const PixelTarget& from, unsigned char* out, int outStride, int limit) {
    Job j;
    j.kind = Kind::Alpha;
    j.target = from, j.out = out, j.outStride = outStride, j.limit = limit;
    j.rowBegin = from.y0, j.rowEnd = from.y1;
    add(j, nullptr);
}

void RasterQueue::masked(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src,
                         int srcStride, int x, int y, cairo_surface_t* keepMask, const MaskRef& mask,
                         bool inverted) {
    Job j;
    j.kind = Kind::Masked;
    j.target = target, j.src = src, j.srcStride = srcStride, j.x = x, j.y = y;
    j.mask = mask, j.inverted = inverted;
    if (!inverted) {
        // Beyond the mask nothing shows.
        j.target.x0 = std::max(j.target.x0, mask.x0), j.target.x1 = std::min(j.target.x1, mask.x1);
        j.target.y0 = std::max(j.target.y0, mask.y0), j.target.y1 = std::min(j.target.y1, mask.y1);
    }
    // Taken after the cut to the mask, so the mask's rows limit the job too.
    j.rowBegin = j.target.y0, j.rowEnd = j.target.y1;
    add(j, keep);
    if (keepMask) _kept.emplace_back(cairo_surface_reference(keepMask));
}

// Sampling waits until flush(). Strong reductions are not tested for here and sample() does not
// take them, so the caller must rule them out.
void RasterQueue::scaled(const PixelTarget& target, cairo_surface_t* texture, const PictureKey& key, int x,
                         int y, bool copy, float opacity) {
    if (key.width <= 0 || key.height <= 0 || opacity <= 0) return;
    Job j;
    j.kind = Kind::Scaled;
    j.target = target, j.texture = texture, j.key = key, j.x = x, j.y = y, j.w = key.width, j.h = key.height;
    j.copy = copy, j.opacity = opacity;
    j.target.x0 = std::max(j.target.x0, x), j.target.x1 = std::min(j.target.x1, x + key.width);
    j.rowBegin = y, j.rowEnd = y + key.height;
    add(j, texture);
}

void RasterQueue::drawScaled(const Job& j, const PixelTarget& band) {
    PixelTarget t = band; // the picture's rows of the band
    t.y0 = std::max(t.y0, j.y), t.y1 = std::min(t.y1, j.y + j.h);
    if (t.y0 >= t.y1 || t.x0 >= t.x1) return;
    const int x0 = t.x0 - j.x, x1 = t.x1 - j.x; // in the picture's own pixels
    auto place = [&t](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                                std::size_t(y) * t.stride) +
               x;
    };
    // Sampled pixels replace the target's, alpha included, and opacity plays no part.
    if (j.copy) {
        picture::sample(j.texture, j.key, place(t.x0, t.y0), t.stride, x0, t.y0 - j.y, x1, t.y1 - j.y);
        return;
    }
    thread_local std::vector<std::uint32_t> rows;
    const int w = x1 - x0;
    // Sized for a full group; the last may be shorter, as 40 rows go in groups of 16, 16 and 8.
    rows.resize(std::size_t(w) * kScaledRows);
    for (int y = t.y0; y < t.y1; y += kScaledRows) {
        const int n = std::min(kScaledRows, t.y1 - y);
        picture::sample(j.texture, j.key, rows.data(), w * 4, x0, y - j.y, x1, y - j.y + n);
        PixelTarget few = t;
        few.y0 = y, few.y1 = y + n;
        blitOver(few, rows.data(), w * 4, t.x0, y, w, n, j.opacity);
    }
}

void RasterQueue::fold(const PixelTarget& target, cairo_surface_t* page, const PageFold& fold, int offsetX,
                       int offsetY) {
    Job j;
    j.kind = Kind::Fold;
    j.target = target, j.x = offsetX, j.y = offsetY;
    j.src = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(page));
    j.srcStride = cairo_image_surface_get_stride(page);
    // Held by pointer, so the job's address stays good when _folds grows.
    j.fold = _folds.emplace_back(std::make_unique<PageFold>(fold)).get();
    j.rowBegin = target.y0, j.rowEnd = target.y1;
    add(j, page);
}

void RasterQueue::writesTo(cairo_surface_t* target) {
    for (const CairoSurface& s : _written)
        if (s.get() == target) return;
    // One reference for each target, however many jobs draw on it, kept until flush() has marked
    // it dirty.
    _written.emplace_back(cairo_surface_reference(target));
}

// May run on several threads at once for one job, so it changes only its own copy of the target.
// The rows passed on are the target's within the band, not cut to rowBegin..rowEnd.
void RasterQueue::runRows(const Job& j, int y0, int y1) {
    PixelTarget t = j.target;
    t.y0 = std::max(t.y0, y0), t.y1 = std::min(t.y1, y1);
    if (t.y0 >= t.y1) return;
    switch (j.kind) {
    case Kind::Copy:
        blitCopy(t, j.src, j.srcStride, j.x, j.y, j.w, j.h);
        break;
    case Kind::Over:
        blitOver(t, j.src, j.srcStride, j.x, j.y, j.w, j.h, j.opacity);
        break;
    case Kind::Affine:
        blitAffineOver(t, j.src, j.srcStride, j.w, j.h, j.toDevice, j.opacity,
                       j.hasTriangle ? j.triangle : nullptr, j.x, j.y);
        break;
    case Kind::Fill:
        fillPixels(t, j.pixel);
        break;
    case Kind::FillOver:
        // Qualified because the member function of the same name hides the free one.
        eng::fillOver(t, j.pixel);
        break;
    case Kind::Masked:
        blitMaskedOver(t, j.src, j.srcStride, j.x, j.y, j.mask, j.inverted);
        break;
    case Kind::Alpha:
        eng::alphaToMask(t, j.out, j.outStride, j.limit);
        break;
    case Kind::Scaled:
        drawScaled(j, t);
        break;
    case Kind::Fold:
        j.fold->draw(t, j.x, j.y, j.src, j.srcStride);
        break;
    }
}

void RasterQueue::flush() {
    if (!_jobs.empty()) {
        forget(this);
        int lo = _jobs.front().rowBegin, hi = _jobs.front().rowEnd;
        for (const Job& j : _jobs)
            lo = std::min(lo, j.rowBegin), hi = std::max(hi, j.rowEnd);
        RasterPool& pool = RasterPool::shared();
        const Settings& s = settings();
        if (_pixels < s.minPixels) {
            for (const Job& j : _jobs)
                runRows(j, lo, hi);
        } else {
            // Bands small enough that their rows stay in the cache while every job draws there,
            // and a few per thread, taken in turn, so a thread slowed down holds up little.
            int stride = 4;
            for (const Job& j : _jobs)
                stride = std::max(stride, j.target.stride);
            const int rows = hi - lo;
            // With a stride of 7680 bytes, 196608 / 7680 gives 25 rows; 1080 rows over 8 threads
            // would allow ceilDiv(1080, 32) = 34, so bands have 25 rows and the last of the 44 has
            // 5.
            const int cacheRows = std::max(8, kBandBytes / stride);
            const int bandRows = s.bandRows > 0
                                     ? s.bandRows
                                     : std::min(cacheRows, std::max(8, ceilDiv(rows, pool.getThreads() * 4)));
            const int bands = ceilDiv(rows, bandRows);
            // Bands share no target rows, so drawing needs no lock. A job reading pixels that
            // another job of this queue draws can count on them only within its own band's rows.
            // run() returns once every band is done, so the jobs may then be cleared.
            pool.run(bands, [&](int band) {
                const int y0 = lo + band * bandRows, y1 = std::min(hi, y0 + bandRows);
                for (const Job& j : _jobs)
                    if (j.rowBegin < y1 && j.rowEnd > y0) runRows(j, y0, y1);
            });
        }
        _jobs.clear();
        _pixels = 0;
    }
    // cairo has to be told that pixels changed behind its back, after the drawing and before the
    // references are let go. This happens even when no job was queued.
    for (const CairoSurface& s : _written)
        cairo_surface_mark_dirty(s.get());
    _written.clear();
    _kept.clear();
    _folds.clear();
}

void RasterQueue::flushAll() {
    std::vector<RasterQueue*> pending;
    {
        std::lock_guard<std::mutex> lock(g_pendingLock);
        // Copied so that the lock is free again: flush() takes it in forget(), and holding it here
        // would deadlock. The pointers are then used unlocked, so no other thread may destroy or
        // flush these queues meanwhile.
        pending = g_pending;
    }
    for (RasterQueue* q : pending)
        q->flush();
}

} // namespace eng
