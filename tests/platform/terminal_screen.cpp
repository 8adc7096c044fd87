/*
 * Replays a stream of terminal output onto a terminal_screen, so that a test can look at the
 * cells, images and palette it leaves. play builds a player whose run loop sends plain characters
 * to put and each escape sequence to a handler; they all share one read position, at, which a
 * handler moves past what it has read. Cursor, colours and pending wrap carry over from one
 * handler to the next but last for one play call, while the screen keeps its contents between
 * calls. Unexpected input is noted in screen.faults and replay goes on. quarter_colour reads a
 * stored cell back as four coloured quarters.
 */
#include "terminal_screen.h"

#include <png.h>

#include <cstring>

// Entries are 0xRRGGBB, the layout console_palette builds. Entry 1 is red and entry 4 blue, the
// reverse of VGA text attributes, where 1 is blue and 4 red.
const uint32_t linux_console_default[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500,
                                            0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                            0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                            0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

namespace {

// Holds references, so the screen and the bytes must outlive it. play fills the fields by
// position, so adding or moving one means changing the list there too.
struct player {
    terminal_screen& screen;
    const std::string& bytes;
    // Index of the next unread byte. A handler is entered with it just past the bytes that chose
    // the handler.
    size_t at = 0;
    int x = 0, y = 0;
    // Set when a character lands in the last column, where x stays put instead of moving on. Only
    // the cursor moves in csi clear it.
    bool wrap_pending = false;
    // 0xFFFFFFFF means the terminal's default colour, a value that no 24-bit RGB colour takes.
    uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    bool bold = false;       // the Linux console's
    std::string kitty_data;  // base64 of a kitty image being sent
    screen_image kitty_image{};

    void fault(const std::string& what)
    {
        // The limit is tested before adding, so a badly broken stream gives a message of about 400
        // characters and not one entry for each byte.
        if (screen.faults.size() < 400)
            screen.faults += what + "; ";
    }

    // Reads from just after ESC [ up to and including the final byte. A number left out becomes 0:
    // "5;H" gives {5, 0} and a bare "H" gives {0}, so the list has at least one entry whenever a
    // final byte was found.
    std::vector<int> parameters(std::string& final_byte, bool& private_mode)
    {
        std::vector<int> list;
        private_mode = false;
        int value = -1;
        while (at < bytes.size()) {
            char c = bytes[at++];
            if (c == '?') {
                private_mode = true;
            } else if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else if (c == ';') {
                list.push_back(value < 0 ? 0 : value);
                value = -1;
            } else {
                list.push_back(value < 0 ? 0 : value);
                final_byte = std::string(1, c);
                return list;
            }
        }
        // final_byte is still empty here, so csi matches no command with it.
        fault("unfinished CSI");
        return list;
    }

    // As the Linux kernel's csi_m takes them.
    void console_sgr(const std::vector<int>& p)
    {
        // Each number is judged alone, with none taken as an argument of the one before: 38;5;1
        // faults 38 and 5, and the 1 turns bold on.
        for (int v : p) {
            if (v == 0) {
                fg = bg = 0xFFFFFFFF;
                bold = false;
            } else if (v == 1) {
                bold = true;
            } else if (v == 22) {
                bold = false;
            } else if (v >= 30 && v <= 37) {
                fg = uint32_t(v - 30);
            } else if (v >= 90 && v <= 97) {
                // Bold outlasts a later plain colour: 91 then 32 leaves fg 2 with bold on, which
                // put stores as 10, until a 22 or a 0 comes.
                bold = true;
                fg = uint32_t(v - 90);
            } else if (v >= 40 && v <= 47) {
                bg = uint32_t(v - 40);
            } else if (v >= 100 && v <= 107) {
                bg = uint32_t(v - 100);
            } else {
                fault("SGR " + std::to_string(v) + " on the Linux console");
            }
        }
    }

    void sgr(const std::vector<int>& p)
    {
        if (screen.linux_console) {
            console_sgr(p);
            return;
        }
        // Walks by index because 38 and 48 use up the numbers after them. One cut short, such as
        // 38;2;1, meets neither length check and ends in the fault below.
        for (size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) {
                fg = bg = 0xFFFFFFFF;
            } else if ((v == 38 || v == 48) && i + 1 < p.size() && p[i + 1] == 2 &&
                       i + 4 < p.size()) {
                // 38;2;255;128;0 gives 0xFF8000. Adding 4 to i stops on the last component, and
                // the loop's own step then reaches the next attribute.
                uint32_t rgb = uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 8 |
                               uint32_t(p[i + 4]);
                (v == 38 ? fg : bg) = rgb;
                i += 4;
            } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (v == 38 ? fg : bg) = uint32_t(p[i + 2]);
                i += 2;
            } else if (v >= 30 && v <= 37) {
                fg = uint32_t(v - 30);
            } else if (v >= 40 && v <= 47) {
                bg = uint32_t(v - 40);
            } else if (v >= 90 && v <= 97) {
                // Bright colours become indices 8 to 15: 91 - 82 is 9, and for backgrounds 101 -
                // 92 is 9 as well.
                fg = uint32_t(v - 82);
            } else if (v >= 100 && v <= 107) {
                bg = uint32_t(v - 92);
            } else {
                fault("SGR " + std::to_string(v));
            }
        }
    }

    void csi()
    {
        std::string final_byte;
        bool private_mode;
        // This moves at past the final byte before anything is judged, so an unknown sequence is
        // skipped whole and its numbers don't end up on the screen as text.
        std::vector<int> p = parameters(final_byte, private_mode);
        if (private_mode)
            return;  // cursor shown or hidden
        if (final_byte == "H") {
            // Positions are sent row first and count from 1, with 0 or nothing meaning 1: "3;10H"
            // gives y 2 and x 9, and a bare "H" the top left cell.
            y = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
            x = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
            wrap_pending = false;
            if (x >= screen.cols || y >= screen.rows)
                fault("cursor off the screen");
        } else if (final_byte == "C") {
            // A count of 0 or none moves one column. x isn't held at the edge, so put refuses to
            // write until the cursor is moved back.
            x += p.empty() || p[0] == 0 ? 1 : p[0];
            wrap_pending = false;
            if (x >= screen.cols)
                fault("cursor forward past the edge");
        } else if (final_byte == "m") {
            sgr(p);
        } else if (final_byte == "J") {
            // Blanks the whole grid whatever the parameter; the cursor, the current colours and
            // the images stay as they are.
            for (screen_cell& c : screen.cells)
                c = screen_cell{};
        } else {
            fault("CSI " + final_byte);
        }
    }

    void put(uint32_t glyph)
    {
        // Wrapping is reported, not carried out. On 80 columns the 80th character of a row is
        // stored and leaves x at 79; the 81st is dropped with a fault.
        if (wrap_pending) {
            fault("a character after the last column wraps");
            return;
        }
        if (x >= screen.cols || y >= screen.rows) {
            fault("write off the screen");
            return;
        }
        // Cells lie row by row. The bounds check above has to come first, since the cursor may
        // have been left off the screen.
        screen_cell& c = screen.cells[size_t(y) * size_t(screen.cols) + size_t(x)];
        c.glyph = glyph;
        c.fg = fg;
        c.bg = bg;
        if (screen.linux_console) {
            // On the console the default colours become real numbers, 7 on 0, and bold adds 8: red
            // with bold is 9, the default with bold 15.
            c.fg = (fg == 0xFFFFFFFF ? 7 : fg) | (bold ? 8 : 0);
            c.bg = bg == 0xFFFFFFFF ? 0 : bg;
        }
        // Taken from the colours as sent, because on the console the stored ones no longer show a
        // default. Bold alone doesn't count as a colour.
        c.colour_set = fg != 0xFFFFFFFF || bg != 0xFFFFFFFF;
        if (x == screen.cols - 1)
            wrap_pending = true;
        else
            ++x;
    }

    void sixel()
    {
        // After ESC P: parameters up to q.
        size_t q = bytes.find('q', at);
        // Both searches start at the same place, so a q found after the terminator belongs to
        // later output and the image has no header.
        size_t end = bytes.find("\033\\", at);
        if (q == std::string::npos || end == std::string::npos || q > end) {
            fault("bad sixel");
            return;
        }
        screen_image image{};
        image.col = x;
        image.row = y;
        // One entry for each colour number that is accepted, black until the image defines it.
        image.rgb.assign(256, 0);
        at = q + 1;
        // sx is the pixel column, band the strip of six pixel rows, and colour the number that
        // following data is drawn in.
        int sx = 0, band = 0, colour = 0;
        // Stops at the first byte that isn't a digit and gives 0 if there was none. It doesn't
        // skip separators, so callers step over those themselves.
        auto number = [&]() {
            int v = 0;
            while (at < end && bytes[at] >= '0' && bytes[at] <= '9')
                v = v * 10 + (bytes[at++] - '0');
            return v;
        };
        // Draws one column of a band, with bit 0 at the top: bits 5 in band 2 sets rows 12 and 14.
        // Width and height have to be known by then, as every pixel is outside a raster of 0 by 0.
        auto set = [&](int col, int bits) {
            for (int r = 0; r < 6; ++r) {
                if (!(bits & 1 << r))
                    continue;
                int py = band * 6 + r;
                if (col >= image.width || py >= image.height) {
                    fault("sixel outside its raster");
                    continue;
                }
                image.pixels[size_t(py) * size_t(image.width) + size_t(col)] = colour;
            }
        };
        while (at < end) {
            char c = bytes[at];
            if (c == '"') {
                ++at;
                // The first two numbers, the pixel aspect ratio, are read only to get past them.
                // The next two size the image, and its pixels start at -1, not drawn.
                number();
                ++at;
                number();
                ++at;
                image.width = number();
                ++at;
                image.height = number();
                image.pixels.assign(size_t(image.width) * size_t(image.height), -1);
            } else if (c == '#') {
                // "#3" only selects colour 3; "#3;2;100;50;0" defines it too, as red 100, green 50
                // and blue 0 percent.
                ++at;
                colour = number();
                if (at < end && bytes[at] == ';') {
                    ++at;
                    int kind = number();
                    int v[3];
                    for (int& component : v) {
                        ++at;
                        component = number();
                    }
                    // Kind 2 is RGB in percent. Adding 50 before the division rounds to the
                    // nearest: 50 percent is 12800 / 100, or 128.
                    if (kind != 2 || colour > 255)
                        fault("sixel colour");
                    else
                        image.rgb[size_t(colour)] = uint32_t((v[0] * 255 + 50) / 100) << 16 |
                                                    uint32_t((v[1] * 255 + 50) / 100) << 8 |
                                                    uint32_t((v[2] * 255 + 50) / 100);
                }
            } else if (c == '!') {
                // A count, then the data character to repeat: "!10~" draws ten columns with all
                // six bits set, as '~' - '?' is 63.
                ++at;
                int n = number();
                int bits = bytes[at++] - '?';
                for (int i = 0; i < n; ++i)
                    set(sx++, bits);
            } else if (c == '$') {
                // Goes back to the left edge of the same band, so that another colour can be drawn
                // over it.
                ++at;
                sx = 0;
            } else if (c == '-') {
                ++at;
                sx = 0;
                ++band;
            } else if (c >= '?' && c <= '~') {
                ++at;
                set(sx++, c - '?');
            } else {
                fault("sixel byte");
                ++at;
            }
        }
        at = end + 2;
        screen.images.push_back(image);
    }

    void kitty()
    {
        // After ESC _ G: keys, ';', base64, ESC \ .
        size_t end = bytes.find("\033\\", at);
        size_t semi = bytes.find(';', at);
        if (end == std::string::npos || semi == std::string::npos || semi > end) {
            fault("bad kitty escape");
            // Gives up the rest of the stream, so that image data isn't played as text.
            at = bytes.size();
            return;
        }
        std::string keys = bytes.substr(at, semi - at);
        std::string data = bytes.substr(semi + 1, end - semi - 1);
        at = end + 2;
        if (data.size() > 4096)
            fault("kitty chunk over 4096 bytes");
        // No data gathered yet means this is an image's first chunk. Its keys and the cursor cell
        // then hold for the whole image.
        bool first = kitty_data.empty();
        if (first) {
            kitty_image = screen_image{};
            kitty_image.col = x;
            kitty_image.row = y;
            if (keys.find("a=T") == std::string::npos || keys.find("f=100") == std::string::npos ||
                keys.find("q=2") == std::string::npos || keys.find("C=1") == std::string::npos ||
                keys.find("i=1") == std::string::npos)
                fault("kitty keys " + keys);
            // The comma makes the search match a whole key, and adding 3 steps over it; atoi stops
            // at the next comma. ",c=40,r=12" gives 40 and 12, and a key left out leaves 0.
            size_t c = keys.find(",c="), r = keys.find(",r=");
            if (c != std::string::npos)
                kitty_image.cols = std::atoi(keys.c_str() + c + 3);
            if (r != std::string::npos)
                kitty_image.rows = std::atoi(keys.c_str() + r + 3);
        } else if (keys != "m=1" && keys != "m=0") {
            fault("kitty continuation keys " + keys);
        }
        kitty_data += data;
        // Base64 is joined across chunks and decoded only at the last. Clearing it afterwards lets
        // the next chunk start a new image.
        if (keys.find("m=0") != std::string::npos) {
            decode_kitty_png();
            kitty_data.clear();
        }
    }

    void decode_kitty_png();

    // After ESC ]: P and seven hex digits, a colour set; R, all set back.
    void console_palette()
    {
        // palette_sets is left alone, as it counts only the colours set one by one.
        if (at < bytes.size() && bytes[at] == 'R') {
            ++at;
            for (int i = 0; i < 16; ++i)
                screen.palette[i] = linux_console_default[i];
            return;
        }
        // Takes digits and lower-case letters; anything else gives -1, which ends in a fault.
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        if (at + 8 > bytes.size() || bytes[at] != 'P') {
            fault("bad ESC ]");
            return;
        }
        int digits[7];
        for (int i = 0; i < 7; ++i)
            if ((digits[i] = hex(bytes[at + 1 + size_t(i)])) < 0) {
                fault("bad ESC ] P");
                return;
            }
        at += 8;
        uint32_t rgb = 0;
        // The first digit picks the entry and the other six are RRGGBB: "P1ff8000" sets entry 1 to
        // 0xFF8000. A single hex digit can't go past the 16 entries.
        for (int i = 1; i < 7; ++i)
            rgb = rgb << 4 | uint32_t(digits[i]);
        screen.palette[digits[0]] = rgb;
        ++screen.palette_sets;
    }

    void run()
    {
        while (at < bytes.size()) {
            // Unsigned, so that bytes from 0x80 up compare as large numbers and reach the UTF-8
            // branch.
            unsigned char c = static_cast<unsigned char>(bytes[at++]);
            if (c == 0x1B) {
                char next = at < bytes.size() ? bytes[at++] : 0;
                if (next == '[')
                    csi();
                else if (next == ']' && screen.linux_console)
                    console_palette();
                else if (next == 'P')
                    sixel();
                else if (next == '_' && at < bytes.size() && bytes[at] == 'G') {
                    ++at;
                    kitty();
                } else
                    fault("ESC " + std::string(1, next));
            } else if (c < 0x80) {
                // Newline and carriage return are faults too: output has to move the cursor with
                // CSI sequences.
                if (c < 0x20)
                    fault("control byte " + std::to_string(c));
                else
                    put(c);
            } else {
                // The lead byte tells how many bytes follow, and the mask keeps its payload bits.
                // For E2 96 80, extra is 2 and the mask 0x0F, giving 2, then 0x96 and finally
                // 0x2580.
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
                uint32_t code = c & (0x3F >> extra);
                for (int i = 0; i < extra && at < bytes.size(); ++i)
                    code = code << 6 | (static_cast<unsigned char>(bytes[at++]) & 0x3F);
                put(code);
            }
        }
    }
};

