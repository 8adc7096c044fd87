// What the terminal says of itself when asked: whether it draws sixels
// (attribute 4 of its primary device attributes) and the largest sixel
// image it takes (XTSMGRAPHICS). Asked once, with a short wait; a
// terminal that does not answer costs that wait once.
#pragma once

struct terminal_answers {
    bool answered;         // the device attributes came back in time
    bool sixel;            // attribute 4
    int sixel_w, sixel_h;  // the largest sixel image; 0 when not told
};

// Asks the terminal on standard input and output, the first time only;
// what arrives besides the answers is kept for the keys.
const terminal_answers& ask_terminal();

// The answers read from bytes the terminal sent: the parse alone, for
// tests; the rest (keys) appended to rest. True once the device
// attributes, which every terminal answers last, are complete.
bool read_answers(const char* bytes, int count, terminal_answers& answers, char* rest,
                  int& rest_count);
