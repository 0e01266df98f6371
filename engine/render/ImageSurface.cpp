#include "engine/render/ImageSurface.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace eng {

namespace {

// From this size on a picture's pixels are mapped on their own (below it the heap serves well).
constexpr std::size_t kMappedBytes = 256 * 1024;
// Mappings given back are kept for the next picture of about their size: a screen's pictures go
// as the next screen's of the same sizes come, and clearing kept pages costs less than unmapping
// them and mapping and clearing new ones. They are kept only below the most the pictures have
// held at once (in use and kept never add up to more), so that keeping them never raises the
// peak, and up to this much in all.
constexpr std::size_t kKeptBytes = 8u << 20;

struct Mapping {
    void* pixels;
    std::size_t bytes;
};

struct Kept {
    std::mutex lock;
    std::vector<Mapping> mappings; // oldest first
    std::size_t bytes = 0;
    std::size_t inUse = 0; // bytes of the mappings pictures hold
    std::size_t most = 0;  // the most bytes pictures have held at once
};
// Never destroyed: pictures may still be given back as the program ends.
Kept& kept() {
    static Kept* k = new Kept;
    return *k;
}

const cairo_user_data_key_t kMappingKey{};

void unmap(const std::vector<Mapping>& mappings) {
    for (const Mapping& u : mappings)
#ifdef __EMSCRIPTEN__
        std::free(u.pixels);
#else
        munmap(u.pixels, u.bytes);
#endif
}

// Takes the oldest kept mappings out, into `out`, while they hold more than `limit`.
void keepAtMost(Kept& k, std::size_t limit, std::vector<Mapping>& out) {
    while (k.bytes > limit && !k.mappings.empty()) {
        out.push_back(k.mappings.front());
        k.bytes -= k.mappings.front().bytes;
        k.mappings.erase(k.mappings.begin());
    }
}

// A kept mapping of `bytes` to `bytes` and a quarter, cleared; or a new one.
Mapping take(std::size_t bytes, PageMapping pages) {
    Kept& k = kept();
    std::vector<Mapping> unmapped;
    {
        std::lock_guard<std::mutex> lock(k.lock);
        for (auto it = k.mappings.begin(); it != k.mappings.end(); ++it)
            if (it->bytes >= bytes && it->bytes - bytes <= bytes / 4) {
                const Mapping m = *it;
                k.mappings.erase(it);
                k.bytes -= m.bytes;
                k.inUse += m.bytes;
                std::memset(m.pixels, 0, bytes);
                return m;
            }
        // A new one: kept ones go first while, with it, they would make more than the most.
        k.inUse += bytes;
        k.most = std::max(k.most, k.inUse);
        keepAtMost(k, k.most - k.inUse, unmapped);
    }
    unmap(unmapped);
    // Anonymous pages come cleared, as a new surface must be.
#ifdef __EMSCRIPTEN__
    // A page's memory is one heap that never gives pages back: cleared memory from it.
    Mapping made{std::calloc(bytes, 1), bytes};
#else
    // Mapped in one go rather than a fault at a time where asked (every pixel is written at once
    // anyway).
    const int populate = pages == PageMapping::AtOnce ? MAP_POPULATE : 0;
    void* pixels =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    Mapping made{pixels == MAP_FAILED ? nullptr : pixels, bytes};
#endif
    if (!made.pixels) {
        std::lock_guard<std::mutex> lock(k.lock);
        k.inUse -= bytes;
    }
    return made;
}

void giveBack(void* data) {
    auto* m = static_cast<Mapping*>(data);
    std::vector<Mapping> unmapped;
    {
        Kept& k = kept();
        std::lock_guard<std::mutex> lock(k.lock);
        k.inUse -= m->bytes;
        k.mappings.push_back(*m);
        k.bytes += m->bytes;
        keepAtMost(k, kKeptBytes, unmapped);
    }
    unmap(unmapped);
    delete m;
}

} // namespace

CairoSurface createImageSurface(cairo_format_t format, int width, int height, std::size_t spare,
                                PageMapping pages) {
    const int stride = cairo_format_stride_for_width(format, width);
    const auto onHeap = [&] { return CairoSurface(cairo_image_surface_create(format, width, height)); };
    if (width <= 0 || height <= 0 || stride <= 0) return onHeap();
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (bytes < kMappedBytes) return onHeap();
    const Mapping taken = take(bytes + spare, pages);
    if (!taken.pixels) return onHeap();
    CairoSurface s(cairo_image_surface_create_for_data(static_cast<unsigned char*>(taken.pixels), format,
                                                       width, height, stride));
    auto* mapping = new Mapping{taken};
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s.get(), &kMappingKey, mapping, giveBack) != CAIRO_STATUS_SUCCESS) {
        s.reset();
        giveBack(mapping);
        return onHeap();
    }
    return s;
}

MappedPixels mappedPixels() {
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.lock);
    return {k.inUse, k.bytes, k.most};
}

std::size_t imageRoom(cairo_surface_t* surface) {
    if (const auto* m = static_cast<const Mapping*>(cairo_surface_get_user_data(surface, &kMappingKey)))
        return m->bytes;
    return std::size_t(cairo_image_surface_get_stride(surface)) *
           std::size_t(cairo_image_surface_get_height(surface));
}

} // namespace eng