std::string base64_decode(const std::string& text)
{
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        int d = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        // Skips the = padding and anything else outside the alphabet.
        if (d < 0)
            continue;
        v = v << 6 | uint32_t(d);
        bits += 6;
        if (bits >= 8) {
            // Writes the oldest eight bits and keeps the rest for the next character. "TQ=="
            // gathers 12 bits, gives "M" and drops the last 4.
            bits -= 8;
            out += char(v >> bits & 255);
        }
    }
    return out;
}

// What libpng hands back to read_bytes through its io pointer. The string is only referred to, so
// it must live until reading ends.
struct png_reader {
    const std::string& data;
    size_t at;
};

void read_bytes(png_structp png, png_bytep out, png_size_t n)
{
    // libpng expects exactly n bytes and takes no short count, so running out has to go through
    // png_error, which doesn't return but jumps to the setjmp in decode_kitty_png.
    png_reader* r = static_cast<png_reader*>(png_get_io_ptr(png));
    if (r->at + n > r->data.size())
        png_error(png, "short");
    std::memcpy(out, r->data.data() + r->at, n);
    r->at += n;
}

void player::decode_kitty_png()
{
    // Gives the image the same form as sixel does, palette indices with -1 for nothing drawn, so
    // tests can treat both alike. It is added to the screen only once all of it has been read.
    std::string data = base64_decode(kitty_data);
    png_reader reader{data, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    screen_image& image = kitty_image;
    // libpng errors in the calls below come back here with a non-zero result, so this must be set
    // before the first of them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fault("kitty PNG does not decode");
        return;
    }
    png_set_read_fn(png, &reader, read_bytes);
    png_read_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
        fault("kitty PNG without a palette");
    png_colorp palette;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    image.rgb.assign(256, 0);
    for (int i = 0; i < count; ++i)
        image.rgb[size_t(i)] = uint32_t(palette[i].red) << 16 | uint32_t(palette[i].green) << 8 |
                               palette[i].blue;
    std::vector<bool> clear(256, false);
    png_bytep alpha = nullptr;
    int alphas = 0;
    // The table may be shorter than the palette, and entries past its end are opaque. Only alpha 0
    // counts as not drawn; a partly transparent entry keeps its index.
    if (png_get_tRNS(png, info, &alpha, &alphas, nullptr))
        for (int i = 0; i < alphas; ++i)
            clear[size_t(i)] = alpha[i] == 0;
    // Spreads pixels of 1, 2 or 4 bits to a byte each, so that row needs just width bytes and
    // row[xx] is a palette index. It has to be set before the first row is read.
    png_set_packing(png);
    std::vector<png_byte> row(size_t(image.width));
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int yy = 0; yy < image.height; ++yy) {
        png_read_row(png, row.data(), nullptr);
        for (int xx = 0; xx < image.width; ++xx)
            image.pixels[size_t(yy) * size_t(image.width) + size_t(xx)] = clear[row[size_t(xx)]]
                                                                              ? -1
                                                                              : row[size_t(xx)];
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    screen.images.push_back(image);
}

}  // namespace

