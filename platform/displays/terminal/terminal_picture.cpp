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

struct picture_state {
    terminal_kind kind{picture_kind::symbols, colour_depth::direct, true, false};
    bool drawn = false;  // the terminal shows the last frame as sent
    std::vector<uint8_t> last_pixels = std::vector<uint8_t>(size_t(screen_w) * largest_h);
    uint32_t last_rgb[16] = {};
    int last_height = 0;
    terminal_size last_size{};
    std::vector<uint8_t> scaled;
    std::vector<uint8_t> shown;  // the last image, for sending only what changed in it
};

picture_state picture;

bool same_as_last(const uint8_t* pixels, int height, const uint32_t rgb[16],
                  const terminal_size& size)
{
    const picture_state& p = picture;
    return p.drawn && p.last_height == height && p.last_size.cols == size.cols &&
           p.last_size.rows == size.rows && p.last_size.px_w == size.px_w &&
           p.last_size.px_h == size.px_h && std::memcmp(p.last_rgb, rgb, sizeof p.last_rgb) == 0 &&
           std::memcmp(p.last_pixels.data(), pixels, size_t(screen_w) * size_t(height)) == 0;
}

void remember(const uint8_t* pixels, int height, const uint32_t rgb[16], const terminal_size& size)
{
    picture_state& p = picture;
    std::memcpy(p.last_pixels.data(), pixels, size_t(screen_w) * size_t(height));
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

void render_symbols(const uint8_t* pixels, int height, const uint32_t rgb[16],
                    const cell_grid& grid, std::string& out)
{
    const terminal_kind& kind = picture.kind;
    picture_place place = place_in_cells(grid);
    int across = kind.quarters ? 2 : 1;
    int sub_w = place.cols * across, sub_h = place.rows * 2;
    uint8_t* sub = scaled_buffer(sub_w, sub_h);
    bool background[16];
    background_entries(rgb, background);
    scale_picture(pixels, screen_w, height, sub, sub_w, sub_h, background);
    uint32_t colour[16];
    terminal_colours(rgb, kind.depth, colour);
    cell_frame frame{sub, rgb, colour, kind.depth, kind.quarters, place, grid.cols, grid.rows};
    draw_cells(frame, out);
}

// The sixel image, or after the first only the text rows of it whose
// pixels changed, each run of them as an image of its own: a new image
// covers what an old one showed in its cells, on terminals that composite
// images and on those that keep one image a cell alike.
void append_sixel_rows(const uint8_t* image, int width, int height, const uint32_t rgb[16],
                       const picture_place& place, int cell_h, bool all, std::string& out)
{
    size_t row_bytes = size_t(width) * size_t(cell_h);
    size_t size = size_t(width) * size_t(height);
    if (picture.shown.size() < size)
        picture.shown.resize(size);
    const uint8_t* before = picture.shown.data();
    auto changed = [&](int row) {
        size_t first = size_t(row) * row_bytes;
        size_t n = first + row_bytes > size ? size - first : row_bytes;
        return all || std::memcmp(image + first, before + first, n) != 0;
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
        append_sixel(image + size_t(top) * size_t(width), width, bottom - top, rgb, out);
        row = end;
    }
}

void render_image(const uint8_t* pixels, int height, const uint32_t rgb[16], const cell_grid& grid,
                  bool whole, std::string& out)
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
    picture_place place = sixel ? place_image(room) : place_in_cells(grid);
    int width = place.width, image_h = place.height;
    if (!sixel) {
        width = place.width < screen_w ? place.width : screen_w;
        image_h = (width * 3 + 2) / 4;
    }
    uint8_t* image = scaled_buffer(width, image_h);
    bool background[16];
    background_entries(rgb, background);
    scale_picture(pixels, screen_w, height, image, width, image_h, background);
    if (whole)
        append_black_screen(out, grid, kind.depth);
    bool same_colours = std::memcmp(picture.last_rgb, rgb, sizeof picture.last_rgb) == 0;
    size_t size = size_t(width) * size_t(image_h);
    if (sixel && kind.image_layers && !whole && same_colours) {
        if (std::memcmp(image, picture.shown.data(), size) != 0) {
            append_cursor_to(out, place.col, place.row);
            append_sixel_changes(image, picture.shown.data(), width, image_h, rgb, out);
        }
    } else if (sixel) {
        append_sixel_rows(image, width, image_h, rgb, place, grid.cell_h, whole || !same_colours,
                          out);
    } else {
        append_cursor_to(out, place.col, place.row);
        append_kitty(image, width, image_h, rgb, place.cols, place.rows, out);
    }
    picture.scaled.swap(picture.shown);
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
    forget_cells();
}

void terminal_picture_render(const uint8_t* pixels, int height, const uint32_t rgb[16],
                             const terminal_size& size, std::string& out)
{
    out.clear();
    if (height < 1 || height > largest_h)
        return;
    if (same_as_last(pixels, height, rgb, size))
        return;
    const terminal_size& last = picture.last_size;
    bool whole = !picture.drawn || last.cols != size.cols || last.rows != size.rows ||
                 last.px_w != size.px_w || last.px_h != size.px_h;
    cell_grid grid = terminal_cells(size.cols, size.rows, size.px_w, size.px_h);
    if (picture.kind.picture == picture_kind::symbols) {
        if (whole)
            forget_cells();
        render_symbols(pixels, height, rgb, grid, out);
    } else {
        render_image(pixels, height, rgb, grid, whole, out);
    }
    remember(pixels, height, rgb, size);
}
