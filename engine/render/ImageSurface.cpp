#include "engine/render/ImageSurface.h"

#include <sys/mman.h>

#include <cstddef>

namespace eng {

namespace {

// From this size on a picture's pixels are mapped on their own (below it the heap serves well).
constexpr std::size_t kMappedBytes = 256 * 1024;

struct Mapping {
    void* pixels;
    std::size_t bytes;
};

const cairo_user_data_key_t kMappingKey{};

void unmap(void* data) {
    auto* m = static_cast<Mapping*>(data);
    munmap(m->pixels, m->bytes);
    delete m;
}

} // namespace

cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    if (width <= 0 || height <= 0 || stride <= 0) return cairo_image_surface_create(format, width, height);
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (bytes < kMappedBytes) return cairo_image_surface_create(format, width, height);
    // Anonymous pages come cleared, as a new surface must be; mapped in one go rather than a
    // fault at a time (every pixel is written at once anyway).
    void* pixels =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pixels == MAP_FAILED) return cairo_image_surface_create(format, width, height);
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format,
                                                             width, height, stride);
    auto* mapping = new Mapping{pixels, bytes};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kMappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        unmap(mapping);
        return cairo_image_surface_create(format, width, height);
    }
    return s;
}

} // namespace eng
