// Resizing the screen's colour indices for the terminal so that a line one
// pixel wide never vanishes: a pixel of the result takes the most frequent
// colour of its box of screen pixels that is no background colour; the
// background only where the whole box is background. Growing repeats
// pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "screen/screen.h"

// src is src_w by src_h indices (rows of src_w), dst dst_w by dst_h;
// background[i] tells whether index i shows as the background.
void scale_picture(const uint8_t* src, int src_w, int src_h, uint8_t* dst, int dst_w, int dst_h,
                   const bool background[16]);

// The source box behind each target pixel, worked out once for a pair of
// sizes, and which target columns each tile column of the screen reaches:
// a frame then resizes only the pixels whose boxes hold a changed tile.
struct scale_plan {
    int src_w = 0, src_h = 0, dst_w = 0, dst_h = 0;
    std::vector<uint16_t> x_first, x_last;  // [first, last) of each target column
    std::vector<uint16_t> y_first, y_last;  // and of each target row
    // Per tile column: the first target column whose box reaches it, and
    // one past the last.
    uint16_t tile_low[tiles_across], tile_high[tiles_across];
};

// Plans for these sizes; nothing to do when the plan is for them already.
void plan_scale(scale_plan& plan, int src_w, int src_h, int dst_w, int dst_h);

// Resizes the target pixels of columns [x0, x1) and rows [y0, y1).
void scale_part(const uint8_t* src, const scale_plan& plan, uint8_t* dst, int x0, int x1, int y0,
                int y1, const bool background[16]);

// The target columns, as runs [runs[2k], runs[2k+1]), whose boxes in target
// rows [y0, y1) hold a changed tile of the screen (640 wide): their count,
// at most tiles_across / 2 + 1.
int changed_columns(const scale_plan& plan, const tile_map& tiles, int y0, int y1, int* runs);
constexpr int changed_runs_most = tiles_across / 2 + 1;
