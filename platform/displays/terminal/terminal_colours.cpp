/*
 * Maps the picture's 16 RGB colours to what a terminal can show and writes the escape parameters
 * that select them. Direct colour passes through, the indexed depths take the nearest fixed
 * colour, and the Linux console gets a palette of its own built from the picture. That palette has
 * to be sent before its slot numbers mean the right colours. Throughout, entries equal to entry 0
 * are the background, and other colours are kept off its index where they must be approximated.
 */
#include "terminal_colours.h"

#include <utility>

#include "decimal_text.h"

// The 16 ANSI colours as the Linux console and a VGA show them, in ANSI
// order (red before blue).
static const uint32_t ansi_rgb[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                      0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                      0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

static const int cube_level[6] = {0, 95, 135, 175, 215, 255};

static uint32_t xterm_rgb(int index)
{
    if (index < 16)
        return ansi_rgb[index];
    if (index < 232) {
        int i = index - 16;
        // The cube index is red * 36 + green * 6 + blue: index 110 gives 94, so levels 2, 3 and 4,
        // which is 0x87AFD7.
        return uint32_t(cube_level[i / 36]) << 16 | uint32_t(cube_level[i / 6 % 6]) << 8 |
               uint32_t(cube_level[i % 6]);
    }
    // The 24 greys run from 8 at index 232 to 238 at index 255.
    uint32_t grey = uint32_t(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
}

// Squared distance weighted by how the eye sees red, green and blue
// ("redmean"), good enough to pick among a terminal's colours.
static int64_t distance(uint32_t a, uint32_t b)
{
    int64_t ar = a >> 16 & 255, ag = a >> 8 & 255, ab = a & 255;
    int64_t br = b >> 16 & 255, bg = b >> 8 & 255, bb = b & 255;
    int64_t mean_red = (ar + br) / 2;
    int64_t dr = ar - br, dg = ag - bg, db = ab - bb;
    // Green weighs 4; red goes from 2 towards 3 as the mean red rises, while blue falls from about
    // 3 to 2.
    return ((512 + mean_red) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean_red) * db * db >> 8);
}

static uint32_t nearest(uint32_t rgb, int first, int last, int avoid)
{
    int best = -1;
    int64_t best_distance = 0;
    for (int i = first; i <= last; ++i) {
        // An avoid of -1 matches no index, so nothing is left out. On equal distances the lower
        // index stays.
        if (i == avoid)
            continue;
        int64_t d = distance(rgb, xterm_rgb(i));
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return uint32_t(best);
}

void background_entries(const uint32_t rgb[16], bool background[16])
{
    for (int i = 0; i < 16; ++i)
        background[i] = (rgb[i] & 0xFFFFFF) == (rgb[0] & 0xFFFFFF);
}

void terminal_colours(const uint32_t rgb[16], colour_depth depth, uint32_t out[16])
{
    if (depth == colour_depth::linux_console) {
        console_palette palette;
        console_palette_for(rgb, palette);
        for (int i = 0; i < 16; ++i)
            out[i] = palette.of_entry[i];
        return;
    }
    bool background[16];
    background_entries(rgb, background);
    // Terminal themes commonly redefine the first 16 of the 256 colours, so the search keeps to
    // the cube and the greys.
    int first = depth == colour_depth::indexed_256 ? 16 : 0;
    int last = depth == colour_depth::indexed_256 ? 255 : 15;
    // The background is chosen first so that the others can avoid its index; otherwise a dark line
    // could vanish into it. With 16 colours on black, 0x000001 goes to 8 and not to 0.
    uint32_t ground = depth == colour_depth::direct ? 0 : nearest(rgb[0], first, last, -1);
    for (int i = 0; i < 16; ++i) {
        uint32_t colour = rgb[i] & 0xFFFFFF;
        if (depth == colour_depth::direct)
            out[i] = colour;
        else
            out[i] = background[i] ? ground : nearest(colour, first, last, int(ground));
    }
}

uint32_t terminal_black(colour_depth depth)
{
    // Index 16 is the cube's black corner, within the range searched for 256 colours. For the
    // other depths 0 is black: as an RGB value, as ANSI colour 0, and as the slot the console
    // palette reserves.
    return depth == colour_depth::indexed_256 ? 16 : 0;
}

// Writes without a terminator and moves the caller's pointer past the text. The longest form,
// 38;2;255;255;255, needs room for 16 characters.
void append_colour_parameters(char*& at, colour_depth depth, bool foreground, uint32_t colour)
{
    switch (depth) {
    case colour_depth::direct:
        *at++ = foreground ? '3' : '4';
        *at++ = '8';
        *at++ = ';';
        *at++ = '2';
        for (int shift = 16; shift >= 0; shift -= 8) {
            *at++ = ';';
            append_decimal(at, uint32_t(colour >> shift & 255));
        }
        break;
    case colour_depth::indexed_256:
        *at++ = foreground ? '3' : '4';
        *at++ = '8';
        *at++ = ';';
        *at++ = '5';
        *at++ = ';';
        append_decimal(at, uint32_t(colour));
        break;
    case colour_depth::indexed_16:
    case colour_depth::linux_console:
        // Colours 0-7 use 30-37 and 40-47, the bright ones 90-97 and 100-107: colour 9 as
        // foreground is 82 + 9 = 91.
        append_decimal(at, uint32_t((colour < 8 ? (foreground ? 30 : 40) : (foreground ? 82 : 92)) +
                                    colour));
        break;
    }
}

void console_palette_for(const uint32_t rgb[16], console_palette& out)
{
    // The picture's colours, each once, black for the margins first and
    // the background next, with how many entries show each.
    uint32_t colour[17];
    // Seventeen places, since black is entered even when no entry shows it and the 16 entries may
    // all differ from it.
    int count[17] = {};
    int first_entry[17];
    int found = 1;
    colour[0] = 0;
    first_entry[0] = -1;
    uint32_t background = rgb[0] & 0xFFFFFF;
    for (int i = 0; i < 16; ++i) {
        uint32_t c = rgb[i] & 0xFFFFFF;
        int at = 0;
        while (at < found && colour[at] != c)
            ++at;
        if (at == found) {
            colour[found] = c;
            first_entry[found] = i;
            ++found;
        }
        ++count[at];
    }
    // The background, entry 0's, is colour 0 (black) or else colour 1; the
    // others follow in the order of how many entries show them, then of
    // their first entry.
    int background_slot = background == 0 ? 0 : 1;
    // An insertion sort that leaves black and the background where they are. The most used colours
    // thus get the low slots, which the console can also show as backgrounds.
    for (int i = background_slot + 2; i < found; ++i)
        for (int j = i; j > background_slot + 1 &&
                        (count[j] > count[j - 1] ||
                         (count[j] == count[j - 1] && first_entry[j] < first_entry[j - 1]));
             --j) {
            std::swap(colour[j], colour[j - 1]);
            std::swap(count[j], count[j - 1]);
            std::swap(first_entry[j], first_entry[j - 1]);
        }
    // All 17 places are filled only when the entries are 16 different colours without black; the
    // one sorted last then gets no slot.
    int slots = found < 16 ? found : 16;
    out.used = 0;
    for (int n = 0; n < 16; ++n) {
        out.rgb[n] = n < slots ? colour[n] : 0;
        if (n < slots)
            out.used = uint16_t(out.used | 1 << n);
    }
    for (int i = 0; i < 16; ++i) {
        uint32_t c = rgb[i] & 0xFFFFFF;
        int n = 0;
        while (n < slots && out.rgb[n] != c)
            ++n;
        if (n == slots) {
            // The seventeenth colour: the nearest other, never the
            // background's.
            int64_t best_distance = -1;
            for (int m = 0; m < slots; ++m) {
                int64_t d = distance(c, out.rgb[m]);
                if (m != background_slot && (best_distance < 0 || d < best_distance)) {
                    n = m;
                    best_distance = d;
                }
            }
        }
        out.of_entry[i] = uint8_t(n);
    }
    for (int n = 0; n < 16; ++n) {
        // Slots 0-7 serve as their own ground; the loop below replaces the 0 given to a higher
        // slot that is in use.
        out.ground[n] = uint8_t(n < 8 ? n : 0);
        if (n < 8 || !(out.used >> n & 1))
            continue;
        int64_t best_distance = -1;
        // A used slot above 7 means that slots 0-7 are all filled, so each candidate is a real
        // colour. Skipping the background's slot keeps such a cell from merging with it.
        for (int m = 0; m < 8; ++m) {
            int64_t d = distance(out.rgb[n], out.rgb[m]);
            if (m != background_slot && (best_distance < 0 || d < best_distance)) {
                out.ground[n] = uint8_t(m);
                best_distance = d;
            }
        }
    }
}

void append_console_palette(const console_palette& palette, uint32_t set[16], uint16_t& known,
                            std::string& out)
{
    static const char hex[] = "0123456789abcdef";
    for (int n = 0; n < 16; ++n) {
        // A slot is sent when it is in use and either was not set before or holds another colour;
        // known tells which values in set can be relied on.
        if (!(palette.used >> n & 1) || ((known >> n & 1) && set[n] == palette.rgb[n]))
            continue;
        char sequence[10] = {'\033', ']', 'P', hex[n]};
        for (int digit = 0; digit < 6; ++digit)
            sequence[4 + digit] = hex[palette.rgb[n] >> (20 - 4 * digit) & 15];
        // The sequence has a fixed length and no terminator, so exactly ten bytes go out: slot 1
        // as 0xAA5500 is ESC ]P1aa5500.
        out.append(sequence, sizeof sequence);
        set[n] = palette.rgb[n];
        known = uint16_t(known | 1 << n);
    }
}
