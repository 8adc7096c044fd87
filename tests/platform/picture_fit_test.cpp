#include <gtest/gtest.h>

#include <ostream>

#include "displays/terminal/picture_fit.h"

namespace {

struct fit_case {
    int cols, rows, px_w, px_h;
    int col, row, width, height;  // the picture in cells
};

void PrintTo(const fit_case& c, std::ostream* out)
{
    *out << c.cols << "x" << c.rows << " cells";
    if (c.px_w)
        *out << ", " << c.px_w << "x" << c.px_h << " px";
}

class symbols_fit : public testing::TestWithParam<fit_case> {};

TEST_P(symbols_fit, take_the_largest_four_three_cells_centred)
{
    const fit_case& c = GetParam();
    picture_place place = place_in_cells(terminal_cells(c.cols, c.rows, c.px_w, c.px_h));
    EXPECT_EQ(place.col, c.col);
    EXPECT_EQ(place.row, c.row);
    EXPECT_EQ(place.cols, c.width);
    EXPECT_EQ(place.rows, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    terminals, symbols_fit,
    testing::Values(
        // Without a pixel size a cell is taken for 8x16: 4:3 is 8:3 in cells.
        fit_case{80, 25, 0, 0, 6, 0, 67, 25}, fit_case{200, 60, 0, 0, 20, 0, 160, 60},
        fit_case{40, 10, 0, 0, 6, 0, 27, 10}, fit_case{300, 50, 0, 0, 83, 0, 133, 50},
        fit_case{80, 60, 0, 0, 0, 15, 80, 30},  // taller than wide: bands above and below
        fit_case{1, 1, 0, 0, 0, 0, 1, 1}, fit_case{2, 40, 0, 0, 0, 19, 2, 1},
        // xterm's 8x17 cells (DejaVu Sans Mono 10) and square cells.
        fit_case{80, 25, 640, 425, 4, 0, 71, 25}, fit_case{80, 25, 800, 250, 23, 0, 33, 25},
        // A pixel size too small to be true is not believed.
        fit_case{80, 25, 40, 10, 6, 0, 67, 25}));

struct image_case {
    int cols, rows, px_w, px_h;
    int width, height;  // pixels
    int col, row;
};

void PrintTo(const image_case& c, std::ostream* out)
{
    *out << c.cols << "x" << c.rows << " cells, " << c.px_w << "x" << c.px_h << " px";
}

class image_fit : public testing::TestWithParam<image_case> {};

TEST_P(image_fit, is_four_three_in_pixels_inside_the_terminal)
{
    const image_case& c = GetParam();
    cell_grid grid = terminal_cells(c.cols, c.rows, c.px_w, c.px_h);
    picture_place place = place_image(grid);
    EXPECT_EQ(place.width, c.width);
    EXPECT_EQ(place.height, c.height);
    EXPECT_EQ(place.col, c.col);
    EXPECT_EQ(place.row, c.row);
    EXPECT_LE((place.col + place.cols) * grid.cell_w, c.cols * grid.cell_w);
    EXPECT_LE((place.row + place.rows) * grid.cell_h, c.rows * grid.cell_h);
    EXPECT_GE(place.cols * grid.cell_w, place.width);
    EXPECT_GE(place.rows * grid.cell_h, place.height);
}

INSTANTIATE_TEST_SUITE_P(terminals, image_fit,
                         testing::Values(image_case{80, 25, 640, 425, 567, 425, 4, 0},
                                         image_case{80, 24, 640, 408, 544, 408, 6, 0},
                                         image_case{200, 60, 1600, 1020, 1360, 1020, 15, 0},
                                         image_case{100, 80, 800, 1280, 800, 600, 0, 21},
                                         image_case{80, 25, 0, 0, 533, 400, 6, 0}));

}  // namespace
