// A decoded picture in memory: straight (not premultiplied) RGBA, 8 bits per
// channel, rows top to bottom. Loads PNG and JPEG, saves PNG (with or without
// alpha) and JPEG (never alpha). Bad input yields one error line and no picture.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Image : public Ref {
public:
    enum class Format { Unknown, PNG, JPEG };

    // The picture limit, fitted to the game: its largest picture is a full-resolution screenshot
    // (or a render texture) of the largest frame it runs in, 4096 x 4096 pixels (a 4K screen
    // either way round); the frame setting is held to it. Larger pictures, and files declaring
    // a larger size, are refused before any pixel memory is allocated.
    static constexpr int kMaxDimension = 4096;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t(kMaxDimension) * kMaxDimension * 4;
    // True when a w x h RGBA picture is within the limits above.
    static bool isSizeAllowed(std::int64_t width, std::int64_t height);

    // Under automatic release; nullptr (and one error line) when the file is missing or bad.
    static Image* createWithImageFile(const std::string& path);
    // The bytes of a picture file found through FileUtils; nothing (and one error line) when it is
    // missing or cannot be read.
    static std::optional<std::vector<unsigned char>> readFile(const std::string& path);
    static Image* createWithImageData(const unsigned char* data, std::size_t size,
                                      const std::string& nameForErrors = "<memory>");
    // Copies `rgba` (width * height * 4 bytes, straight alpha, top row first).
    static Image* createWithRawData(const unsigned char* rgba, int width, int height);
    // A picture filled with one colour.
    static Image* create(int width, int height, Color4B fill = Color4B::TRANSPARENT_BLACK);

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, std::size_t size, const std::string& nameForErrors);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Straight RGBA bytes, top row first, width * 4 bytes per row.
    const unsigned char* getData() const { return _rgba.data(); }
    unsigned char* getData() { return _rgba.data(); }
    std::size_t getDataLen() const { return _rgba.size(); }
    // False for pictures decoded from JPEG or PNG without an alpha channel.
    bool hasAlpha() const { return _hasAlpha; }
    void setHasAlpha(bool a) { _hasAlpha = a; }
    Format getFileType() const { return _fileType; }
    // (0, 0) is the top-left pixel. Out of range reads give transparent black.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);
    // Reverses the order of the rows (top becomes bottom).
    void flipRows();

    // How PNG encoding trades size for speed: Small for files that are kept (screenshots, shared
    // photos: each row filtered as suits it best), Quick for a working file the game writes often
    // and soon reads back (rows unfiltered, light compression: about four times faster, and for
    // drawn art with clear margins no larger).
    enum class PngEffort { Small, Quick };

    // Encodes to PNG or JPEG bytes; empty on failure.
    std::vector<unsigned char> encodePNG(bool withAlpha, PngEffort effort = PngEffort::Small) const;
    std::vector<unsigned char> encodeJPEG(int quality = 90) const;
    // Writes atomically to a full path. The format follows the extension (.png, .jpg,
    // .jpeg); JPEG never carries alpha. False (and one error line) on failure.
    bool saveToFile(const std::string& fullPath, bool withAlpha = true,
                    PngEffort effort = PngEffort::Small) const;
    static Format formatForPath(const std::string& path);
    // A w x h picture given a row at a time (`rowAt(y)`: w * 4 bytes of RGBA, valid until the
    // next call), encoded as PNG and written as saveToFile() does, without a copy of the whole
    // picture. False (and one error line) on failure.
    static bool savePngRows(const std::string& fullPath, int w, int h, bool withAlpha,
                            const std::function<const unsigned char*(int y)>& rowAt);

protected:
    Image() = default;

private:
    bool decodePNG(const unsigned char* data, std::size_t size, const std::string& name);
    bool decodeJPEG(const unsigned char* data, std::size_t size, const std::string& name);

    int _width = 0, _height = 0;
    bool _hasAlpha = true;
    Format _fileType = Format::Unknown;
    std::vector<unsigned char> _rgba;
};

} // namespace eng
