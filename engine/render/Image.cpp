/*
 * Turns PNG and JPEG bytes into rows of four-byte RGBA pixels and back into files. Loading picks a
 * decoder by the first bytes of the data, while saving picks an encoder by the ending of the name.
 * Both codec libraries report errors by longjmp, which skips destructors, so the buffers and error
 * state they work with belong to the calling method and reach the codec functions as pointers.
 * Encoders build the whole file in memory, and an empty result is how they tell writeEncoded()
 * that they failed.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngDecoder.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace eng {

namespace {

// Only `s` is lowered, so `suffix` must be given in lower case: "photo.PNG" ends with ".png". The
// cast matters because tolower() is undefined for negative char values.
bool endsWithNoCase(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// ---- PNG ----------------------------------------------------------------

struct PngReadSource {
    const unsigned char* data;
    // `pos` never passes `size`, as pngRead() checks before it advances. The bytes are borrowed
    // and must outlast the decoding.
    std::size_t size, pos;
};

struct PngErrorState {
    std::jmp_buf jump;
    // A fixed buffer, so the text survives the longjmp without an allocation; snprintf cuts longer
    // messages to fit.
    char message[200] = "";
    bool overLimit = false;
};

// libpng refuses a header over the user limits with a warning naming the limit, then a general
// error: the warning is what says why.
void pngError(png_structp png, png_const_charp msg) {
    auto* err = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(err->message, sizeof err->message, "%s",
                  err->overLimit ? "declared size is too large" : msg);
    // libpng requires its error handler not to return. Control lands at whichever setjmp on this
    // buffer ran last.
    std::longjmp(err->jump, 1);
}
void pngWarning(png_structp png, png_const_charp msg) {
    // Other warnings are dropped, and the image goes on decoding.
    if (std::strstr(msg, "exceeds user limit"))
        static_cast<PngErrorState*>(png_get_error_ptr(png))->overLimit = true;
}

void pngRead(png_structp png, png_bytep out, png_size_t len) {
    auto* src = static_cast<PngReadSource*>(png_get_io_ptr(png));
    // Compares with what is left, which cannot wrap as `pos + len` could. With size 100 and pos
    // 90, a request for 20 finds 10 and fails; png_error() does not come back.
    if (src->size - src->pos < len) png_error(png, "file is truncated");
    std::memcpy(out, src->data + src->pos, len);
    src->pos += len;
}

void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
// Nothing to flush, as pngWrite() appends straight to a vector.
void pngFlush(png_structp) {}

// Decodes into `pixels`; kept free of C++ objects with destructors between setjmp and longjmp.
bool pngDecode(PngReadSource* src, PngErrorState* err, std::vector<unsigned char>* pixels, int* w, int* h,
               bool* alpha) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, err, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Both pointers are set before setjmp and stay unchanged after it, so they still hold their
    // values when an error jumps back here. A null `info` takes the same way out with only `png`
    // to free.
    if (!info || setjmp(err->jump)) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, src, pngRead);
    // Limits checked before the rows are allocated; libpng refuses larger headers itself.
    png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
#ifdef PNG_IGNORE_ADLER32
    // Each chunk's CRC still guards the data; the stream's own checksum would only cost a tenth
    // of the decoding time again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // The user limits bound each side alone; this also bounds the bytes of the whole picture. The
    // error jumps to the cleanup above.
    if (!Image::isSizeAllowed(width, height)) png_error(png, "declared size is too large");
    // Read before the conversions below, which give every picture a fourth channel and would hide
    // whether the file had one.
    const int colorType = png_get_color_type(png, info);
    *alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // These conversions bring palette, grey, low-bit and 16-bit files to one layout of 8-bit RGBA,
    // with 255 as the alpha of files that have none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the conversions, so that the row size checked next is that of the converted
    // pixels.
    png_read_update_info(png, info);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would run into the
    // next one and past the end at the last.
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unsupported pixel layout");
    // Widened to size_t before multiplying: 1920 by 1080 takes 8294400 bytes.
    pixels->resize(std::size_t(width) * height * 4);
    std::vector<png_bytep>* rows = new std::vector<png_bytep>(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = pixels->data() + std::size_t(y) * width * 4;
    // A longjmp from here would skip `rows`' destructor; keep it on the heap and free it either way.
    if (setjmp(err->jump)) {
        // The second setjmp has replaced the first, so errors from here on also free `rows`.
        delete rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, rows->data());
    // Reads the chunks after the pixels too, so an error there fails the decoding even though
    // every row has arrived.
    png_read_end(png, nullptr);
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

// Asks `rowAt` for rows 0 to h - 1 in order, each w * 4 bytes of RGBA that must stay valid until
// the row is written. Without alpha, `rowBuf` must already hold w * 3 bytes. On failure `out` may
// keep the part written so far, so callers go by the result.
bool pngEncode(const std::function<const unsigned char*(int)>& rowAt, int w, int h, bool withAlpha,
               Image::PngEffort effort, std::vector<unsigned char>* out, std::vector<unsigned char>* rowBuf,
               PngErrorState* err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, err, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(err->jump)) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Quick trades file size for time: no row filtering and the lowest compressing level.
    // Otherwise libpng chooses the filters itself.
    if (effort == Image::PngEffort::Quick) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
    } else {
        png_set_compression_level(png, 3);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = rowAt(y);
        if (withAlpha) {
            png_write_row(png, const_cast<png_bytep>(row));
        } else {
            // Closes the gap left by each alpha byte: pixel 2 moves from bytes 8 to 10 to bytes 6
            // to 8.
            for (int x = 0; x < w; ++x)
                std::memcpy(rowBuf->data() + x * 3, row + x * 4, 3);
            png_write_row(png, rowBuf->data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG ---------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to it, which jpegErrorExit() casts
    // to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // libjpeg requires error_exit not to return, as its own default ends the process.
    std::longjmp(err->jump, 1);
}
// Keeps libjpeg's warnings and traces off stderr. A file that raises only warnings still decodes.
void jpegQuiet(j_common_ptr, int) {}

bool jpegDecode(const unsigned char* data, std::size_t size, JpegError* err,
                std::vector<unsigned char>* pixels, std::vector<unsigned char>* row, int* w, int* h) {
    jpeg_decompress_struct cinfo;
    // Fills in every handler with its default, so the two replacements have to come after it.
    cinfo.err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegErrorExit;
    err->mgr.emit_message = jpegQuiet;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The header is enough to know the size, so an oversized picture is refused before its pixels
    // are allocated. This is a plain return, not a jump, and so cleans up for itself.
    if (!Image::isSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(err->message, sizeof err->message, "declared size is too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Goes between reading the header, which sets a default, and starting, which fixes the output
    // format. Grey files then also arrive as three bytes a pixel; a colour space libjpeg cannot
    // convert to RGB ends in an error.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    pixels->resize(std::size_t(width) * height * 4);
    row->resize(std::size_t(width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row->data();
        // Taken before the read, which moves output_scanline on to the next row.
        const int y = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &r, 1);
        unsigned char* dst = pixels->data() + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = (*row)[x * 3 + 0];
            dst[x * 4 + 1] = (*row)[x * 3 + 1];
            dst[x * 4 + 2] = (*row)[x * 3 + 2];
            // JPEG carries no alpha, so every pixel is opaque.
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *w = width;
    *h = height;
    return true;
}

// libjpeg allocates the output itself and stores its address and length through `outBuf` and
// `outSize`; the caller frees it. Alpha is dropped, not blended.
bool jpegEncode(const unsigned char* rgba, int w, int h, int quality, JpegError* err,
                std::vector<unsigned char>* row, unsigned char** outBuf, unsigned long* outSize) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegErrorExit;
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, outBuf, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also set a quality
    // of their own, so jpeg_set_quality() comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    row->resize(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = rgba + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x)
            std::memcpy(row->data() + x * 3, src + x * 4, 3);
        JSAMPROW r = row->data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// Sides are bounded before they are multiplied, and the 64-bit parameters take libpng's unsigned
// sizes unchanged. A 4096 by 4096 picture counts as 67108864 bytes.
bool Image::isSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
           std::uint64_t(width) * std::uint64_t(height) * 4 <= kMaxBytes;
}

Image* Image::createWithImageFile(const std::string& path) {
    auto* img = new Image();
    // Handed over before loading, so a failed load can return nullptr without deleting anything.
    img->autorelease();
    return img->initWithImageFile(path) ? img : nullptr;
}

Image* Image::createWithImageData(const unsigned char* data, std::size_t size, const std::string& name) {
    auto* img = new Image();
    img->autorelease();
    return img->initWithImageData(data, size, name) ? img : nullptr;
}

// Copies width * height * 4 bytes, so the caller keeps its buffer and must supply that many.
Image* Image::createWithRawData(const unsigned char* rgba, int width, int height) {
    if (!rgba || !isSizeAllowed(width, height)) return nullptr;
    auto* img = new Image();
    img->autorelease();
    img->_width = width;
    img->_height = height;
    img->_rgba.assign(rgba, rgba + std::size_t(width) * height * 4);
    return img;
}

Image* Image::create(int width, int height, Color4B fill) {
    if (!isSizeAllowed(width, height)) return nullptr;
    auto* img = new Image();
    img->autorelease();
    img->_width = width;
    img->_height = height;
    img->_rgba.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < img->_rgba.size(); i += 4) {
        img->_rgba[i] = fill.r, img->_rgba[i + 1] = fill.g, img->_rgba[i + 2] = fill.b;
        img->_rgba[i + 3] = fill.a;
    }
    return img;
}

std::optional<std::vector<unsigned char>> Image::readFile(const std::string& path) {
    auto& fu = FileUtils::getInstance();
    const std::string full = fu.fullPathForFilename(path);
    // Missing and unreadable files get separate messages; either way the caller receives nullopt
    // and need not log again.
    if (full.empty()) {
        logError("image \"" + path + "\": file not found");
        return std::nullopt;
    }
    auto bytes = fu.getDataFromFile(full);
    if (!bytes) logError("image \"" + path + "\": cannot be read");
    return bytes;
}

bool Image::initWithImageFile(const std::string& path) {
    const auto bytes = readFile(path);
    return bytes && initWithImageData(bytes->data(), bytes->size(), path);
}

// The content decides, so a JPEG named .png still loads; `name` serves only the messages. Sizes
// are tested before bytes are read, and null data ends in the error below.
bool Image::initWithImageData(const unsigned char* data, std::size_t size, const std::string& name) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return decodePNG(data, size, name);
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return decodeJPEG(data, size, name);
    logError("image \"" + name + "\": not a PNG or JPEG file");
    return false;
}

bool Image::decodePNG(const unsigned char* data, std::size_t size, const std::string& name) {
    PngDecoder fast;
    // PngDecoder goes first, and its failure is silent: libpng then tries the same bytes from the
    // start, and its verdict and message are the ones that count.
    if (fast.open(data, size)) {
        std::vector<unsigned char> pixels(std::size_t(fast.width()) * fast.height() * 4);
        if (fast.decode(pixels.data(), std::size_t(fast.width()) * 4, PngDecoder::Output::StraightRgba)) {
            // Members change only once all pixels are decoded, so a failed decoding leaves the
            // image as it was.
            _width = fast.width(), _height = fast.height(), _hasAlpha = fast.hasAlpha(),
            _fileType = Format::PNG;
            _rgba = std::move(pixels);
            return true;
        }
    }
    PngReadSource src{data, size, 0};
    PngErrorState err;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    bool alpha = true;
    if (!pngDecode(&src, &err, &pixels, &w, &h, &alpha)) {
        logError("image \"" + name + "\": bad PNG: " + (err.message[0] ? err.message : "cannot decode"));
        return false;
    }
    _width = w, _height = h, _hasAlpha = alpha, _fileType = Format::PNG;
    _rgba = std::move(pixels);
    return true;
}

bool Image::decodeJPEG(const unsigned char* data, std::size_t size, const std::string& name) {
    JpegError err;
    std::vector<unsigned char> pixels, row;
    int w = 0, h = 0;
    if (!jpegDecode(data, size, &err, &pixels, &row, &w, &h)) {
        logError("image \"" + name + "\": bad JPEG: " + (err.message[0] ? err.message : "cannot decode"));
        return false;
    }
    _width = w, _height = h, _hasAlpha = false, _fileType = Format::JPEG;
    _rgba = std::move(pixels);
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT_BLACK;
    // Four bytes a pixel, rows without padding: in an image 10 wide, (3, 2) starts at (2 * 10 + 3)
    // * 4 = 92.
    const unsigned char* p = _rgba.data() + (std::size_t(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    // Writing outside the image does nothing, just as reading there gives transparent black.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = _rgba.data() + (std::size_t(y) * _width + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Image::flipRows() {
    const std::size_t stride = std::size_t(_width) * 4;
    std::vector<unsigned char> tmp(stride);
    // Swaps rows from both ends inward through one spare row. Height 5 swaps 0 with 4 and 1 with
    // 3, and the middle row stays.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = _rgba.data() + top * stride;
        unsigned char* b = _rgba.data() + bottom * stride;
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

std::vector<unsigned char> Image::encodePNG(bool withAlpha, PngEffort effort) const {
    std::vector<unsigned char> out, row(std::size_t(_width) * 3);
    PngErrorState err;
    if (_rgba.empty()) return {};
    const auto rowAt = [this](int y) { return _rgba.data() + std::size_t(y) * _width * 4; };
    // Returns a fresh empty vector, because `out` may hold the beginning of a file.
    if (!pngEncode(rowAt, _width, _height, withAlpha, effort, &out, &row, &err)) return {};
    return out;
}

std::vector<unsigned char> Image::encodeJPEG(int quality) const {
    if (_rgba.empty()) return {};
    JpegError err;
    std::vector<unsigned char> row;
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // Quality is brought into 1 to 100, so 0 encodes as 1.
    const bool ok =
        jpegEncode(_rgba.data(), _width, _height, std::clamp(quality, 1, 100), &err, &row, &buf, &size);
    std::vector<unsigned char> out;
    if (ok && buf) out.assign(buf, buf + size);
    // jpeg_mem_dest() allocates with malloc, hence free. A null pointer is harmless here.
    std::free(buf);
    return out;
}

namespace {
// Writes encoded bytes atomically; empty bytes mean the encoding failed.
bool writeEncoded(const std::vector<unsigned char>& bytes, const std::string& fullPath) {
    if (bytes.empty()) {
        logError("image \"" + fullPath + "\": cannot encode");
        return false;
    }
    // The file layer has said why the write failed.
    return FileUtils::getInstance().writeDataToFile(bytes.data(), bytes.size(), fullPath);
}
} // namespace

Image::Format Image::formatForPath(const std::string& path) {
    if (endsWithNoCase(path, ".png")) return Format::PNG;
    if (endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg")) return Format::JPEG;
    return Format::Unknown;
}

bool Image::saveToFile(const std::string& fullPath, bool withAlpha, PngEffort effort) const {
    // Settled before encoding, so an unknown ending costs no work. For JPEG, `withAlpha` and
    // `effort` have no effect.
    const Format f = formatForPath(fullPath);
    if (f == Format::Unknown) {
        logError("image \"" + fullPath + "\": cannot save, the name ends in neither .png nor .jpg");
        return false;
    }
    return writeEncoded(f == Format::PNG ? encodePNG(withAlpha, effort) : encodeJPEG(), fullPath);
}

// Writes a PNG whatever the name ends in, taking rows from the callback so that the pixels need
// not lie in one Image.
bool Image::savePngRows(const std::string& fullPath, int w, int h, bool withAlpha,
                        const std::function<const unsigned char*(int y)>& rowAt) {
    // The width is checked only further down; without max() a negative one would turn into an
    // enormous size here.
    std::vector<unsigned char> out, row(std::size_t(std::max(w, 0)) * 3);
    PngErrorState err;
    // Bad sizes and failed encodings both end with `out` empty. Clearing matters after an error
    // halfway, as writeEncoded() would otherwise save the partial file.
    if (w <= 0 || h <= 0 || !pngEncode(rowAt, w, h, withAlpha, PngEffort::Small, &out, &row, &err))
        out.clear();
    return writeEncoded(out, fullPath);
}

} // namespace eng
