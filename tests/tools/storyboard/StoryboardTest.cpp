// The storyboard of a run: the shots of a script in its order, the pictures found for them, and
// the grid written with one cell each (an unreadable picture is counted, not drawn).
#include "tools/storyboard/Storyboard.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(StoryboardTest, ShotsInTheScriptsOrder) {
    // Three of these lines name a shot: a trailing comment and extra spaces are dropped, while a
    // commented line, a name of two words and the word "shots" yield nothing.
    const std::string script = "wait 1\n"
                               "shot loading   # the first screen\n"
                               "# shot commented\n"
                               "tap btn_play\n"
                               "shot home\n"
                               "  shot   overlay\n"
                               "shot two words\n"
                               "shots x\n";
    EXPECT_EQ(mm::storyboard::shotNames(script), (std::vector<std::string>{"loading", "home", "overlay"}));
}

TEST(StoryboardTest, TheGridHoldsEveryShotFoundAndNamesTheMissingOnes) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("mm-storyboard-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* name : {"a", "b"}) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 96);
        ASSERT_EQ(cairo_surface_write_to_png(s, (dir / (std::string(name) + ".png")).c_str()),
                  CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
    // The file exists but cannot be decoded, so it gets a cell and is found out when the grid is
    // written. The temporary stream closes at the end of this statement, which puts the text on
    // disk before it is read.
    std::ofstream(dir / "c.png") << "not a picture";
    std::vector<std::string> missing;
    const auto cells = mm::storyboard::cells({"a", "gone", "b", "c"}, dir.string(), missing);
    EXPECT_EQ(missing, std::vector<std::string>{"gone"});
    ASSERT_EQ(cells.size(), 3u);
    // The number in a title is the shot's place in the script, not among the cells: "gone" was
    // second, so b keeps 3.
    EXPECT_EQ(cells[0].title, "1. a");
    EXPECT_EQ(cells[1].title, "3. b");

    mm::grid::Layout layout;
    layout.columns = 2;
    layout.pictureWidth = 100;
    layout.pictureHeight = 150;
    const mm::grid::Result r = mm::grid::write((dir / "board.png").string(), cells, layout);
    EXPECT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.unreadable, 1);
    cairo_surface_t* board = cairo_image_surface_create_from_png((dir / "board.png").c_str());
    ASSERT_EQ(cairo_surface_status(board), CAIRO_STATUS_SUCCESS);
    // Two pictures of 100 plus the space around them: wider than 200, yet too narrow for a third
    // column.
    EXPECT_GT(cairo_image_surface_get_width(board), 2 * 100);
    EXPECT_LT(cairo_image_surface_get_width(board), 3 * 100);
    EXPECT_GT(cairo_image_surface_get_height(board), 2 * 150); // three cells in two columns: two rows
    cairo_surface_destroy(board);
    fs::remove_all(dir);
    // With no cells, and the folder already removed, the result must say that nothing was written.
    EXPECT_FALSE(mm::grid::write((dir / "none.png").string(), {}, layout).written);
}

} // namespace
