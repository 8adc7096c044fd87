#include "picture_cells.h"

#include "decimal_text.h"

#include <vector>

namespace {

// A cell as the terminal shows it: the glyph's mask of quarters (or
// halves) in fg, the rest in bg. Kept in one form for each look: a
// single colour is mask 0 with fg == bg, else the first quarter is fg.
struct cell {
    uint32_t fg, bg;
    uint8_t mask;
    bool operator==(const cell& o) const { return fg == o.fg && bg == o.bg && mask == o.mask; }
    bool operator!=(const cell& o) const { return !(*this == o); }
};

constexpr uint32_t no_colour = 0xFFFFFFFFu;  // no terminal colour is this

// Quadrant glyphs by mask (1 top left, 2 top right, 4 bottom left,
// 8 bottom right); halves use masks 0, 1 (top), 2 (bottom) and 3.
const uint16_t quarter_glyph[16] = {' ',    0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
                                    0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x2588};
const uint16_t half_glyph[4] = {' ', 0x2580, 0x2584, 0x2588};

struct screen_state {
    std::vector<cell> shown;  // what the terminal shows, term_cols by term_rows
    int cols = 0, rows = 0;
    bool valid = false;
};

screen_state shown_cells;

struct pen_state {
    uint32_t fg, bg;
    int x, y;  // cursor; -1 when not known
};

uint32_t squared_distance(uint32_t a, uint32_t b)
{
    int dr = int(a >> 16 & 255) - int(b >> 16 & 255);
    int dg = int(a >> 8 & 255) - int(b >> 8 & 255);
    int db = int(a & 255) - int(b & 255);
    return uint32_t(dr * dr + dg * dg + db * db);
}

// Two colours for a cell's n parts: the most frequent two, and every other
// part to the nearer of them, a line to the line colour rather than to the
// background so that it stays visible.
cell cell_of(const uint8_t* part, int n, const cell_frame& frame, const bool background[16])
{
    uint32_t colour[4];
    int count[4] = {};
    int first = -1, second = -1;
    for (int i = 0; i < n; ++i) {
        colour[i] = frame.colour[part[i]];
        for (int j = 0; j <= i; ++j)
            if (colour[j] == colour[i]) {
                ++count[j];
                break;
            }
    }
    for (int i = 0; i < n; ++i)
        if (count[i] > 0 && (first < 0 || count[i] > count[first]))
            first = i;
    for (int i = 0; i < n; ++i)
        if (count[i] > 0 && colour[i] != colour[first] && (second < 0 || count[i] > count[second]))
            second = i;
    if (second < 0)
        return cell{colour[first], colour[first], 0};
    bool first_ground = background[part[first]], second_ground = background[part[second]];
    uint8_t mask = 0;
    for (int i = 0; i < n; ++i) {
        bool to_second;
        if (colour[i] == colour[first])
            to_second = false;
        else if (colour[i] == colour[second])
            to_second = true;
        else if (!background[part[i]] && first_ground != second_ground)
            to_second = first_ground;
        else
            to_second = squared_distance(frame.rgb[part[i]], frame.rgb[part[second]]) <
                        squared_distance(frame.rgb[part[i]], frame.rgb[part[first]]);
        if (!to_second)
            mask = uint8_t(mask | 1 << i);
    }
    cell c{colour[first], colour[second], mask};
    if (!(c.mask & 1)) {
        c.mask = uint8_t(~c.mask & ((1 << n) - 1));
        c.fg = colour[second];
        c.bg = colour[first];
    }
    return c;
}

// On the Linux console, a cell of two colours that are both above 7 (no
// background) shows the one nearer to its ground in that ground instead.
cell within_console_grounds(cell c, const console_palette& console)
{
    if (c.mask == 0 || c.fg < 8 || c.bg < 8)
        return c;
    uint32_t fg_off = squared_distance(console.rgb[c.fg], console.rgb[console.ground[c.fg]]);
    uint32_t bg_off = squared_distance(console.rgb[c.bg], console.rgb[console.ground[c.bg]]);
    if (fg_off < bg_off)
        c.fg = console.ground[c.fg];
    else
        c.bg = console.ground[c.bg];
    return c;
}

cell picture_cell(const cell_frame& frame, int x, int y, const bool background[16])
{
    uint8_t part[4];
    if (frame.spaces) {
        uint32_t colour = frame.colour[frame.sub[y * frame.place.cols + x]];
        if (frame.console)
            colour = frame.console->ground[colour];  // a space shows its background alone
        return cell{colour, colour, 0};
    }
    if (frame.quarters) {
        int width = frame.place.cols * 2;
        const uint8_t* top = frame.sub + (2 * y) * width + 2 * x;
        // Most cells are of one colour: as cell_of makes them, at a glance.
        if (top[0] == top[1] && top[0] == top[width] && top[0] == top[width + 1]) {
            uint32_t colour = frame.colour[top[0]];
            return cell{colour, colour, 0};
        }
        part[0] = top[0];
        part[1] = top[1];
        part[2] = top[width];
        part[3] = top[width + 1];
        cell c = cell_of(part, 4, frame, background);
        return frame.console ? within_console_grounds(c, *frame.console) : c;
    }
    int width = frame.place.cols;
    part[0] = frame.sub[(2 * y) * width + x];
    part[1] = frame.sub[(2 * y + 1) * width + x];
    cell c = cell_of(part, 2, frame, background);
    return frame.console ? within_console_grounds(c, *frame.console) : c;
}

void move_to(char*& at, pen_state& pen, int x, int y)
{
    if (pen.x == x && pen.y == y)
        return;
    *at++ = '\033';
    *at++ = '[';
    if (pen.y == y && pen.x >= 0 && pen.x < x) {
        if (x - pen.x > 1)
            append_decimal(at, uint32_t(x - pen.x));
        *at++ = 'C';
    } else {
        append_decimal(at, uint32_t(y + 1));
        *at++ = ';';
        append_decimal(at, uint32_t(x + 1));
        *at++ = 'H';
    }
    pen.x = x;
    pen.y = y;
}

void set_pen(char*& at, pen_state& pen, colour_depth depth, uint32_t fg, uint32_t bg)
{
    bool new_fg = fg != no_colour && fg != pen.fg;
    bool new_bg = bg != no_colour && bg != pen.bg;
    if (!new_fg && !new_bg)
        return;
    *at++ = '\033';
    *at++ = '[';
    // On the Linux console 90-97 put bold on, which then brightens 30-37:
    // off again before a colour below 8, unless the pen's is one already.
    if (new_fg && depth == colour_depth::linux_console && fg < 8 &&
        (pen.fg == no_colour || pen.fg >= 8)) {
        *at++ = '2';
        *at++ = '2';
        *at++ = ';';
    }
    if (new_fg)
        append_colour_parameters(at, depth, true, fg);
    if (new_fg && new_bg)
        *at++ = ';';
    if (new_bg)
        append_colour_parameters(at, depth, false, bg);
    *at++ = 'm';
    if (new_fg)
        pen.fg = fg;
    if (new_bg)
        pen.bg = bg;
}

void put_glyph(char*& at, uint16_t glyph)
{
    if (glyph < 0x80) {
        *at++ = char(glyph);
        return;
    }
    *at++ = char(0xE0 | glyph >> 12);
    *at++ = char(0x80 | (glyph >> 6 & 0x3F));
    *at++ = char(0x80 | (glyph & 0x3F));
}

// Draws c at the cursor in whichever of its two equal forms (the glyph or
// its complement with the colours swapped) changes fewer pen colours, of
// those the terminal shows: on the Linux console (few_grounds) no
// background above 7.
void put_cell(char*& at, pen_state& pen, colour_depth depth, bool quarters, bool few_grounds,
              const cell& c)
{
    const uint16_t* glyph = quarters ? quarter_glyph : half_glyph;
    uint8_t full = quarters ? 15 : 3;
    if (c.mask == 0 && few_grounds && c.bg >= 8) {
        // The console's full block fills its cell: the font's own.
        set_pen(at, pen, depth, c.bg, no_colour);
        put_glyph(at, glyph[full]);
    } else if (c.mask == 0) {
        // A space, never a full block: a font's block may fall short of
        // the cell and show a seam of the background colour.
        set_pen(at, pen, depth, no_colour, c.bg);
        put_glyph(at, ' ');
    } else {
        int plain = (c.fg != pen.fg) + (c.bg != pen.bg);
        int swapped = (c.bg != pen.fg) + (c.fg != pen.bg);
        bool plain_shows = !few_grounds || c.bg < 8, swapped_shows = !few_grounds || c.fg < 8;
        if (swapped_shows && (swapped < plain || !plain_shows)) {
            set_pen(at, pen, depth, c.bg, c.fg);
            put_glyph(at, glyph[full & ~c.mask]);
        } else {
            set_pen(at, pen, depth, c.fg, c.bg);
            put_glyph(at, glyph[c.mask]);
        }
    }
    ++pen.x;
}

}  // namespace

