// Pixel work the cairo renderer keeps back and then does band by band on the
// raster pool. Our blitters compute each pixel from its own place only, so any
// split of the rows into bands writes the same bytes as drawing in one go, as
// long as each band runs the jobs in the order they came.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Blit.h"
#include "engine/render/CairoHandle.h"
#include "engine/render/PageFold.h"
#include "engine/render/PictureCache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class RasterQueue {
public:
    RasterQueue() = default;
    ~RasterQueue();
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;

    // The jobs, as blitCopy, blitOver, blitAffineOver, fillPixels, fillOver, blitMaskedOver and alphaToMask
    // take them.
    // `keep` (may be null) is the surface the source pixels belong to: it is held until the work is done. The
    // source pixels must not change before then.
    void copy(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src, int srcStride,
              int x, int y, int w, int h);
    void over(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src, int srcStride,
              int x, int y, int w, int h, float opacity);
    void affine(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src, int srcStride,
                int w, int h, const AffineTransform& toDevice, float opacity, const Vec2* triangle = nullptr,
                int offsetX = 0, int offsetY = 0);
    void fill(const PixelTarget& target, std::uint32_t pixel);
    void fillOver(const PixelTarget& target, std::uint32_t pixel);
    void alphaToMask(const PixelTarget& from, unsigned char* out, int outStride, int limit);
    void masked(const PixelTarget& target, cairo_surface_t* keep, const std::uint32_t* src, int srcStride,
                int x, int y, cairo_surface_t* keepMask, const MaskRef& mask, bool inverted);
    // The picture `key` derives from `texture` (its pixel (0, 0) at target pixel (x, y)), sampled
    // where it is drawn instead of kept (picture::sample: the bytes of the derived picture), then
    // copied over what is there or composited "over" it at `opacity`. Not for strong reductions.
    void scaled(const PixelTarget& target, cairo_surface_t* texture, const PictureKey& key, int x, int y,
                bool copy, float opacity);
    // The page turn's fold drawn over what is there (PageFold::draw), from the page's pixels; the
    // fold is kept with the job.
    void fold(const PixelTarget& target, cairo_surface_t* page, const PageFold& fold, int offsetX,
              int offsetY);
    // A surface the jobs write into, told it changed (cairo_surface_mark_dirty) once they are done.
    void writesTo(cairo_surface_t* target);

    // Does the work kept back, then forgets it.
    void flush();
    bool empty() const { return _jobs.empty(); }
    // Flushes every queue with work kept back: before pixels are read or written another way.
    static void flushAll();

    // How flush() splits the work (tests and benchmarks change it): bands of `bandRows` rows
    // (0: a few bands per thread of the pool), and in one go below `minPixels` pixels of work,
    // where waking the threads would cost more than it saves.
    struct Settings {
        int bandRows = 0;
        std::size_t minPixels = 400000;
        // Pictures shown at another size with this many pixels (256 KB) or more are sampled where
        // they are drawn, at every frame, instead of kept at that size: a background scaled to a
        // tall phone's frame is 14 MB, and sampling it straight into the frame costs about two
        // copies of what shows. Smaller ones are kept, and copied at the next frames.
        std::size_t scaledPixels = std::size_t(1) << 16;
    };
    static Settings& settings();

private:
    enum class Kind : std::uint8_t { Copy, Over, Affine, Fill, FillOver, Masked, Alpha, Scaled, Fold };
    struct Job {
        Kind kind = Kind::Fill;
        bool hasTriangle = false;
        bool inverted = false;
        bool copy = false;
        PixelTarget target;
        const std::uint32_t* src = nullptr;
        int srcStride = 0, x = 0, y = 0, w = 0, h = 0;
        float opacity = 1;
        std::uint32_t pixel = 0;
        AffineTransform toDevice; // with the target's offset from the device in x, y
        Vec2 triangle[3];
        MaskRef mask;
        cairo_surface_t* texture = nullptr; // sampled, with `key`
        const PageFold* fold = nullptr;
        PictureKey key;
        unsigned char* out = nullptr; // the alphas' place
        int outStride = 0, limit = -1;
        int rowBegin = 0, rowEnd = 0; // rows it may write
    };
    void add(Job job, cairo_surface_t* keep);
    static void runRows(const Job& job, int y0, int y1);
    static void drawScaled(const Job& job, const PixelTarget& rows);

    std::vector<Job> _jobs;
    // What the jobs read and the targets they write (marked changed once done), held till then.
    std::vector<CairoSurface> _kept, _written;
    std::vector<std::unique_ptr<PageFold>> _folds;
    std::size_t _pixels = 0; // an estimate of the work kept back
};

} // namespace eng