void play(terminal_screen& screen, const std::string& bytes)
{
    // Each call starts at the top left with default colours, whatever the call before left. The
    // values follow the order of player's fields.
    player p{screen, bytes, 0, 0, 0, false, 0xFFFFFFFF, 0xFFFFFFFF, false, {}, {}};
    p.run();
}

uint32_t quarter_colour(const screen_cell& cell, int q)
{
    // Bit q of the mask is set when the glyph fills quarter q. 0x259A fills top left and bottom
    // right, 1 + 8 or 9, so quarters 0 and 3 show fg and the others bg.
    int bit = 1 << q;
    int mask;
    switch (cell.glyph) {
    case ' ': mask = 0; break;
    case 0x2598: mask = 1; break;
    case 0x259D: mask = 2; break;
    case 0x2580: mask = 3; break;
    case 0x2596: mask = 4; break;
    case 0x258C: mask = 5; break;
    case 0x259E: mask = 6; break;
    case 0x259B: mask = 7; break;
    case 0x2597: mask = 8; break;
    case 0x259A: mask = 9; break;
    case 0x2590: mask = 10; break;
    case 0x259C: mask = 11; break;
    case 0x2584: mask = 12; break;
    case 0x2599: mask = 13; break;
    case 0x259F: mask = 14; break;
    case 0x2588: mask = 15; break;
    // Differs from 0xFFFFFFFF, so a test can tell a wrong glyph from a default colour.
    default: return 0xFFFFFFFE;  // not a block glyph
    }
    return mask & bit ? cell.fg : cell.bg;
}
