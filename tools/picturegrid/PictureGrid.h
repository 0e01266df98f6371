// Pictures drawn on one grid, each scaled into its cell with a title and a note under it, written
// as one PNG: the contact sheet of every resource picture and the storyboard of an autoplay run.
#pragma once

#include <string>
#include <vector>

namespace mm::grid {

struct Cell {
    std::string picture; // PNG file
    std::string title;
    std::string note; // empty: the picture's size in pixels
};

struct Layout {
    int columns = 8;
    int pictureWidth = 150, pictureHeight = 150; // a picture is scaled down (never up) to fit
    bool checkerboard = true;                    // behind each picture, so transparency shows
    double titleSize = 10;
};

struct Result {
    bool written = false;
    int unreadable = 0; // pictures that could not be read (their cell says so)
    std::string error;
};

Result write(const std::string& outPng, const std::vector<Cell>& cells, const Layout& layout);

} // namespace mm::grid
