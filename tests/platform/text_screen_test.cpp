/*
 * Drives the text screen through its free functions and then reads its cells and cursor fields
 * directly. The first part is table-driven: each case starts from a screen with a different letter
 * at the start of each row, places the cursor, writes a string of bytes and compares the final
 * cursor and chosen stretches of cells. The letters tell which original row now stands where, so a
 * scroll too many or too few shows. The tests after the table cover clearing, attributes, new
 * lines and cursor places off the screen.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "text/text_screen.h"

namespace {

// The characters of one row, from a column on.
std::string row_text(const text_screen& s, int row, int column, int length)
{
    std::string text;
    for (int c = column; c < column + length; ++c)
        text += char(s.cells[row][c].code);
    return text;
}

// The length of the text sets how many cells are compared, so a trailing blank in it also checks
// that the write stopped there.
struct expected_text {
    int row, column;
    std::string text;
};

struct teletype_case {
    const char* name;
    int16_t row, column;  // the cursor before
    // Handed over as a C string, so a zero byte would end it early: code 0 cannot be tested
    // through this table.
    std::string bytes;
    int16_t end_row, end_column;
    std::vector<expected_text> after;
};

void PrintTo(const teletype_case& c, std::ostream* out)
{
    *out << c.name;
}

// A screen whose rows start with A, B, C... so that a scroll shows.
text_screen lettered_screen()
{
    // Cleared first, so that apart from the letters in column 0 the rows hold blanks.
    text_screen s;
    text_clear(s);
    for (int row = 0; row < text_rows; ++row)
        s.cells[row][0].code = uint8_t('A' + row);
    return s;
}

class teletype : public testing::TestWithParam<teletype_case> {};

TEST_P(teletype, moves_the_cursor_and_puts_the_characters_as_the_bios_does)
{
    const teletype_case& c = GetParam();
    text_screen s = lettered_screen();
    text_set_cursor(s, c.row, c.column);
    text_write(s, c.bytes.c_str());
    EXPECT_EQ(s.cursor_row, c.end_row);
    EXPECT_EQ(s.cursor_column, c.end_column);
    for (const expected_text& e : c.after)
        EXPECT_EQ(row_text(s, e.row, e.column, int(e.text.size())), e.text)
            << "row " << e.row << ", column " << e.column;
}

// Compared over the full width, it shows that the row scrolled in has lost its letter and holds
// nothing else.
const std::string blank_row(80, ' ');

// One scroll puts B on row 0 and Y on row 23. In the wrap at the bottom right, x and y fill
// columns 78 and 79 of row 24, the screen scrolls, and they are found on row 23 with z at the
// start of row 24. The long text of 200 characters fills rows 23 and 24 with 160, scrolls once,
// and leaves 40 on the last row; so W, first on row 22, ends on row 21.
INSTANTIATE_TEST_SUITE_P(
    bytes, teletype,
    testing::Values(
        teletype_case{"text_advances", 2, 10, "Hello", 2, 15, {{2, 9, " Hello "}}},
        teletype_case{"wraps_at_column_80", 3, 78, "xyz", 4, 1, {{3, 78, "xy"}, {4, 0, "z"}}},
        teletype_case{"last_column_moves_on_to_the_next_row", 3, 79, "x", 4, 0, {{3, 79, "x"}}},
        teletype_case{"line_feed_keeps_the_column", 2, 5, "\n", 3, 5, {{2, 0, "C"}}},
        teletype_case{"carriage_return_to_the_row_start", 2, 5, "\r", 2, 0, {{2, 0, "C"}}},
        teletype_case{
            "cr_lf_starts_the_next_row", 2, 5, "ab\r\ncd", 3, 2, {{2, 5, "ab"}, {3, 0, "cd"}}},
        teletype_case{"backspace_moves_left_without_erasing", 2, 5, "ab\b", 2, 6, {{2, 5, "ab"}}},
        teletype_case{"backspace_then_a_character_overwrites", 2, 5, "ab\bX", 2, 7, {{2, 5, "aX"}}},
        teletype_case{"backspace_stops_at_the_row_start", 2, 0, "\b\b", 2, 0, {{1, 0, "B"}}},
        teletype_case{"bell_shows_nothing", 0, 1, "a\ab", 0, 3, {{0, 0, "Aab "}}},
        teletype_case{"other_control_codes_are_pictographs",
                      0,
                      1,
                      "\x01\t\x1b",
                      0,
                      4,
                      {{0, 1, "\x01\t\x1b"}}},
        teletype_case{"line_feed_at_the_bottom_scrolls",
                      24,
                      3,
                      "\n",
                      24,
                      3,
                      {{0, 0, "B"}, {23, 0, "Y"}, {24, 0, blank_row}}},
        teletype_case{"wrap_at_the_bottom_right_scrolls",
                      24,
                      78,
                      "xyz",
                      24,
                      1,
                      {{0, 0, "B"}, {23, 78, "xy"}, {24, 0, "z "}}},
        teletype_case{"a_long_text_runs_over_many_rows",
                      23,
                      0,
                      std::string(200, '#'),
                      24,
                      40,
                      {{0, 0, "B"},
                       {21, 0, "W "},
                       {22, 0, std::string(80, '#')},
                       {23, 0, std::string(80, '#')},
                       {24, 0, std::string(40, '#') + ' '}}}),
    [](const testing::TestParamInfo<teletype_case>& info) { return info.param.name; });

TEST(text_screen, clear_blanks_every_cell_light_grey_on_black_and_homes_the_cursor)
{
    text_screen s = lettered_screen();
    // Unlike the default, so that a clear which reset just the characters would fail.
    s.cells[7][9].attribute = 0x1E;
    text_set_cursor(s, 12, 40);
    // Clearing homes the cursor but must leave it shown.
    text_show_cursor(s, true);
    text_clear(s);
    for (const auto& row : s.cells)
        for (const text_cell& cell : row) {
            EXPECT_EQ(cell.code, ' ');
            EXPECT_EQ(cell.attribute, text_default_attribute);
        }
    EXPECT_EQ(s.cursor_row, 0);
    EXPECT_EQ(s.cursor_column, 0);
    EXPECT_TRUE(s.cursor_shown);
}

TEST(text_screen, writing_keeps_the_attribute_of_the_cells)
{
    text_screen s = lettered_screen();
    s.cells[5][10].attribute = 0x4E;
    text_set_cursor(s, 5, 10);
    text_write(s, "Q");
    EXPECT_EQ(s.cells[5][10].code, 'Q');
    EXPECT_EQ(s.cells[5][10].attribute, 0x4E);
}

TEST(text_screen, the_row_scrolled_in_takes_the_attribute_under_the_cursor)
{
    text_screen s = lettered_screen();
    // Rows 23 and 24 get different attributes in column 6, so that each can be followed as it
    // moves up one row.
    s.cells[24][6].attribute = 0x1F;
    s.cells[23][6].attribute = 0x2A;
    text_set_cursor(s, 24, 6);
    text_new_line(s);                           // the cursor is on column 0 when the screen scrolls
    EXPECT_EQ(s.cells[23][6].attribute, 0x1F);  // moved up with its row
    EXPECT_EQ(s.cells[22][6].attribute, 0x2A);
    EXPECT_EQ(s.cells[24][0].attribute, text_default_attribute);

    // A bare line feed keeps the column, so here the cursor is still on column 6 at the scroll and
    // its 0x3B fills the whole new row.
    s.cells[24][6].attribute = 0x3B;
    text_set_cursor(s, 24, 6);
    text_put(s, '\n');
    for (const text_cell& cell : s.cells[24])
        EXPECT_EQ(cell.attribute, 0x3B);
}

TEST(text_screen, new_line_goes_to_the_start_of_the_next_row)
{
    text_screen s = lettered_screen();
    text_set_cursor(s, 4, 30);
    text_new_line(s);
    EXPECT_EQ(s.cursor_row, 5);
    EXPECT_EQ(s.cursor_column, 0);
}

TEST(text_screen, a_cursor_place_off_the_screen_is_ignored)
{
    text_screen s = lettered_screen();
    text_set_cursor(s, 3, 4);
    // The first four places are each one step past a different edge; the cursor must stay at row
    // 3, column 4 and not be clamped.
    const int16_t off[][2] = {{-1, 0}, {0, -1}, {25, 0}, {0, 80}, {300, 300}};
    for (const auto& place : off) {
        text_set_cursor(s, place[0], place[1]);
        EXPECT_EQ(s.cursor_row, 3);
        EXPECT_EQ(s.cursor_column, 4);
    }
    // The last cell is still a valid place, which pins the limits at 24 and 79.
    text_set_cursor(s, 24, 79);
    EXPECT_EQ(s.cursor_row, 24);
    EXPECT_EQ(s.cursor_column, 79);
}

}  // namespace
