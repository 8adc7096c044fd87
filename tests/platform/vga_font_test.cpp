/*
 * Builds small PSF1 and PSF2 console fonts in memory, writes them plain or gzip-compressed to a
 * private temporary folder, and checks what the loader makes of them. Whole fixtures must give
 * every PC code the shape its Unicode entry names. Damaged ones, each made by altering a fixture
 * or building a faulty font, must be refused with a telling reason, and are also fed straight to
 * the parser. The last part loads the fonts of the installed package, so those tests need it on
 * the machine, and compares them with known shapes and with the built-in font.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "text/psf_font.h"
#include "text/vga_font_file.h"

namespace {

using bytes = std::vector<uint8_t>;

// Each run keeps its fonts in a folder of its own, removed as the run ends:
// runs side by side (ctest -j) share none, and none is left behind.
std::string own_folder;

void remove_own_folder()
{
    // The overload with an error code does not throw on a filesystem error; an exception leaving a
    // function run at exit would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(own_folder, ignored);
}

// Gives a path in the run's folder without creating the file. The first call makes the folder;
// later calls find the name set and reuse it, so the clean-up is registered once.
std::string temp_path(const std::string& name)
{
    if (own_folder.empty()) {
        // mkdtemp writes the final name over the six X in place, so it needs a writable string.
        std::string pattern = testing::TempDir() + "vga_font_test.XXXXXX";
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a folder in " << testing::TempDir();
        own_folder = pattern;
        std::atexit(remove_own_folder);
    }
    return own_folder + "/" + name;
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves just this
// helper, and the calling test goes on.
void write_file(const std::string& path, const bytes& data)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // Empty data still leaves an empty file behind, which the "empty" damage case relies on.
    if (!data.empty()) {
        EXPECT_EQ(std::fwrite(data.data(), 1, data.size(), file), data.size());
    }
    std::fclose(file);
}

void write_gzip(const std::string& path, const bytes& data)
{
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(gzwrite(file, data.data(), unsigned(data.size())), int(data.size()));
    gzclose(file);
}

// A file that cannot be opened reads as empty, so a caller must check the size itself.
bytes read_file(const std::string& path)
{
    bytes data;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return data;
    // An int, so that the byte 0xFF can be told from EOF.
    int c;
    while ((c = std::fgetc(file)) != EOF)
        data.push_back(uint8_t(c));
    std::fclose(file);
    return data;
}

// Lowest byte first, as PSF2 stores its numbers: 0x864AB572 becomes 72 B5 4A 86.
void put32(bytes& data, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(uint8_t(value >> (8 * i)));
}

// Encodes up to U+FFFF, in one to three bytes. U+00A0 becomes C2 A0 and U+030A becomes CC 8A.
void put_utf8(bytes& data, uint32_t cp)
{
    if (cp < 0x80) {
        data.push_back(uint8_t(cp));
    } else if (cp < 0x800) {
        data.push_back(uint8_t(0xC0 | cp >> 6));
        data.push_back(uint8_t(0x80 | (cp & 0x3F)));
    } else {
        data.push_back(uint8_t(0xE0 | cp >> 12));
        data.push_back(uint8_t(0x80 | (cp >> 6 & 0x3F)));
        data.push_back(uint8_t(0x80 | (cp & 0x3F)));
    }
}

// Fixture fonts of 256 glyphs, glyph g filled with the byte g, its Unicode
// entry the character of PC code 255 - g: a loader that skipped the table
// would give every code the wrong shape.
uint32_t fixture_unicode(uint32_t glyph)
{
    return cp437_to_unicode(uint8_t(255 - glyph));
}

bytes psf1_fixture()
{
    // Two magic bytes, the mode byte (2 says that a Unicode table follows, with 256 glyphs) and
    // the height. PSF1 glyphs are 8 pixels wide, so the height is also the number of bytes in
    // each.
    bytes data = {0x36, 0x04, 0x02, 16};
    for (int g = 0; g < 256; ++g)
        data.insert(data.end(), 16, uint8_t(g));
    // One entry for each glyph in glyph order: 16-bit characters, low byte first, closed by
    // 0xFFFF.
    for (uint32_t g = 0; g < 256; ++g) {
        uint32_t cp = fixture_unicode(g);
        data.push_back(uint8_t(cp));
        data.push_back(uint8_t(cp >> 8));
        if (g == 3) {  // a combining sequence, not a character of its own
            // 0xFFFE opens the sequence, here A followed by U+030A. A loader that took its parts
            // for single characters could give code 0x41 the shape 3 in place of 190.
            const uint8_t sequence[] = {0xFE, 0xFF, 0x41, 0x00, 0x0A, 0x03};
            data.insert(data.end(), sequence, sequence + sizeof sequence);
        }
        data.push_back(0xFF);
        data.push_back(0xFF);
    }
    return data;
}

// Eight fields of four bytes. The damage cases patch them by offset: 8 is the header size, 16 the
// glyph count, 20 the bytes in each glyph and 28 the width.
constexpr size_t psf2_header = 32;

bytes psf2_fixture()
{
    bytes data;
    put32(data, 0x864AB572);
    put32(data, 0);
    put32(data, psf2_header);
    put32(data, 1);    // has a Unicode table
    put32(data, 256);  // glyphs
    put32(data, 16);   // bytes each
    put32(data, 16);   // height
    put32(data, 8);    // width
    for (int g = 0; g < 256; ++g)
        data.insert(data.end(), 16, uint8_t(g));
    for (uint32_t g = 0; g < 256; ++g) {
        put_utf8(data, fixture_unicode(g));
        // The same sequence as in the PSF1 fixture. PSF2 opens it with the byte 0xFE and closes an
        // entry with 0xFF, neither of which occurs in UTF-8 text.
        if (g == 3) {
            data.push_back(0xFE);
            put_utf8(data, 'A');
            put_utf8(data, 0x030A);
        }
        data.push_back(0xFF);
    }
    return data;
}

// Where the Unicode entry of glyph 0 begins, past the header and 4096 bytes of glyphs: 4100 here,
// 4128 for PSF2.
constexpr size_t psf1_table_start = 4 + 256 * 16;
constexpr size_t psf2_table_start = psf2_header + 256 * 16;

void expect_fixture_shapes(const vga_font& font)
{
    EXPECT_EQ(font.missing_count, 0);
    for (int code = 0; code < 256; ++code) {
        // Codes 0 and 0x20 must come out blank although their fixture glyphs are filled with 0xFF
        // and 0xDF. The other codes take the glyph that names them: code 0x41 gets 190.
        uint8_t expected = (code == 0 || code == 0x20) ? 0 : uint8_t(255 - code);
        for (int row = 0; row < glyph_height; ++row)
            ASSERT_EQ(font.glyphs[code][row], expected) << "code " << code << " row " << row;
    }
}

TEST(vga_font_file, a_psf1_font_maps_every_code_through_its_unicode_table)
{
    std::string path = temp_path("good.psf");
    write_file(path, psf1_fixture());
    vga_font font;
    std::string why;
    ASSERT_TRUE(load_vga_font_file(path.c_str(), font, why)) << why;
    expect_fixture_shapes(font);
}

TEST(vga_font_file, a_psf2_font_maps_every_code_through_its_unicode_table)
{
    std::string path = temp_path("good.psfu");
    write_file(path, psf2_fixture());
    vga_font font;
    std::string why;
    ASSERT_TRUE(load_vga_font_file(path.c_str(), font, why)) << why;
    expect_fixture_shapes(font);
}

TEST(vga_font_file, a_gzip_compressed_font_reads_as_the_plain_one)
{
    std::string path = temp_path("good.psf.gz");
    write_gzip(path, psf2_fixture());
    vga_font font;
    std::string why;
    ASSERT_TRUE(load_vga_font_file(path.c_str(), font, why)) << why;
    expect_fixture_shapes(font);
}

TEST(vga_font_file, codes_the_font_lacks_get_its_question_mark_and_are_counted)
{
    bytes data = psf1_fixture();
    // The glyph for PC code 0x80 (255 - 0x7F) gets a character no code shows.
    size_t at = psf1_table_start;
    // Steps over 127 entries, from glyph 0 to glyph 0x7E. Moving two bytes at a time keeps to
    // whole characters, so the longer entry of glyph 3 is passed like the others.
    for (int g = 0; g < 0x7F; ++g) {
        while (!(data[at] == 0xFF && data[at + 1] == 0xFF))
            at += 2;
        at += 2;
    }
    // Overwrites the character in place, so the table keeps its length and the other entries stay
    // where they are.
    data[at] = 0x34;
    data[at + 1] = 0x12;  // U+1234
    std::string path = temp_path("lacking.psf");
    write_file(path, data);
    vga_font font;
    std::string why;
    ASSERT_TRUE(load_vga_font_file(path.c_str(), font, why)) << why;
    EXPECT_EQ(font.missing_count, 1);
    EXPECT_TRUE(font.missing[0x80]);
    EXPECT_EQ(std::memcmp(font.glyphs[0x80], font.glyphs[uint8_t('?')], glyph_height), 0);
}

// What damage a font file can come with, each from a whole fixture.
struct damage_case {
    // Serves as test name and as part of the file name, so it must keep to letters, digits and
    // underscores.
    const char* name;
    // A function, so that each test builds its own bytes when it runs.
    std::function<bytes()> make;
    const char* says;         // words the reason must hold
    // The parser accepts such a font and the refusal comes from the file loader, so the two are
    // expected to answer differently.
    bool whole_font = false;  // a console font, only not of the VGA's shape
};

void PrintTo(const damage_case& c, std::ostream* out)
{
    *out << c.name;
}

bytes cut(bytes data, size_t size)
{
    data.resize(size);
    return data;
}

// Replaces four bytes, lowest first, without changing the size; the data must reach at least to at
// + 4.
bytes with32(bytes data, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = uint8_t(value >> (8 * i));
    return data;
}

// 256 glyphs without a Unicode table.
bytes psf1_of_height(uint8_t height)
{
    // The fill is an arbitrary non-zero pattern. With height 0 nothing but the four header bytes
    // remains.
    bytes data(4 + 256 * size_t(height), 0x18);
    data[0] = 0x36;
    data[1] = 0x04;
    data[2] = 0x00;
    data[3] = height;
    return data;
}

bytes psf1_without_last_terminator()
{
    bytes data = psf1_fixture();
    data.resize(data.size() - 1);  // half of the last 0xFFFF
    return data;
}

// Kept apart from its caller because ASSERT_EQ cannot stand in a function that returns a value.
void break_utf8(bytes& data)
{
    ASSERT_EQ(data[psf2_table_start], 0xC2);  // the no-break space of code 0xFF...
    data[psf2_table_start + 1] = 'A';         // ...with no continuation byte after the lead
}

bytes psf2_with_a_broken_utf8_character()
{
    bytes data = psf2_fixture();
    break_utf8(data);
    return data;
}

bytes psf2_ending_in_a_utf8_lead_byte()
{
    // The entry of glyph 0 is C2 A0 FF. The cut keeps these three bytes, and the end mark then
    // turns into the lead byte of a three-byte character with nothing after it.
    bytes data = cut(psf2_fixture(), psf2_table_start + 3);
    data.back() = 0xE2;
    return data;
}

class damaged_font : public testing::TestWithParam<damage_case> {};

TEST_P(damaged_font, is_refused_with_the_reason_and_the_file)
{
    std::string path = temp_path(std::string("damaged_") + GetParam().name);
    write_file(path, GetParam().make());
    vga_font font;
    std::string why;
    EXPECT_FALSE(load_vga_font_file(path.c_str(), font, why));
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
    EXPECT_NE(why.find(path), std::string::npos) << why;
}

// The gzip stream itself is whole here; the damage lies in the font inside, so the reason must be
// the same as for the plain file.
TEST_P(damaged_font, is_refused_when_compressed_too)
{
    std::string path = temp_path(std::string("damaged_") + GetParam().name + ".gz");
    write_gzip(path, GetParam().make());
    vga_font font;
    std::string why;
    EXPECT_FALSE(load_vga_font_file(path.c_str(), font, why));
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
}

// The parser alone, on a buffer of exactly the damaged size, so that a
// memory checker sees any read past its end.
TEST_P(damaged_font, parses_to_an_error_within_its_bytes)
{
    bytes data = GetParam().make();
    // A shortened fixture keeps the capacity of the whole one, and a read past its end could stay
    // inside that block. A copy from the range gets a block of its own.
    bytes exact(data.begin(), data.end());
    exact.shrink_to_fit();
    psf_font font;
    std::string why;
    EXPECT_EQ(parse_psf(exact.data(), exact.size(), font, why), GetParam().whole_font) << why;
}

// Some numbers are chosen to reach one particular check. A count of 4096 glyphs needs 65536 bytes,
// far more than the fixture has. The cut at 301 is odd, so it falls inside a 16-bit character. The
// font 9 wide needs two bytes a row, so 32 a glyph, and 128 of those fill the same 4096 bytes as
// before: the glyph table still fits and the shape alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    files, damaged_font,
    testing::Values(
        damage_case{"empty", [] { return bytes{}; }, "no PSF1 or PSF2 magic"},
        damage_case{"bad_magic", [] { return with32(psf2_fixture(), 0, 0x12345678); },
                    "no PSF1 or PSF2 magic"},
        damage_case{"psf1_header_cut", [] { return cut(psf1_fixture(), 3); },
                    "too short for a PSF1 header"},
        damage_case{"psf2_header_cut", [] { return cut(psf2_fixture(), 20); },
                    "too short for a PSF2 header"},
        damage_case{"psf1_glyphs_cut", [] { return cut(psf1_fixture(), 4 + 100 * 16 + 7); },
                    "glyph table runs past the end"},
        damage_case{"psf2_glyphs_cut", [] { return cut(psf2_fixture(), psf2_header + 255 * 16); },
                    "glyph table runs past the end"},
        damage_case{"psf1_more_glyphs_than_the_file_holds",
                    [] {
                        bytes d = psf1_fixture();
                        // Doubles the glyph table to 8192 bytes, while the whole fixture, Unicode
                        // table included, is 5130 bytes long.
                        d[2] |= 1;  // 512 glyphs
                        return d;
                    },
                    "glyph table runs past the end"},
        damage_case{"psf2_glyph_count_huge", [] { return with32(psf2_fixture(), 16, 0xFFFFFFFF); },
                    "glyph count out of range"},
        damage_case{"psf2_glyph_count_past_the_end",
                    [] { return with32(psf2_fixture(), 16, 4096); },
                    "glyph table runs past the end"},
        damage_case{"psf2_header_size_past_the_end",
                    [] { return with32(psf2_fixture(), 8, 0x7FFFFFF0); },
                    "header size out of range"},
        damage_case{"psf2_glyph_size_wrong", [] { return with32(psf2_fixture(), 20, 0xFFFFFFF0); },
                    "glyph size does not match"},
        damage_case{"psf1_unicode_table_cut",
                    [] { return cut(psf1_fixture(), psf1_table_start + 301); },
                    "Unicode table runs past the end"},
        damage_case{"psf1_unicode_table_unended", psf1_without_last_terminator,
                    "Unicode table runs past the end"},
        damage_case{"psf2_unicode_table_cut",
                    [] { return cut(psf2_fixture(), psf2_table_start + 200); },
                    "Unicode table runs past the end"},
        damage_case{"psf2_broken_utf8", psf2_with_a_broken_utf8_character, "malformed UTF-8"},
        damage_case{"psf2_utf8_cut", psf2_ending_in_a_utf8_lead_byte, "malformed UTF-8"},
        damage_case{"psf1_8x14", [] { return psf1_of_height(14); },
                    "glyphs are 8x14, not the VGA's 8x16", true},
        damage_case{"psf2_9_wide",
                    [] { return with32(with32(with32(psf2_fixture(), 28, 9), 20, 32), 16, 128); },
                    "glyphs are 9x16, not the VGA's 8x16", true},
        damage_case{"psf1_no_height", [] { return psf1_of_height(0); }, "glyphs of no height"}),
    [](const testing::TestParamInfo<damage_case>& info) { return info.param.name; });

TEST(vga_font_file, compressed_data_that_ends_early_is_refused)
{
    std::string whole = temp_path("whole.psf.gz");
    write_gzip(whole, psf2_fixture());
    bytes compressed = read_file(whole);
    // Guards the test itself: had the file not been read, the cut would be of nothing. Half of
    // more than 40 bytes also goes past the 10 fixed bytes of a gzip header.
    ASSERT_GT(compressed.size(), 40u);
    std::string path = temp_path("cut.psf.gz");
    write_file(path, cut(compressed, compressed.size() / 2));
    vga_font font;
    std::string why;
    EXPECT_FALSE(load_vga_font_file(path.c_str(), font, why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
}

TEST(vga_font_file, a_missing_file_names_the_file_and_the_package)
{
    std::string path = temp_path("no_such_font.psf.gz");
    std::remove(path.c_str());
    vga_font font;
    std::string why;
    EXPECT_FALSE(load_vga_font_file(path.c_str(), font, why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_NE(why.find("console-setup-linux"), std::string::npos) << why;
}

// Linux lets a folder be opened for reading and fails at the read, so a loader that checked the
// opening alone would miss this.
TEST(vga_font_file, a_folder_in_place_of_a_file_is_refused)
{
    vga_font font;
    std::string why;
    std::string folder = testing::TempDir();
    EXPECT_FALSE(load_vga_font_file(folder.c_str(), font, why));
    EXPECT_FALSE(why.empty());
}

// load_vga_font takes a folder and picks the file names itself, so the reason must hold the full
// path it put together.
TEST(vga_font_folder, a_folder_without_the_fonts_names_the_file_and_the_package)
{
    vga_font font;
    std::string why;
    EXPECT_FALSE(load_vga_font("/nonexistent-font-folder", font, why));
    EXPECT_NE(why.find("/nonexistent-font-folder/FullGreek-VGA16.psf.gz"), std::string::npos)
        << why;
    EXPECT_NE(why.find("console-setup-linux"), std::string::npos) << why;
}

// The real fonts of the package, where the program meets them.
class package_font : public testing::Test {
protected:
    // Runs once before the first test of the suite. The tests share the font and must just read
    // it; each asserts that it loaded first, so a missing package is reported with its reason.
    static void SetUpTestSuite() { loaded = load_vga_font(nullptr, font, why); }
    static vga_font font;
    static bool loaded;
    static std::string why;
};
vga_font package_font::font;
bool package_font::loaded;
std::string package_font::why;

TEST_F(package_font, loads_with_a_shape_for_every_code)
{
    ASSERT_TRUE(loaded) << why;
    EXPECT_EQ(font.missing_count, 0);
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(font.missing[code]) << std::hex << code;
}

TEST_F(package_font, has_the_vga_shapes)
{
    ASSERT_TRUE(loaded) << why;
    // One byte a row from the top, the highest bit being the leftmost pixel.
    const uint8_t letter_a[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                  0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    const uint8_t smiling_face[16] = {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xA5,
                                      0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00};
    // The double lines of the VGA, not single lines standing in for them.
    const uint8_t double_down_right[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x30,
                                           0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36};
    EXPECT_EQ(std::memcmp(font.glyphs[uint8_t('A')], letter_a, 16), 0);
    EXPECT_EQ(std::memcmp(font.glyphs[0x01], smiling_face, 16), 0);
    EXPECT_EQ(std::memcmp(font.glyphs[0xC9], double_down_right, 16), 0);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(font.glyphs[0xDB][row], 0xFF);                    // the full block
        EXPECT_EQ(font.glyphs[0xC4][row], row == 7 ? 0xFF : 0x00);  // the horizontal line
    }
}

// What the programs show needs no font on disk: the build made it from
// the package's, shape for shape.
TEST_F(package_font, is_the_one_built_into_the_programs)
{
    ASSERT_TRUE(loaded) << why;
    // A difference here means that the built-in font was made from other data than the installed
    // package holds.
    EXPECT_EQ(builtin_vga_font.missing_count, font.missing_count);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(std::memcmp(builtin_vga_font.glyphs[code], font.glyphs[code], glyph_height), 0)
            << std::hex << code;
        EXPECT_EQ(builtin_vga_font.missing[code], font.missing[code]) << std::hex << code;
    }
}

TEST_F(package_font, shows_nothing_for_codes_0_and_32)
{
    ASSERT_TRUE(loaded) << why;
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(font.glyphs[0x00][row], 0);
        EXPECT_EQ(font.glyphs[0x20][row], 0);
    }
}

TEST_F(package_font, every_code_but_the_blanks_has_a_shape_of_its_own)
{
    ASSERT_TRUE(loaded) << why;
    // Compares each pair once. Leaving out 0, 0x20 and 0xFF keeps 253 codes, and any two of them
    // must differ in at least one row.
    for (int a = 1; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b) {
            if (a == 0x20 || b == 0x20 || (a == 0xFF || b == 0xFF))
                continue;  // 0xFF is the no-break space, blank as well
            EXPECT_NE(std::memcmp(font.glyphs[a], font.glyphs[b], 16), 0)
                << std::hex << a << " and " << b;
        }
}

// Loads the single file rather than the folder. The codes checked are 0x01 to 0x1F and 0xB0 to
// 0xDF; others may be lacking, so the missing count is not looked at.
TEST(vga_font_file, the_main_package_font_alone_has_every_pictograph_and_line)
{
    std::string path = std::string(vga_font_folder) + "/FullGreek-VGA16.psf.gz";
    vga_font font;
    std::string why;
    ASSERT_TRUE(load_vga_font_file(path.c_str(), font, why)) << why;
    for (int code = 0x01; code < 0x20; ++code)
        EXPECT_FALSE(font.missing[code]) << std::hex << code;
    for (int code = 0xB0; code < 0xE0; ++code)
        EXPECT_FALSE(font.missing[code]) << std::hex << code;
}

}  // namespace
