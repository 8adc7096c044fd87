/*
 * Turns the terminal's size into a grid of cells and centres a 4:3 picture on it. The same fitting
 * routine counts in whole cells for symbols and in single pixels for images.
 */
#include "picture_fit.h"

cell_grid terminal_cells(int cols, int rows, int px_w, int px_h)
{
    cell_grid grid{cols < 1 ? 1 : cols, rows < 1 ? 1 : rows, 8, 16};
    // With fewer pixels than cells the division would give a cell size of 0, which the later
    // placing divides by, so 8x16 stays.
    if (px_w >= grid.cols && px_h >= grid.rows) {
        grid.cell_w = px_w / grid.cols;
        grid.cell_h = px_h / grid.rows;
    }
    return grid;
}

// The 4:3 size in units of unit_w by unit_h that fits across by down, rounded
// to the nearest unit.
static void fit_four_three(int across, int down, int unit_w, int unit_h, int& w, int& h)
{
    h = down;
    // Adding half the divisor rounds: 25 rows of 8x16 cells give (1600 + 12) / 24 = 67 columns.
    w = int((4LL * h * unit_h + 3LL * unit_w / 2) / (3LL * unit_w));
    if (w > across) {
        w = across;
        h = int((3LL * w * unit_w + 2LL * unit_h) / (4LL * unit_h));
    }
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    if (h > down)
        h = down;
}

picture_place place_in_cells(const cell_grid& grid)
{
    picture_place place{};
    fit_four_three(grid.cols, grid.rows, grid.cell_w, grid.cell_h, place.cols, place.rows);
    place.col = (grid.cols - place.cols) / 2;
    place.row = (grid.rows - place.rows) / 2;
    place.width = place.cols * grid.cell_w;
    place.height = place.rows * grid.cell_h;
    return place;
}

picture_place place_image(const cell_grid& grid, int most_w, int most_h)
{
    picture_place place{};
    int across = grid.cols * grid.cell_w, down = grid.rows * grid.cell_h;
    if (most_w > 0 && across > most_w)
        across = most_w;
    if (most_h > 0 && down > most_h)
        down = most_h;
    fit_four_three(across, down, 1, 1, place.width, place.height);
    // Rounded up, so a partly covered cell counts: 533 pixels over 8 wide cells take 67.
    place.cols = (place.width + grid.cell_w - 1) / grid.cell_w;
    place.rows = (place.height + grid.cell_h - 1) / grid.cell_h;
    place.col = (grid.cols - place.cols) / 2;
    place.row = (grid.rows - place.rows) / 2;
    return place;
}
