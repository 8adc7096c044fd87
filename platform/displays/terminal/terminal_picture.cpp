#include "terminal_picture.h"

#include "decimal_text.h"

#include <cstring>
#include <vector>

#include "picture_cells.h"
#include "picture_fit.h"
#include "picture_kitty.h"
#include "picture_scale.h"
#include "picture_sixel.h"

namespace {

constexpr int screen_w = 640;
constexpr int largest_h = 480;
// The largest sixel image made, however many pixels the terminal says it
// has: four times the screen's each way.
constexpr int largest_image_w = 2560, largest_image_h = 1920;

struct picture_state {
    terminal_kind kind{picture_kind::symbols, colour_depth::direct, true, false};
    bool drawn = false;  // the terminal shows the last frame as sent
    std::vector<uint8_t> last_pixels = std::vector<uint8_t>(size_t(screen_w) * largest_h);
    uint32_t last_rgb[16] = {};
    int last_height = 0;
    terminal_size last_size{};
    bool pixels_kept = false;  // last_pixels holds the last frame's pixels
    scale_plan plan;
    // The picture resized for the terminal, kept from frame to frame: a
    // frame whose changed tiles are known resizes only what they reach.
    std::vector<uint8_t> scaled;
    std::vector<uint8_t> shown;   // the last image, for sending only what changed in it
    std::vector<uint8_t> dirty;   // the cells (or image rows of cells) a frame changed
    std::vector<int> dirty_span;  // per row of cells, [first, end) of its flags in dirty
    // The Linux console's colours as set for the picture (bit n of
    // console_known: colour n is known to be console_set[n]).
    uint32_t console_set[16] = {};
    uint16_t console_known = 0;
};

picture_state picture;

bool same_size(const terminal_size& size)
{
    const picture_state& p = picture;
    return p.drawn && p.last_size.cols == size.cols && p.last_size.rows == size.rows &&
           p.last_size.px_w == size.px_w && p.last_size.px_h == size.px_h;
}

// The terminal shows a frame of this size and these colours.
bool same_frame(int height, const uint32_t rgb[16], const terminal_size& size)
{
    const picture_state& p = picture;
    return p.drawn && p.last_height == height && p.last_size.cols == size.cols &&
           p.last_size.rows == size.rows && p.last_size.px_w == size.px_w &&
           p.last_size.px_h == size.px_h && std::memcmp(p.last_rgb, rgb, sizeof p.last_rgb) == 0;
}

bool same_as_last(const uint8_t* pixels, int height, const uint32_t rgb[16],
                  const terminal_size& size)
{
    return same_frame(height, rgb, size) && picture.pixels_kept &&
           std::memcmp(picture.last_pixels.data(), pixels, size_t(screen_w) * size_t(height)) == 0;
}

// keep: the pixels too, for a frame that comes without its changed tiles.
void remember(const uint8_t* pixels, int height, const uint32_t rgb[16], const terminal_size& size,
              bool keep)
{
    picture_state& p = picture;
    if (keep)
        std::memcpy(p.last_pixels.data(), pixels, size_t(screen_w) * size_t(height));
    p.pixels_kept = keep;
    std::memcpy(p.last_rgb, rgb, sizeof p.last_rgb);
    p.last_height = height;
    p.last_size = size;
    p.drawn = true;
}

void append_cursor_to(std::string& out, int col, int row)
{
    out += "\033[";
    append_decimal(out, uint32_t(row + 1));
    out += ';';
    append_decimal(out, uint32_t(col + 1));
    out += 'H';
}

// Every cell black, under the image and round it.
void append_black_screen(std::string& out, const cell_grid& grid, colour_depth depth)
{
    char pen[32];
    char* at = pen;
    *at++ = '\033';
    *at++ = '[';
    *at++ = '0';
    *at++ = ';';
    append_colour_parameters(at, depth, false, terminal_black(depth));
    *at++ = 'm';
    out.append(pen, size_t(at - pen));
    for (int row = 0; row < grid.rows; ++row) {
        append_cursor_to(out, 0, row);
        out.append(size_t(grid.cols), ' ');
    }
    out += "\033[0m";
}

uint8_t* scaled_buffer(int width, int height)
{
    size_t size = size_t(width) * size_t(height);
    if (picture.scaled.size() < size)
        picture.scaled.resize(size);
    return picture.scaled.data();
}

bool any_tile(const tile_map& tiles)
{
    for (const auto& row : tiles.rows)
        for (uint64_t word : row)
            if (word)
                return true;
    return false;
}

// changed: the tiles changed since the frame the terminal shows, whose
// resized picture is kept; nullptr: the whole picture resized anew.
void render_symbols(const uint8_t* pixels, int height, const uint32_t rgb[16],
                    const cell_grid& grid, const tile_map* changed, std::string& out)
{
    const terminal_kind& kind = picture.kind;
    picture_place place = place_in_cells(grid);
    // Parts of a cell across and down: quarters, halves, or one colour.
    int across = kind.quarters && !kind.spaces_only ? 2 : 1;
    int down = kind.spaces_only ? 1 : 2;
    int sub_w = place.cols * across, sub_h = place.rows * down;
    uint8_t* sub = scaled_buffer(sub_w, sub_h);
    bool background[16];
    background_entries(rgb, background);
    plan_scale(picture.plan, screen_w, height, sub_w, sub_h);
    const uint8_t* dirty = nullptr;
    const int* dirty_span = nullptr;
    if (!changed) {
        scale_part(pixels, picture.plan, sub, 0, sub_w, 0, sub_h, background);
    } else {
        // Flags are set only within each row's span, so that a frame
        // touching a few rows neither clears nor looks at the others.
        if (picture.dirty.size() < size_t(place.cols) * size_t(place.rows))
            picture.dirty.resize(size_t(place.cols) * size_t(place.rows));
        picture.dirty_span.resize(2 * size_t(place.rows));
        int runs[2 * changed_runs_most];
        for (int row = 0; row < place.rows; ++row) {
            int count = changed_columns(picture.plan, *changed, down * row, down * row + down,
                                        runs);
            int* span = picture.dirty_span.data() + 2 * row;
            span[0] = span[1] = 0;
            if (count == 0)
                continue;
            uint8_t* row_dirty = picture.dirty.data() + size_t(row) * size_t(place.cols);
            uint8_t* top = sub + size_t(down * row) * size_t(sub_w);
            uint8_t* bottom = top + (down - 1) * sub_w;
            span[0] = runs[0] / across;
            span[1] = (runs[2 * count - 1] + across - 1) / across;
            std::memset(row_dirty + span[0], 0, size_t(span[1] - span[0]));
            for (int i = 0; i < count; ++i) {
                int first = runs[2 * i] / across;
                int last = (runs[2 * i + 1] + across - 1) / across;
                int from = first * across, n = (last - first) * across;
                // A cell whose parts come out as before is left alone: a
                // line drawn again over its own colour changes nothing.
                uint8_t before[2 * tiles_across * tile_size * 2];
                bool kept = n <= int(sizeof before / 2);
                if (kept) {
                    std::memcpy(before, top + from, size_t(n));
                    std::memcpy(before + n, bottom + from, size_t(n));
                }
                scale_part(pixels, picture.plan, sub, from, from + n, down * row, down * row + down,
                           background);
                for (int cell = first; cell < last; ++cell) {
                    int at = (cell - first) * across;
                    bool same = kept;
                    for (int k = 0; k < across; ++k)
                        same = same && before[at + k] == top[from + at + k] &&
                               before[n + at + k] == bottom[from + at + k];
                    row_dirty[cell] = !same;
                }
            }
        }
        dirty = picture.dirty.data();
        dirty_span = picture.dirty_span.data();
    }
    uint32_t colour[16];
    console_palette console;
    bool own_colours = kind.depth == colour_depth::linux_console;
    if (own_colours) {
        // The console's colours set to the picture's before its cells are
        // drawn in them (those already drawn change with them).
        console_palette_for(rgb, console);
        for (int i = 0; i < 16; ++i)
            colour[i] = console.of_entry[i];
        append_console_palette(console, picture.console_set, picture.console_known, out);
    } else {
        terminal_colours(rgb, kind.depth, colour);
    }
    cell_frame frame{sub,        rgb,           colour,
                     kind.depth, kind.quarters, kind.spaces_only,
                     place,      grid.cols,     grid.rows,
                     dirty,      dirty_span,    own_colours ? &console : nullptr};
    draw_cells(frame, out);
}

// The sixel image, or after the first only the text rows of it whose
// pixels changed, each run of them as an image of its own: a new image
// covers what an old one showed in its cells, on terminals that composite
// images and on those that keep one image a cell alike. row_dirty, when
// not null, tells the rows whose pixels may have changed.
void append_sixel_rows(const uint8_t* image, int width, int height, const uint32_t rgb[16],
                       const picture_place& place, int cell_w, int cell_h, bool all,
                       const uint8_t* row_dirty, std::string& out)
{
    size_t row_bytes = size_t(width) * size_t(cell_h);
    size_t size = size_t(width) * size_t(height);
    const uint8_t* before = picture.shown.data();
    auto changed = [&](int row) {
        if (all)
            return true;
        if (row_dirty && !row_dirty[row])
            return false;
        size_t first = size_t(row) * row_bytes;
        size_t n = first + row_bytes > size ? size - first : row_bytes;
        return std::memcmp(image + first, before + first, n) != 0;
    };
    for (int row = 0; row < place.rows;) {
        if (!changed(row)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < place.rows && changed(end))
            ++end;
        int top = row * cell_h;
        int bottom = end * cell_h < height ? end * cell_h : height;
        append_cursor_to(out, place.col, place.row + row);
        if (picture.kind.whole_cells)
            append_sixel(image + size_t(top) * size_t(width), width, bottom - top, rgb, out,
                         place.cols * cell_w, (end - row) * cell_h);
        else
            append_sixel(image + size_t(top) * size_t(width), width, bottom - top, rgb, out);
        row = end;
    }
}

// Resizes into image the parts the changed tiles reach, in bands of band_h
// rows (an image's text rows), and copies them to shown as well once sent:
// marks the bands in picture.dirty; false when nothing changed.
bool scale_changed_bands(const uint8_t* pixels, const tile_map& changed, uint8_t* image, int band_h,
                         const bool background[16])
{
    const scale_plan& plan = picture.plan;
    int bands = (plan.dst_h + band_h - 1) / band_h;
    picture.dirty.assign(size_t(bands), 0);
    bool any = false;
    int runs[2 * changed_runs_most];
    for (int band = 0; band < bands; ++band) {
        int top = band * band_h;
        int bottom = top + band_h < plan.dst_h ? top + band_h : plan.dst_h;
        int count = changed_columns(plan, changed, top, bottom, runs);
        for (int i = 0; i < count; ++i)
            scale_part(pixels, plan, image, runs[2 * i], runs[2 * i + 1], top, bottom, background);
        picture.dirty[size_t(band)] = count > 0;
        any = any || count > 0;
    }
    return any;
}

// The shown image brought up to image in the bands that changed.
void copy_changed_bands(const uint8_t* image, int band_h)
{
    const scale_plan& plan = picture.plan;
    size_t band_bytes = size_t(plan.dst_w) * size_t(band_h);
    size_t size = size_t(plan.dst_w) * size_t(plan.dst_h);
    for (size_t band = 0; band < picture.dirty.size(); ++band) {
        if (!picture.dirty[band])
            continue;
        size_t first = band * band_bytes;
        size_t n = first + band_bytes > size ? size - first : band_bytes;
        std::memcpy(picture.shown.data() + first, image + first, n);
    }
}

void render_image(const uint8_t* pixels, int height, const uint32_t rgb[16], const cell_grid& grid,
                  bool whole, const tile_map* changed, std::string& out)
{
    const terminal_kind& kind = picture.kind;
    bool sixel = kind.picture == picture_kind::sixel;
    // Sixels are drawn pixel for pixel, and kept off the last row: a sixel
    // image reaching it scrolls the screen (the cursor goes below it). A
    // kitty image is stretched by the terminal over its cells, the cursor
    // left alone, so it is sent no larger than the screen.
    cell_grid room = grid;
    if (sixel && room.rows > 1)
        --room.rows;
    // Within what the terminal takes, and within what is worth the memory
    // whatever it says of its size.
    int most_w = kind.sixel_w > 0 && kind.sixel_w < largest_image_w ? kind.sixel_w
                                                                    : largest_image_w;
    int most_h = kind.sixel_h > 0 && kind.sixel_h < largest_image_h ? kind.sixel_h
                                                                    : largest_image_h;
    picture_place place = sixel ? place_image(room, most_w, most_h) : place_in_cells(grid);
    int width = place.width, image_h = place.height;
    if (!sixel) {
        width = place.width < screen_w ? place.width : screen_w;
        image_h = (width * 3 + 2) / 4;
    }
    uint8_t* image = scaled_buffer(width, image_h);
    size_t size = size_t(width) * size_t(image_h);
    if (picture.shown.size() < size)
        picture.shown.resize(size);
    bool background[16];
    background_entries(rgb, background);
    plan_scale(picture.plan, screen_w, height, width, image_h);
    // Bands of text rows for sixels, whose rows are sent by the text row.
    int band_h = sixel ? grid.cell_h : tile_size;
    bool part = changed != nullptr && !whole;
    if (part) {
        if (!scale_changed_bands(pixels, *changed, image, band_h, background))
            return;
    } else {
        scale_part(pixels, picture.plan, image, 0, width, 0, image_h, background);
    }
    if (whole)
        append_black_screen(out, grid, kind.depth);
    bool same_colours = std::memcmp(picture.last_rgb, rgb, sizeof picture.last_rgb) == 0;
    if (sixel && kind.image_layers && !whole && same_colours) {
        // Only the text rows that changed are looked at and sent.
        int first = 0, end = place.rows;
        if (part) {
            while (first < end && !picture.dirty[size_t(first)])
                ++first;
            while (end > first && !picture.dirty[size_t(end - 1)])
                --end;
        }
        int top = first * grid.cell_h;
        int bottom = end * grid.cell_h < image_h ? end * grid.cell_h : image_h;
        size_t from = size_t(top) * size_t(width);
        size_t n = size_t(bottom - top) * size_t(width);
        if (top < bottom && std::memcmp(image + from, picture.shown.data() + from, n) != 0) {
            append_cursor_to(out, place.col, place.row + first);
            append_sixel_changes(image + from, picture.shown.data() + from, width, bottom - top,
                                 rgb, out);
        }
    } else if (sixel) {
        append_sixel_rows(image, width, image_h, rgb, place, grid.cell_w, grid.cell_h,
                          whole || !same_colours, part ? picture.dirty.data() : nullptr, out);
    } else {
        append_cursor_to(out, place.col, place.row);
        append_kitty(image, width, image_h, rgb, place.cols, place.rows, out);
    }
    if (part)
        copy_changed_bands(image, band_h);
    else
        std::memcpy(picture.shown.data(), image, size);
}

}  // namespace

