// The storyboard of an autoplay run: the names of the script's screenshots in the order the
// script takes them, and the grid of those pictures, each with its name.
#pragma once

#include "tools/picturegrid/PictureGrid.h"

#include <string>
#include <vector>

namespace mm::storyboard {

// The NAME of every "shot NAME" line of a script, in order (comments and other lines skipped).
std::vector<std::string> shotNames(const std::string& scriptText);

// Cells for the shots found in `shotsDir` (NAME.png); names without a picture go to `missing`.
std::vector<grid::Cell> cells(const std::vector<std::string>& names, const std::string& shotsDir,
                              std::vector<std::string>& missing);

} // namespace mm::storyboard
