#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "displays/terminal/picture_fit.h"
#include "displays/terminal/terminal_picture.h"
#include "screen/raster.h"
#include "terminal_screen.h"

namespace {

constexpr int W = 640;

struct screen_picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(W) * 480, 0);
    int height = 480;
    uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // The tiles changed since the frame before, as the machine marks them.
    tile_map changed{};
    void line(int x0, int y0, int x1, int y1, uint8_t colour)
    {
        raster_line(pixels.data(), W, int16_t(height), int16_t(x0), int16_t(y0), int16_t(x1),
                    int16_t(y1), colour);
        tile_map marked;
        tiles_wanted(true);
        tiles_take(marked);
        tiles_mark_line(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
        tiles_take(marked);
        tiles_wanted(false);
        for (int y = 0; y < tiles_down; ++y)
            for (int w = 0; w < tile_words; ++w)
                changed.rows[y][w] |= marked.rows[y][w];
    }
    // A frame taken: what changes next is marked afresh.
    screen_picture taken()
    {
        screen_picture frame = *this;
        changed = tile_map{};
        return frame;
    }
};

std::string render(const screen_picture& s, const terminal_size& size)
{
    std::string out;
    terminal_picture_render(s.pixels.data(), s.height, s.rgb, size, out);
    return out;
}

// With the frame's changed tiles, as the terminal display renders.
std::string render_changed(const screen_picture& s, const terminal_size& size)
{
    std::string out;
    terminal_picture_render(s.pixels.data(), s.height, s.rgb, size, &s.changed, out);
    return out;
}

terminal_kind symbols_in(colour_depth depth, bool quarters = true, bool spaces = false)
{
    return terminal_kind{picture_kind::symbols, depth, quarters, false, spaces};
}

const char* depth_name(colour_depth d)
{
    return d == colour_depth::direct ? "direct" : d == colour_depth::indexed_256 ? "256" : "16";
}

// ---- block symbols ----

struct size_case {
    int cols, rows, px_w, px_h;
    bool quarters;
    colour_depth depth;
    bool spaces = false;  // no UTF-8
};

void PrintTo(const size_case& c, std::ostream* out)
{
    *out << c.cols << "x" << c.rows << (c.px_w ? " with pixels" : "")
         << (c.spaces     ? " spaces "
             : c.quarters ? " quarters "
                          : " halves ")
         << depth_name(c.depth);
}

class symbols_frame : public testing::TestWithParam<size_case> {};