void terminal_picture_setup(const terminal_kind& kind)
{
    picture.kind = kind;
    terminal_picture_redraw_all();
}

void terminal_picture_redraw_all()
{
    picture.drawn = false;
    picture.console_known = 0;
    forget_cells();
}

bool terminal_picture_sets_colours()
{
    return picture.kind.picture == picture_kind::symbols &&
           picture.kind.depth == colour_depth::linux_console;
}

void terminal_picture_render(const uint8_t* pixels, int height, const uint32_t rgb[16],
                             const terminal_size& size, const tile_map* changed, std::string& out)
{
    out.clear();
    if (height < 1 || height > largest_h) {
        picture.drawn = false;  // the tiles taken for it are lost
        return;
    }
    // The changed tiles stand for the pixels only over a frame the terminal
    // shows in the same size and colours; else the picture is made whole.
    bool same = same_frame(height, rgb, size);
    const tile_map* part = changed && !changed->all && same ? changed : nullptr;
    if (part && !any_tile(*part))
        return;
    if (!changed && same_as_last(pixels, height, rgb, size))
        return;
    bool whole = !same_size(size);
    cell_grid grid = terminal_cells(size.cols, size.rows, size.px_w, size.px_h);
    if (picture.kind.picture == picture_kind::symbols) {
        if (whole)
            forget_cells();
        render_symbols(pixels, height, rgb, grid, part, out);
    } else {
        render_image(pixels, height, rgb, grid, whole, part, out);
    }
    remember(pixels, height, rgb, size, changed == nullptr);
}

void terminal_picture_render(const uint8_t* pixels, int height, const uint32_t rgb[16],
                             const terminal_size& size, std::string& out)
{
    terminal_picture_render(pixels, height, rgb, size, nullptr, out);
}
