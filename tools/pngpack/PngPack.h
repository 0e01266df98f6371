// Packs the resource build's PNG pictures for the game's own decoder (engine/render/PngDecoder):
// the same pixels, the same kind of PNG (8 bits a channel, RGB or RGBA, its other chunks kept as
// they are), with every row stored unfiltered, or every row but the first predicted from the row
// above, whichever compresses smaller, and deflated hard. Undoing either is a plain copy or a
// sum of two rows that runs many pixels at a time, where the filters an encoder picks row by row
// (most costly the ones that predict a pixel from its left neighbour) are undone a pixel at a
// time; flat art also compresses smaller unfiltered than filtered.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pngpack {

// The packed file of the PNG file `png`; nothing, with the reason in `error`, when it is damaged
// or not a picture of 8 bits a channel, RGB or RGBA, not interlaced.
std::optional<std::vector<unsigned char>> pack(const std::vector<unsigned char>& png, std::string& error);

// Whether the PNG file `png` is packed: a picture pack() reads, every row stored as pack() stores
// them.
bool isPacked(const std::vector<unsigned char>& png);

// Packs the file at `path` in place (a new file that replaces it); false with the reason.
bool packFile(const std::string& path, std::string& error);

} // namespace pngpack