void forget_cells()
{
    shown_cells.valid = false;
}

void draw_cells(const cell_frame& frame, std::string& out)
{
    screen_state& shown = shown_cells;
    if (shown.cols != frame.term_cols || shown.rows != frame.term_rows) {
        shown.cols = frame.term_cols;
        shown.rows = frame.term_rows;
        shown.shown.assign(size_t(shown.cols) * size_t(shown.rows), cell{});
        shown.valid = false;
    }
    // After a clear every cell is sent, whatever changed.
    const uint8_t* dirty = shown.valid ? frame.dirty : nullptr;
    if (!shown.valid)
        for (cell& c : shown.shown)
            c = cell{no_colour, no_colour, 0};
    shown.valid = true;

    bool background[16];
    for (int i = 0; i < 16; ++i)
        background[i] = frame.colour[i] == frame.colour[0];
    uint32_t black = terminal_black(frame.depth);
    const cell margin{black, black, 0};
    const picture_place& place = frame.place;

    pen_state pen{no_colour, no_colour, -1, -1};
    char chunk[96];
    for (int y = 0; y < shown.rows; ++y) {
        // Only the picture's dirty cells can differ: the margins stay black.
        const uint8_t* row_dirty = nullptr;
        int x_first = 0, x_end = shown.cols;
        if (dirty) {
            if (y < place.row || y >= place.row + place.rows)
                continue;
            row_dirty = dirty + size_t(y - place.row) * size_t(place.cols);
            x_first = place.col + frame.dirty_span[2 * (y - place.row)];
            x_end = place.col + frame.dirty_span[2 * (y - place.row) + 1];
        }
        for (int x = x_first; x < x_end; ++x) {
            if (row_dirty && !row_dirty[x - place.col])
                continue;
            bool inside = x >= place.col && x < place.col + place.cols && y >= place.row &&
                          y < place.row + place.rows;
            cell c = inside ? picture_cell(frame, x - place.col, y - place.row, background)
                            : margin;
            cell& old = shown.shown[size_t(y) * size_t(shown.cols) + size_t(x)];
            if (c == old)
                continue;
            old = c;
            char* at = chunk;
            move_to(at, pen, x, y);
            // After the last column the next cell is on another row, which
            // a cursor move reaches: nothing is written while a wrap is due.
            put_cell(at, pen, frame.depth, frame.quarters, frame.console != nullptr, c);
            out.append(chunk, size_t(at - chunk));
        }
    }
    if (pen.fg != no_colour || pen.bg != no_colour)
        out.append("\033[0m");
}