// The first frame sets every cell: the picture's, black round it, never
// writing past the last column (which would wrap or scroll).
TEST_P(symbols_frame, sets_every_cell_and_stays_on_the_screen)
{
    const size_case& c = GetParam();
    terminal_picture_setup(symbols_in(c.depth, c.quarters));
    screen_picture s;
    s.line(0, 0, 639, 479, 14);
    s.line(0, 479, 639, 0, 9);
    terminal_size size{c.cols, c.rows, c.px_w, c.px_h};
    terminal_screen screen(c.cols, c.rows);
    play(screen, render(s, size));
    EXPECT_EQ(screen.faults, "");
    picture_place place = place_in_cells(terminal_cells(c.cols, c.rows, c.px_w, c.px_h));
    uint32_t black = c.depth == colour_depth::indexed_256 ? 16 : 0;
    for (int y = 0; y < c.rows; ++y)
        for (int x = 0; x < c.cols; ++x) {
            const screen_cell& cell = screen.at(x, y);
            ASSERT_TRUE(cell.colour_set) << x << "," << y;
            bool inside = x >= place.col && x < place.col + place.cols && y >= place.row &&
                          y < place.row + place.rows;
            if (!inside) {
                ASSERT_EQ(cell.glyph, uint32_t(' ')) << x << "," << y;
                ASSERT_EQ(cell.bg, black) << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(terminals, symbols_frame,
                         testing::Values(size_case{80, 25, 0, 0, true, colour_depth::direct},
                                         size_case{200, 60, 0, 0, true, colour_depth::direct},
                                         size_case{40, 10, 0, 0, true, colour_depth::indexed_256},
                                         size_case{300, 50, 0, 0, true, colour_depth::indexed_16},
                                         size_case{80, 60, 640, 960, true, colour_depth::direct},
                                         size_case{80, 25, 0, 0, false, colour_depth::indexed_16},
                                         size_case{1, 1, 0, 0, true, colour_depth::direct},
                                         size_case{3, 2, 0, 0, false, colour_depth::indexed_256}));

struct visible_case {
    const char* name;
    int x0, y0, x1, y1;
    colour_depth depth;
    bool quarters;
};

void PrintTo(const visible_case& c, std::ostream* out)
{
    *out << c.name << " " << depth_name(c.depth) << (c.quarters ? " quarters" : " halves");
}

class thin_line : public testing::TestWithParam<visible_case> {};

// A line one pixel wide, in a dark colour on black, shows in every column
// (or row) of cells it crosses at 80x25.
TEST_P(thin_line, shows_all_along_at_80x25)
{
    const visible_case& c = GetParam();
    terminal_picture_setup(symbols_in(c.depth, c.quarters));
    screen_picture s;
    s.rgb[6] = 0x301800;  // dim brown
    s.line(c.x0, c.y0, c.x1, c.y1, 6);
    terminal_screen screen(80, 25);
    play(screen, render(s, terminal_size{80, 25, 0, 0}));
    ASSERT_EQ(screen.faults, "");
    picture_place place = place_in_cells(terminal_cells(80, 25, 0, 0));
    uint32_t black = c.depth == colour_depth::indexed_256 ? 16 : 0;
    bool across = std::abs(c.x1 - c.x0) >= std::abs(c.y1 - c.y0);
    int first = across ? std::min(c.x0, c.x1) * place.cols / W
                       : std::min(c.y0, c.y1) * place.rows / 480;
    int last = across ? std::max(c.x0, c.x1) * place.cols / W
                      : std::max(c.y0, c.y1) * place.rows / 480;
    for (int step = first; step <= last; ++step) {
        bool seen = false;
        int other = across ? place.rows : place.cols;
        for (int i = 0; i < other && !seen; ++i) {
            int x = place.col + (across ? step : i), y = place.row + (across ? i : step);
            for (int q = 0; q < 4; ++q) {
                uint32_t shown = quarter_colour(screen.at(x, y), q);
                seen = seen || (shown != black && shown != 0xFFFFFFFE);
            }
        }
        EXPECT_TRUE(seen) << "no trace of the line at " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    lines, thin_line,
    testing::Values(visible_case{"across", 0, 237, 639, 237, colour_depth::direct, true},
                    visible_case{"down", 330, 0, 330, 479, colour_depth::direct, true},
                    visible_case{"diagonal", 0, 0, 639, 479, colour_depth::direct, true},
                    visible_case{"shallow", 0, 100, 639, 130, colour_depth::indexed_256, true},
                    visible_case{"steep", 300, 0, 340, 479, colour_depth::indexed_16, true},
                    visible_case{"bottom_edge", 0, 479, 639, 479, colour_depth::indexed_16, false},
                    visible_case{"left_edge", 0, 0, 0, 479, colour_depth::direct, false}));

// A cell crossed by two lines on black keeps both visible rather than
// letting one fall into the background.
TEST(symbols, keep_a_line_when_two_cross_a_cell)
{
    terminal_picture_setup(symbols_in(colour_depth::direct));
    screen_picture s;
    // Two short lines inside one cell's quarters: light red top left, dark
    // blue bottom right, nearer to the black than to the red.
    picture_place place = place_in_cells(terminal_cells(80, 25, 0, 0));
    int cell_w = W / place.cols + 1, cell_h = 480 / place.rows + 1;
    int x = 10 * W / place.cols + 1, y = 10 * 480 / place.rows + 1;
    s.line(x, y, x + cell_w / 4, y, 12);
    s.line(x + cell_w - 3, y + cell_h - 3, x + cell_w - 3, y + cell_h - 6, 1);
    terminal_screen screen(80, 25);
    play(screen, render(s, terminal_size{80, 25, 0, 0}));
    const screen_cell& cell = screen.at(place.col + 10, place.row + 10);
    int lit = 0;
    for (int q = 0; q < 4; ++q)
        lit += quarter_colour(cell, q) != 0;
    EXPECT_EQ(lit, 2) << std::hex << cell.glyph << " " << cell.fg << " " << cell.bg;
}

// Without UTF-8 every cell is a space in the most frequent colour of its
// part of the screen that is not the background, else the background's.
TEST(symbols, without_utf8_are_spaces_in_the_colour_of_their_picture)
{
    for (int cols : {80, 133}) {
        terminal_picture_setup(symbols_in(colour_depth::direct, true, true));
        screen_picture s;
        for (int i = 0; i < 12; ++i)
            s.line(53 * i, 0, 639 - 41 * i, 479, uint8_t(1 + i % 15));
        int rows = cols * 3 / 10;
        terminal_screen screen(cols, rows);
        play(screen, render(s, terminal_size{cols, rows, 0, 0}));
        ASSERT_EQ(screen.faults, "");
        picture_place place = place_in_cells(terminal_cells(cols, rows, 0, 0));
        for (int y = 0; y < place.rows; ++y)
            for (int x = 0; x < place.cols; ++x) {
                int count[16] = {};
                for (int py = y * 480 / place.rows; py < (y + 1) * 480 / place.rows; ++py)
                    for (int px = x * W / place.cols; px < (x + 1) * W / place.cols; ++px)
                        ++count[s.pixels[size_t(py) * W + size_t(px)]];
                int best = 0;
                for (int i = 1; i < 16; ++i)
                    if (count[i] > 0 && (best == 0 || count[i] > count[best]))
                        best = i;
                const screen_cell& cell = screen.at(place.col + x, place.row + y);
                ASSERT_EQ(cell.glyph, uint32_t(' ')) << x << "," << y;
                ASSERT_EQ(cell.bg, s.rgb[best]) << cols << ": " << x << "," << y;
            }
    }
}

// ---- frames after the first ----

class later_frames : public testing::TestWithParam<std::tuple<size_case, bool>> {};

// Each frame sends only what changed (found from the changed tiles, or by
// comparing the whole screen); played in turn they leave the screen as a
// whole drawing of the last frame would.
TEST_P(later_frames, bring_the_screen_to_what_a_whole_frame_shows)
{
    const size_case& c = std::get<0>(GetParam());
    bool tiles = std::get<1>(GetParam());
    terminal_size size{c.cols, c.rows, c.px_w, c.px_h};
    terminal_screen running(c.cols, c.rows);
    terminal_picture_setup(symbols_in(c.depth, c.quarters, c.spaces));
    screen_picture s;
    std::vector<screen_picture> frames;
    s.changed.all = true;
    for (int i = 0; i < 6; ++i) {
        s.line(20 * i, 0, 639 - 30 * i, 479, uint8_t(1 + i));
        s.line(0, 40 * i, 639, 479 - 25 * i, uint8_t(9 + i));
        // Short lines, a tile or two, in the last frames.
        s.line(300 + 7 * i, 200, 305 + 7 * i, 203, uint8_t(10 + i));
        frames.push_back(s.taken());
    }
    s.line(5, 5, 6, 6, 12);
    frames.push_back(s.taken());
    frames.push_back(s.taken());  // nothing drawn
    s.rgb[3] = 0x808000;          // a new palette
    s.rgb[0] = 0x000020;          // the background takes part
    s.changed.all = true;
    frames.push_back(s.taken());
    s.pixels.assign(s.pixels.size(), 0);  // cleared
    s.changed.all = true;
    s.line(100, 100, 200, 300, 15);
    frames.push_back(s.taken());
    s.height = 350;  // another mode
    s.changed.all = true;
    s.line(0, 349, 639, 0, 4);
    frames.push_back(s.taken());

    for (size_t i = 0; i < frames.size(); ++i) {
        std::string out = tiles ? render_changed(frames[i], size) : render(frames[i], size);
        play(running, out);
        ASSERT_EQ(running.faults, "") << "frame " << i;
        if (!tiles) {
            EXPECT_EQ(render(frames[i], size), "") << "frame " << i << " again";
        }

        terminal_screen whole(c.cols, c.rows);
        terminal_picture_redraw_all();
        std::string all = render(frames[i], size);
        if (i > 0) {
            EXPECT_LT(out.size(), all.size()) << "frame " << i;
        }
        play(whole, all);
        // Drawn whole, the next frame has the whole picture to go from.
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.cols; ++x)
                for (int q = 0; q < 4; ++q)
                    ASSERT_EQ(quarter_colour(running.at(x, y), q),
                              quarter_colour(whole.at(x, y), q))
                        << "frame " << i << " cell " << x << "," << y << " quarter " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(
    terminals, later_frames,
    testing::Combine(
        testing::Values(size_case{80, 25, 0, 0, true, colour_depth::direct},
                        size_case{200, 60, 1600, 1020, true, colour_depth::indexed_256},
                        size_case{80, 25, 0, 0, false, colour_depth::indexed_16},
                        size_case{400, 120, 0, 0, true, colour_depth::direct},
                        size_case{37, 11, 0, 0, false, colour_depth::direct},
                        size_case{5, 3, 0, 0, true, colour_depth::direct},
                        size_case{80, 25, 0, 0, true, colour_depth::direct, true},
                        size_case{133, 41, 0, 0, true, colour_depth::indexed_256, true}),
        testing::Bool()));

TEST(symbols, draw_the_whole_terminal_again_when_it_changes_size)
{
    terminal_picture_setup(symbols_in(colour_depth::direct));
    screen_picture s;
    s.line(0, 0, 639, 479, 12);
    render(s, terminal_size{80, 25, 0, 0});
    terminal_screen screen(100, 30);
    play(screen, render(s, terminal_size{100, 30, 0, 0}));
    EXPECT_EQ(screen.faults, "");
    for (const screen_cell& cell : screen.cells)
        ASSERT_TRUE(cell.colour_set);
}

// ---- the Linux console ----

terminal_kind console_kind(bool spaces = false)
{
    return terminal_kind{picture_kind::symbols, colour_depth::linux_console, false, false, spaces};
}

// What the console shows in a half (0 the top, 2 the bottom) of a cell:
// what its colour is set to.
uint32_t console_shows(const terminal_screen& screen, int x, int y, int q)
{
    uint32_t colour = quarter_colour(screen.at(x, y), q);
    return colour < 16 ? screen.palette[colour] : 0xFFFFFFFE;
}

uint32_t next_random(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

// A figure's palette (black, then 15 colours of the VGA's 64 levels) and
// lines in every colour of it, crossing all over the screen.
screen_picture console_figure(uint32_t state, int lines)
{
    screen_picture s;
    for (int i = 1; i < 16; ++i) {
        s.rgb[i] = 0;
        for (int k = 0; k < 3; ++k)
            s.rgb[i] = s.rgb[i] << 8 | (next_random(state) % 64 * 255 + 31) / 63;
    }
    for (int i = 0; i < lines; ++i) {
        int x0 = int(next_random(state) % W), y0 = int(next_random(state) % 480);
        int x1 = int(next_random(state) % W), y1 = int(next_random(state) % 480);
        s.line(x0, y0, x1, y1, uint8_t(1 + i % 15));
    }
    return s;
}

// The console colour set to rgb for the picture, or -1.
int console_colour_of(const console_palette& p, uint32_t rgb)
{
    for (int n = 0; n < 16; ++n)
        if ((p.used >> n & 1) && p.rgb[n] == rgb)
            return n;
    return -1;
}

struct console_case {
    int cols, rows;
};

void PrintTo(const console_case& c, std::ostream* out)
{
    *out << c.cols << "x" << c.rows;
}

class console_frame : public testing::TestWithParam<console_case> {};

// Played on the Linux console as its kernel takes SGR and ESC ] P, each
// half of each cell shows the picture's own colour, as the same half
// blocks in direct colour show it: but where both colours of a cell are
// above 7 (neither can be a background there), one of them then shows in
// its ground. The margins are black.
TEST_P(console_frame, shows_each_half_in_the_pictures_own_colour)
{
    const console_case& c = GetParam();
    terminal_size size{c.cols, c.rows, 0, 0};
    for (uint32_t state = 1; state <= 4; ++state) {
        screen_picture s = console_figure(state, 60);
        terminal_picture_setup(symbols_in(colour_depth::direct, false));
        terminal_screen direct(c.cols, c.rows);
        play(direct, render(s, size));
        terminal_picture_setup(console_kind());
        terminal_screen console(c.cols, c.rows, true);
        std::string out = render(s, size);
        play(console, out);
        ASSERT_EQ(console.faults, "");
        console_palette p;
        console_palette_for(s.rgb, p);
        int exact = 0, grounded = 0;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.cols; ++x) {
                uint32_t want[2] = {quarter_colour(direct.at(x, y), 0),
                                    quarter_colour(direct.at(x, y), 2)};
                uint32_t got[2] = {console_shows(console, x, y, 0),
                                   console_shows(console, x, y, 2)};
                if (want[0] == got[0] && want[1] == got[1]) {
                    ++exact;
                    continue;
                }
                int top = console_colour_of(p, want[0]), bottom = console_colour_of(p, want[1]);
                ASSERT_GE(top, 8) << "palette " << state << " cell " << x << "," << y;
                ASSERT_GE(bottom, 8) << "palette " << state << " cell " << x << "," << y;
                ASSERT_TRUE((got[0] == want[0] && got[1] == p.rgb[p.ground[bottom]]) ||
                            (got[1] == want[1] && got[0] == p.rgb[p.ground[top]]))
                    << "palette " << state << " cell " << x << "," << y;
                ++grounded;
            }
        EXPECT_LT(grounded * 5, exact) << "palette " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(terminals, console_frame,
                         testing::Values(console_case{80, 25}, console_case{160, 64},
                                         console_case{37, 11}, console_case{240, 67}));

// Frames in turn, the palette changing between figures and the background
// taking part, leave the console showing what one whole frame shows on a
// console whose colours were just set back: its colours sent only when
// they changed, and only those that changed.
TEST(linux_console, frames_in_turn_show_what_a_whole_frame_shows)
{
    terminal_size size{80, 25, 0, 0};
    terminal_picture_setup(console_kind());
    terminal_screen running(80, 25, true);
    screen_picture s = console_figure(5, 0);
    s.changed.all = true;
    struct step {
        screen_picture frame;
        int colours_sent;  // -1: any
    };
    std::vector<step> steps;
    uint32_t state = 9;
    for (int i = 0; i < 30; ++i) {
        s.line(int(next_random(state) % W), int(next_random(state) % 480),
               int(next_random(state) % W), int(next_random(state) % 480), uint8_t(1 + i % 15));
        steps.push_back({s.taken(), i == 0 ? 16 : 0});
    }
    steps.push_back({s.taken(), 0});  // nothing drawn
    s.rgb[5] = s.rgb[5] ^ 0x404040;   // one colour changes
    steps.push_back({s.taken(), 1});
    screen_picture next = console_figure(6, 20);  // a new figure, cleared
    next.changed.all = true;
    steps.push_back({next.taken(), -1});
    next.rgb[0] = 0x102030;  // the background takes part
    next.changed.all = true;
    steps.push_back({next.taken(), -1});
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string out = render_changed(steps[i].frame, size);
        play(running, out);
        ASSERT_EQ(running.faults, "") << "frame " << i;
        int sent = 0;
        for (size_t at = out.find("\x1b]P"); at != std::string::npos;
             at = out.find("\x1b]P", at + 1))
            ++sent;
        if (steps[i].colours_sent >= 0) {
            EXPECT_EQ(sent, steps[i].colours_sent) << "frame " << i;
        }
        terminal_screen whole(80, 25, true);
        terminal_picture_redraw_all();
        play(whole, render(steps[i].frame, size));
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x)
                for (int q : {0, 2})
                    ASSERT_EQ(console_shows(running, x, y, q), console_shows(whole, x, y, q))
                        << "frame " << i << " cell " << x << "," << y << " half " << q;
    }
}

// Without UTF-8 each cell is a space, its background one of the console's
// 0-7: the colour of its picture, or that colour's ground.
TEST(linux_console, without_utf8_has_spaces_in_backgrounds_it_shows)
{
    screen_picture s = console_figure(8, 40);
    terminal_size size{80, 25, 0, 0};
    terminal_picture_setup(symbols_in(colour_depth::direct, false, true));
    terminal_screen direct(80, 25);
    play(direct, render(s, size));
    terminal_picture_setup(console_kind(true));
    terminal_screen console(80, 25, true);
    play(console, render(s, size));
    ASSERT_EQ(console.faults, "");
    console_palette p;
    console_palette_for(s.rgb, p);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x) {
            const screen_cell& cell = console.at(x, y);
            ASSERT_EQ(cell.glyph, uint32_t(' '));
            ASSERT_LT(cell.bg, 8u);
            int want = console_colour_of(p, direct.at(x, y).bg);
            ASSERT_GE(want, 0);
            EXPECT_EQ(console.palette[cell.bg], p.rgb[p.ground[want]]) << x << "," << y;
        }
}

// ---- images ----

struct image_case {
    int cols, rows, px_w, px_h;
    int height;  // of the screen
};

void PrintTo(const image_case& c, std::ostream* out)
{
    *out << c.cols << "x" << c.rows << " cells, " << c.px_w << "x" << c.px_h << " px, 640x"
         << c.height;
}

class sixel_frame : public testing::TestWithParam<image_case> {};

// One 4:3 image with every pixel set in the screen's colours, above the
// last row (a sixel reaching it scrolls the screen), a thin line kept.
TEST_P(sixel_frame, is_one_whole_image_clear_of_the_last_row)
{
    const image_case& c = GetParam();
    terminal_picture_setup(terminal_kind{picture_kind::sixel, colour_depth::direct, true, false});
    screen_picture s;
    s.height = c.height;
    s.line(0, c.height / 2, 639, c.height / 2 + 1, 13);
    terminal_screen screen(c.cols, c.rows);
    play(screen, render(s, terminal_size{c.cols, c.rows, c.px_w, c.px_h}));
    ASSERT_EQ(screen.faults, "");
    ASSERT_EQ(screen.images.size(), 1u);
    const screen_image& image = screen.images[0];
    cell_grid grid = terminal_cells(c.cols, c.rows, c.px_w, c.px_h);
    EXPECT_LE(image.row * grid.cell_h + image.height, (c.rows - 1) * grid.cell_h);
    EXPECT_LE(image.col * grid.cell_w + image.width, c.cols * grid.cell_w);
    EXPECT_LE(std::abs(image.width * 3 - image.height * 4), 4)
        << image.width << "x" << image.height;
    int columns_with_line = 0;
    std::vector<bool> lit(size_t(image.width), false);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            ASSERT_GE(p, 0) << "pixel not drawn at " << x << "," << y;
            ASSERT_LT(p, 16);
            if (p == 13)
                lit[size_t(x)] = true;
        }
    for (bool b : lit)
        columns_with_line += b;
    EXPECT_EQ(columns_with_line, image.width);
    for (int i = 0; i < 16; ++i)
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int(image.rgb[size_t(i)] >> shift & 255), int(s.rgb[i] >> shift & 255), 2)
                << "colour " << i;
    // Around it the cells are black.
    for (int x = 0; x < image.col; ++x)
        EXPECT_EQ(screen.at(x, c.rows / 2).bg, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    terminals, sixel_frame,
    testing::Values(image_case{80, 25, 640, 425, 480}, image_case{80, 25, 0, 0, 480},
                    image_case{200, 60, 1600, 1020, 480}, image_case{80, 25, 640, 425, 350},
                    image_case{100, 80, 800, 1280, 480}, image_case{20, 2, 200, 40, 480}));

// A sixel image stays within what the terminal takes, and within what is
// worth the memory whatever size the terminal claims.
TEST(sixels, keep_within_the_largest_image)
{
    struct limit_case {
        int cols, rows, px_w, px_h, sixel_w, sixel_h, most_w, most_h;
    };
    const limit_case cases[] = {{172, 70, 1032, 910, 1000, 1000, 1000, 1000},
                                {172, 70, 1032, 910, 0, 0, 1032, 910},
                                {80, 25, 65535, 65535, 0, 0, 2560, 1920},
                                {80, 25, 65535, 65535, 65535, 65535, 2560, 1920},
                                {80, 25, 640, 400, 300, 200, 300, 200}};
    for (const limit_case& c : cases) {
        terminal_kind kind{picture_kind::sixel, colour_depth::direct, true, false};
        kind.sixel_w = c.sixel_w;
        kind.sixel_h = c.sixel_h;
        terminal_picture_setup(kind);
        screen_picture s;
        s.line(0, 0, 639, 479, 12);
        terminal_screen screen(c.cols, c.rows);
        play(screen, render(s, terminal_size{c.cols, c.rows, c.px_w, c.px_h}));
        ASSERT_EQ(screen.images.size(), 1u) << c.px_w << " " << c.sixel_w;
        const screen_image& image = screen.images[0];
        EXPECT_LE(image.width, c.most_w) << c.px_w << " " << c.sixel_w;
        EXPECT_LE(image.height, c.most_h) << c.px_w << " " << c.sixel_w;
        // The largest that fits: one of its sides reaches the bound.
        cell_grid grid = terminal_cells(c.cols, c.rows - 1, c.px_w, c.px_h);
        int room_h = std::min(c.most_h, grid.rows * grid.cell_h);
        int room_w = std::min(c.most_w, grid.cols * grid.cell_w);
        EXPECT_TRUE(image.width >= room_w - 1 || image.height >= room_h - 1)
            << image.width << "x" << image.height;
    }
}

// For mlterm each image fills whole cells, the part past the picture black.
TEST(sixels, fill_whole_cells_where_the_terminal_wants_them)
{
    for (const terminal_size& size : {terminal_size{80, 25, 640, 425}, terminal_size{97, 31, 0, 0},
                                      terminal_size{123, 40, 1107, 760}}) {
        terminal_kind kind{picture_kind::sixel, colour_depth::direct, true, false};
        kind.whole_cells = true;
        terminal_picture_setup(kind);
        screen_picture s;
        s.line(0, 0, 639, 479, 12);
        terminal_screen screen(size.cols, size.rows);
        play(screen, render(s, size));
        ASSERT_EQ(screen.faults, "") << size.cols;
        ASSERT_EQ(screen.images.size(), 1u);
        const screen_image& image = screen.images[0];
        cell_grid grid = terminal_cells(size.cols, size.rows, size.px_w, size.px_h);
        EXPECT_EQ(image.width % grid.cell_w, 0) << size.cols << ": " << image.width;
        EXPECT_EQ(image.height % grid.cell_h, 0) << size.cols << ": " << image.height;
        for (int p : image.pixels)
            ASSERT_GE(p, 0) << "every pixel of its cells set";
        ASSERT_GE(image.rgb.size(), 17u);
        EXPECT_EQ(image.rgb[16], 0u) << "the padding black";
    }
}

class kitty_frame : public testing::TestWithParam<image_case> {};

// A PNG of the screen's colours, no larger than the screen, stretched over
// the 4:3 cells; at full size it is the screen pixel for pixel.
TEST_P(kitty_frame, is_a_png_of_the_screen_over_four_three_cells)
{
    const image_case& c = GetParam();
    terminal_picture_setup(terminal_kind{picture_kind::kitty, colour_depth::direct, true, false});
    screen_picture s;
    s.height = c.height;
    for (int i = 0; i < 40; ++i)
        s.line(i * 16, 0, 639 - i * 16, c.height - 1, uint8_t(i % 15 + 1));
    terminal_screen screen(c.cols, c.rows);
    play(screen, render(s, terminal_size{c.cols, c.rows, c.px_w, c.px_h}));
    ASSERT_EQ(screen.faults, "");
    ASSERT_EQ(screen.images.size(), 1u);
    const screen_image& image = screen.images[0];
    picture_place place = place_in_cells(terminal_cells(c.cols, c.rows, c.px_w, c.px_h));
    EXPECT_EQ(image.col, place.col);
    EXPECT_EQ(image.row, place.row);
    EXPECT_EQ(image.cols, place.cols);
    EXPECT_EQ(image.rows, place.rows);
    EXPECT_LE(image.width, W);
    EXPECT_LE(std::abs(image.width * 3 - image.height * 4), 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image.rgb[size_t(i)], s.rgb[i]);
    if (image.width == W && c.height == 480) {
        for (size_t i = 0; i < s.pixels.size(); ++i)
            ASSERT_EQ(image.pixels[i], s.pixels[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(terminals, kitty_frame,
                         testing::Values(image_case{80, 25, 640, 425, 480},
                                         image_case{200, 60, 1600, 1020, 480},
                                         image_case{200, 60, 0, 0, 480},
                                         image_case{200, 60, 0, 0, 350}));

// The picture area in pixels as the images sent so far leave it, each
// laid over the earlier ones where it sets pixels.
struct image_canvas {
    int col, row, cell_w, cell_h, width, height;
    std::vector<int> pixels;
    void lay(const screen_image& image)
    {
        int left = (image.col - col) * cell_w, top = (image.row - row) * cell_h;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                int p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
                int cx = left + x, cy = top + y;
                if (p >= 0 && cx >= 0 && cy >= 0 && cx < width && cy < height)
                    pixels[size_t(cy) * size_t(width) + size_t(cx)] = p;
            }
    }
};

struct layers_case {
    picture_kind kind;
    bool layers;
    int cols, rows, px_w, px_h;
};

void PrintTo(const layers_case& c, std::ostream* out)
{
    *out << (c.kind == picture_kind::sixel ? "sixels " : "kitty images ")
         << (c.layers ? "laid over " : "replacing cells ") << c.cols << "x" << c.rows;
}

class image_frames : public testing::TestWithParam<std::tuple<layers_case, bool>> {};

// Later frames send less than the whole image and, laid over what the
// terminal shows, make the image a whole frame would. Where the terminal
// replaces whole cells of images, every image sent fills its cells.
TEST_P(image_frames, add_up_to_the_whole_image)
{
    const layers_case& c = std::get<0>(GetParam());
    bool tiles = std::get<1>(GetParam());
    terminal_kind kind{c.kind, colour_depth::direct, true, c.layers};
    terminal_size size{c.cols, c.rows, c.px_w, c.px_h};
    cell_grid grid = terminal_cells(c.cols, c.rows, c.px_w, c.px_h);
    terminal_picture_setup(kind);
    screen_picture s;
    std::vector<screen_picture> frames;
    s.changed.all = true;
    for (int i = 0; i < 5; ++i) {
        s.line(30 * i, 0, 639 - 30 * i, 200 + 20 * i, uint8_t(1 + i));
        frames.push_back(s.taken());
    }
    s.line(600, 470, 639, 479, 9);  // the bottom right corner alone
    frames.push_back(s.taken());
    s.rgb[2] = 0x123456;  // a new palette: all of it again
    s.changed.all = true;
    frames.push_back(s.taken());
    s.pixels.assign(s.pixels.size(), 0);
    s.changed.all = true;
    frames.push_back(s.taken());

    terminal_screen first(c.cols, c.rows);
    play(first, render(frames[0], size));
    ASSERT_EQ(first.images.size(), 1u);
    const screen_image& whole_image = first.images[0];
    image_canvas canvas{whole_image.col,   whole_image.row,    grid.cell_w,       grid.cell_h,
                        whole_image.width, whole_image.height, whole_image.pixels};
    for (size_t i = 1; i < frames.size(); ++i) {
        std::string out = tiles ? render_changed(frames[i], size) : render(frames[i], size);
        terminal_screen later(c.cols, c.rows);
        play(later, out);
        ASSERT_EQ(later.faults, "") << "frame " << i;
        for (const screen_image& image : later.images) {
            if (c.kind == picture_kind::kitty) {
                // One image, edited in place or sent whole again.
                EXPECT_EQ(image.col, whole_image.col);
                EXPECT_EQ(image.row, whole_image.row);
                EXPECT_EQ(image.width, whole_image.width);
                EXPECT_EQ(image.height, whole_image.height);
            }
            canvas.lay(image);
            if (!c.layers) {
                EXPECT_EQ(image.width, whole_image.width);
                EXPECT_TRUE(image.height % grid.cell_h == 0 ||
                            image.row * grid.cell_h + image.height ==
                                whole_image.row * grid.cell_h + whole_image.height);
                for (int p : image.pixels)
                    ASSERT_GE(p, 0) << "frame " << i << ": a clear pixel in a cell it replaces";
            }
        }
        terminal_picture_redraw_all();
        std::string all = render(frames[i], size);
        if (i < 6 && (c.layers || c.kind == picture_kind::sixel)) {
            EXPECT_LT(out.size(), all.size()) << "frame " << i;
        }
        terminal_screen fresh(c.cols, c.rows);
        play(fresh, all);
        ASSERT_EQ(fresh.images.size(), 1u);
        ASSERT_EQ(canvas.pixels, fresh.images[0].pixels) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    terminals, image_frames,
    testing::Combine(testing::Values(layers_case{picture_kind::sixel, true, 80, 25, 640, 425},
                                     layers_case{picture_kind::sixel, false, 80, 25, 640, 425},
                                     layers_case{picture_kind::sixel, false, 200, 60, 0, 0},
                                     layers_case{picture_kind::sixel, true, 100, 80, 800, 1280},
                                     layers_case{picture_kind::sixel, true, 37, 13, 296, 260},
                                     layers_case{picture_kind::kitty, false, 200, 60, 0, 0}),
                     testing::Bool()));

// Images are sent again only when the screen changed; the margins only
// with the first.
TEST(images, are_sent_again_only_when_the_screen_changed)
{
    const picture_kind kinds[] = {picture_kind::sixel, picture_kind::kitty};
    for (picture_kind kind : kinds) {
        terminal_picture_setup(terminal_kind{kind, colour_depth::direct, true, false});
        screen_picture s;
        s.line(0, 0, 639, 479, 12);
        terminal_size size{80, 25, 640, 425};
        render(s, size);
        EXPECT_EQ(render(s, size), "");
        s.line(0, 479, 639, 0, 10);
        std::string second = render(s, size);
        terminal_screen screen(80, 25);
        play(screen, second);
        EXPECT_EQ(screen.faults, "");
        EXPECT_EQ(screen.images.size(), 1u);
        for (const screen_cell& cell : screen.cells)
            ASSERT_FALSE(cell.colour_set);
        terminal_picture_redraw_all();
        terminal_screen again(80, 25);
        play(again, render(s, size));
        EXPECT_EQ(again.images.size(), 1u);
        for (const screen_cell& cell : again.cells)
            ASSERT_TRUE(cell.colour_set);
    }
}

}  // namespace
