// A fast decoder for the PNG files the resource build writes: 8 bits per channel, RGB or RGBA,
// not interlaced, no palette nor transparency chunk. The image data is inflated in one go by
// libdeflate and unfiltered row by row straight into the caller's rows, as straight RGBA or as
// cairo's premultiplied ARGB32. Any other kind of file, and any damage, is left to libpng, which
// then decides what to show and says what is wrong: this decoder never reports an error itself.
#pragma once

#include <cstddef>

namespace eng {

class PngDecoder {
public:
    enum class Output {
        StraightRgba,       // 4 bytes a pixel, R G B A, as Image keeps pictures
        PremultipliedArgb32 // native-endian 0xAARRGGBB words, as cairo's ARGB32 surfaces
    };

    // True when `data` is a PNG file of the kind handled here (its header and chunks are
    // intact); then width(), height() and hasAlpha() tell the picture. The bytes must outlive
    // decode().
    bool open(const unsigned char* data, std::size_t size);
    int width() const { return _width; }
    int height() const { return _height; }
    bool hasAlpha() const { return _channels == 4; }

    // Decodes into height() rows of `stride` bytes starting at `out`. False when the image
    // data is damaged (the rows then hold nothing to rely on). `room`, when more than the rows,
    // is the bytes that may be written from `out` on: into rows without gaps, with room enough,
    // the compressed data is inflated into the end of it and needs no buffer of its own (an RGB
    // picture's rows always leave room enough; an RGBA picture's need inPlaceSpare() bytes more).
    bool decode(unsigned char* out, std::size_t stride, Output output, std::size_t room = 0) const;
    // The pixels a PNG file's header gives its picture (0 when it has none), read without
    // checking the file: what decoding it will cost, before it is opened.
    static std::size_t pixelsOf(const unsigned char* data, std::size_t size);
    // The bytes of room past its rows that let a picture of `height` rows be inflated in place.
    static std::size_t inPlaceSpare(int height) { return std::size_t(height) + 1; }

private:
    const unsigned char* _file = nullptr;
    std::size_t _fileSize = 0;
    std::size_t _firstData = 0; // offset of the first IDAT chunk
    int _dataChunks = 0;
    std::size_t _dataBytes = 0; // compressed bytes in all IDAT chunks
    int _width = 0, _height = 0, _channels = 0;
};

} // namespace eng
