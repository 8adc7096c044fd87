/*
 * Feeds terminal bytes to the decoder with made-up times and compares the PC keys it tells,
 * written as text. No clock or terminal is involved: each test passes its own milliseconds, so the
 * wait that parts a lone escape from a sequence can be tried to the millisecond. The tests go from
 * whole byte strings, through single feeds and ticks, to reads taken by the decoder's own reading
 * loop. The keys gather in one shared list, which has to be cleared before each run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include <string>
#include <vector>

#include "keys/term_decoder.h"

namespace {

// Shared by the whole file because collect is a plain function with no state of its own; a run
// that does not clear it sees the keys of the run before.
std::vector<pc_key> received;

// Hotkeys are told as the extended key 0,0, which no PC key is.
void collect(const key_press& press)
{
    received.push_back(press.action == hotkey::none ? press.key : pc_key{0, 0});
}

// Keys written as text: "a" for a character, "0,72" for an extended key.
std::string spell(const std::vector<pc_key>& keys)
{
    std::string out;
    for (const pc_key& k : keys) {
        if (!out.empty())
            out += " ";
        // A code of 0 marks an extended key, told by its scan code; a hotkey therefore comes out
        // as "0,0".
        out += k.code ? std::to_string(k.code) : "0," + std::to_string(k.scan);
    }
    return out;
}

// Feeds the bytes 1 ms apart, then lets the terminal fall quiet.
std::string decode(const std::string& bytes)
{
    received.clear();
    term_decoder decoder;
    int64_t now = 1000;
    for (unsigned char byte : bytes)
        decoder_feed(decoder, byte, now++, collect);
    // The time has already moved 1 ms past the last byte, so the quiet moment is surely over: a
    // lone escape is told as 27, while an unfinished sequence such as the one after q is dropped.
    decoder_tick(decoder, now + escape_quiet_ms, collect);
    return spell(received);
}

struct decode_case {
    const char* name;
    // Built from a literal, so a zero byte in it would end the input early.
    std::string bytes;
    std::string keys;
};

// Shown by name in the test list.
void PrintTo(const decode_case& c, std::ostream* out)
{
    *out << c.name;
}

class terminal_bytes : public testing::TestWithParam<decode_case> {};

TEST_P(terminal_bytes, become_pc_keys)
{
    EXPECT_EQ(decode(GetParam().bytes), GetParam().keys);
}

// Literals are split after an escape or a UTF-8 byte where the next character is a hex digit,
// since "\x1bA" would be read as one number. A dropped sequence is followed by a plain key in
// several rows, to show that the decoder swallows the whole sequence and nothing after it. The
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    table, terminal_bytes,
    testing::Values(
        decode_case{"plain", "pC", "112 67"},
        decode_case{"enter_backspace_tab", "\r\x7f\t", "13 8 9"},
        decode_case{"ctrl_letters", "\x01\x1a", "1 26"}, decode_case{"lone_escape", "\x1b", "27"},
        decode_case{"two_escapes", "\x1b\x1b", "27 27"},
        decode_case{"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "0,72 0,80 0,77 0,75"},
        decode_case{"application_arrows", "\x1bOA\x1bOD", "0,72 0,75"},
        decode_case{"home_end", "\x1b[H\x1b[F\x1b[1~\x1b[4~", "0,71 0,79 0,71 0,79"},
        decode_case{"editing", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "0,82 0,83 0,73 0,81"},
        decode_case{"f1_to_f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "0,59 0,60 0,61 0,62"},
        decode_case{"f5_to_f12", "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
                    "0,63 0,64 0,68 0,133 0,134"},
        decode_case{"linux_console_f1", "\x1b[[A\x1b[[E", "0,59 0,63"},
        decode_case{"modified", "\x1b[1;5A\x1b[1;2P\x1b[3;3~\x1b[17;5~", "0,141 0,84 0,163 0,99"},
        decode_case{"back_tab", "\x1b[Z", "0,15"},
        decode_case{"alt_letter",
                    "\x1b"
                    "x"
                    "\x1b"
                    "A",
                    "0,45 0,30"},
        decode_case{"escape_then_digit_is_alt_digit",
                    "\x1b"
                    "5",
                    "0,124"},
        decode_case{"escape_then_comma",
                    "\x1b"
                    ",",
                    "27 44"},
        decode_case{"utf8_to_pc_characters", "\xc3\xa4\xc3\x9f\xe2\x96\x91", "132 225 176"},
        decode_case{"utf8_without_pc_character",
                    "\xe2\x82\xac"
                    "a",
                    "97"},
        decode_case{"unknown_csi_dropped_whole", "\x1b[99~a\x1b[<0;5;9Mb\x1b[Ic", "97 98 99"},
        decode_case{"unknown_ss3_dropped_whole", "\x1bOzq", "113"},
        decode_case{"cut_off_by_a_control_byte", "\x1b[1\r", "13"},
        decode_case{"cut_off_by_escape", "\x1b[\x1b[A", "0,72"},
        decode_case{"cut_off_at_the_end", "q\x1b[12;", "113"},
        decode_case{"cut_off_utf8",
                    "\xc3"
                    "a",
                    "97"},
        decode_case{"overlong_parameters",
                    "\x1b[1111111111111111111111A"
                    "z",
                    "122"}),
    [](const testing::TestParamInfo<decode_case>& info) { return info.param.name; });

TEST(terminal_decoder, lone_escape_waits_for_the_quiet_moment)
{
    received.clear();
    term_decoder decoder;
    decoder_feed(decoder, 0x1b, 100, collect);
    // One millisecond short of the quiet moment nothing may be told yet; the deadline is a point
    // in time, not a length, and becomes -1 once nothing is pending.
    decoder_tick(decoder, 100 + escape_quiet_ms - 1, collect);
    EXPECT_TRUE(received.empty()) << "a sequence may still follow";
    EXPECT_EQ(decoder_deadline(decoder), 100 + escape_quiet_ms);
    decoder_tick(decoder, 100 + escape_quiet_ms, collect);
    EXPECT_EQ(spell(received), "27");
    EXPECT_EQ(decoder_deadline(decoder), -1);
}

TEST(terminal_decoder, a_sequence_split_across_reads_is_still_one_key)
{
    received.clear();
    term_decoder decoder;
    decoder_feed(decoder, 0x1b, 100, collect);
    // The ticks come 10 ms after the escape and 15 ms after the bracket, too soon to end the
    // sequence.
    decoder_tick(decoder, 110, collect);
    decoder_feed(decoder, '[', 115, collect);
    decoder_tick(decoder, 130, collect);
    decoder_feed(decoder, 'B', 140, collect);
    EXPECT_EQ(spell(received), "0,80");
}

// A key that comes after the reader saw the terminal quiet for the quiet
// moment is a key of its own, not Alt+key; bytes that were already waiting
// when the reader looked belong to the sequence, however late it looked.
TEST(terminal_decoder, a_key_after_a_quiet_moment_is_not_joined_to_a_lone_escape)
{
    struct late_key {
        uint8_t byte;
        int64_t quiet_seen_ms;  // when the reader found nothing waiting; -1: it never did
        int64_t after_ms;
        const char* keys;
    };
    // In the row with a second escape only the first is told: the second has begun a wait of its
    // own, and no tick follows to end it.
    const late_key cases[] = {
        {'x', escape_quiet_ms, escape_quiet_ms, "27 120"},
        {'x', 30, 300, "0,45"},  // seen busy, then read late: Alt+X
        {'x', escape_quiet_ms, 300, "27 120"},
        {'[', escape_quiet_ms, 1000, "27 91"},
        {'A', -1, 1000, "0,30"},  // never seen quiet: Alt+A
        {0x1b, escape_quiet_ms, escape_quiet_ms, "27"},
        {'x', escape_quiet_ms - 1, escape_quiet_ms - 1, "0,45"},  // within the quiet time
    };
    for (const late_key& c : cases) {
        received.clear();
        term_decoder decoder;
        decoder_feed(decoder, 0x1b, 100, collect);
        // Without this tick the decoder never learns that the line was quiet, so the gap before
        // the next byte alone does not make the escape a key.
        if (c.quiet_seen_ms >= 0)
            decoder_tick(decoder, 100 + c.quiet_seen_ms, collect);
        decoder_feed(decoder, c.byte, 100 + c.after_ms, collect);
        EXPECT_EQ(spell(received), c.keys) << "after " << c.after_ms << " ms";
    }
}

// What the reader finds waiting, in reads of their own, and what a run of
// reads gives.
std::vector<std::string> waiting;
// Stands in for a read from the terminal: the number of bytes given, 0 when nothing is waiting, -1
// when the input has ended. One entry is handed out per call, so the cuts between reads stay where
// the table puts them.
long take_one(uint8_t* bytes, unsigned long room)
{
    if (waiting.empty())
        return 0;
    std::string read = waiting.front();
    waiting.erase(waiting.begin());
    // A marker for the end of input, not bytes to decode.
    if (read == "ended")
        return -1;
    unsigned long n = read.size() < room ? read.size() : room;
    std::memcpy(bytes, read.data(), n);
    return long(n);
}

TEST(terminal_decoder, bytes_waiting_join_the_sequence_however_late_they_are_read)
{
    struct wake {
        std::vector<std::string> reads;
        int64_t at_ms;
    };
    struct reading {
        const char* name;
        std::vector<wake> wakes;
        const char* keys;
        bool ended;
    };
    // In the burst the first wake leaves an escape pending, the second completes that arrow and
    // begins another up to its bracket, and the third brings the last A 200 ms later, giving three
    // arrows. A wake with no reads is the reader finding the terminal quiet. An escape still
    // pending when the input ends is not told.
    const reading cases[] = {
        {"escape_then_bracket_and_arrow_read_late",
         {{{"\x1b"}, 0}, {{"[", "A"}, 500}},
         "0,72",
         false},
        {"burst_of_arrows_cut_inside_one",
         {{{"\x1b[A\x1b"}, 0}, {{"[", "A\x1b["}, 100}, {{"A"}, 300}},
         "0,72 0,72 0,72",
         false},
        {"lone_escape_seen_quiet",
         {{{"\x1b"}, 0}, {{}, escape_quiet_ms}, {{"A"}, 60}},
         "27 65",
         false},
        {"lone_escape_not_yet_quiet", {{{"\x1b"}, 0}, {{}, escape_quiet_ms - 1}}, "", false},
        {"input_ends_with_a_lone_escape", {{{"\x1b", "ended"}, 0}}, "", true},
    };
    for (const reading& c : cases) {
        received.clear();
        // One decoder lives through all the wakes of a case, since what it carries from one to the
        // next is what is tested.
        term_decoder decoder;
        bool ended = false;
        for (const wake& w : c.wakes) {
            waiting = w.reads;
            // A false result means the input has ended; the value kept is that of the last wake.
            ended = !decoder_take_waiting(decoder, 100 + w.at_ms, take_one, collect);
        }
        EXPECT_EQ(spell(received), c.keys) << c.name;
        EXPECT_EQ(ended, c.ended) << c.name;
    }
}

}  // namespace
