// The names a saved picture goes by in the save folder: its own,
// "<program>-NNNNN.png" (a screenshot's "<program>-shot-NNNNN.png"), and
// the hidden one it is written under first, ".<program>-NNNNN.png.<pid>.part",
// which viewers and the numbering pass over. The paths are made in fixed
// buffers, so that any thread may make them without allocating.
//
// A number is written in five digits, with leading zeros, and in as many
// more as it needs past 99999 (prismo-99999.png, prismo-100000.png, ...
// prismo-9223372036854775807.png): every name earlier versions wrote stays
// the name of its number, and each number has one name. Orders that read
// digits as numbers (ls -v, sort -V, versionsort, file managers' natural
// order) keep every name in number order; byte order (LC_ALL=C ls) keeps
// the names of each width in order, not a wider one after a narrower one,
// which no way of widening can while names of five digits stay.
//
// A folder may also hold names of other widths (prismo-0100000.png,
// prismo-7.png, made by another program or renamed by hand): such a name
// stands for its number as well, so that no number is saved twice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures are numbered from 1 up to this.
constexpr int64_t last_picture_number = INT64_MAX;

struct picture_path {
    char text[4096];  // the longest path the system takes
};

// False, errno ENAMETOOLONG, when the path would not fit.
bool own_path(picture_path& out, const std::string& folder, const char* program, int64_t number);
bool hidden_path(picture_path& out, const std::string& folder, const char* program, int64_t number,
                 long pid);

// "<stem>-NNNNN.png": stem is the program's name for a figure, with "-shot"
// for a screenshot.
std::string picture_name(const char* stem, int64_t number);

// The number of a picture named "<stem>-<digits>.png", its digits of any
// width, leading zeros and all; 0 for any other name, or a number beyond
// the last (a name no picture of this program has).
int64_t number_in_name(const char* name, const char* stem);

// The numbers taken in a folder by pictures' names, as runs of numbers in
// a row: a folder of a million pictures numbered from 1 is one run. (A
// page has no folders: nothing is taken there.)
class taken_numbers {
public:
    void note(int64_t number);  // from 1 to last_picture_number
    // What was noted counts from now on.
    void settle();
    // The first number from `from` (1 or more) that is not taken; 0 when
    // every one from there to last_picture_number is. Settled numbers only.
    int64_t first_free(int64_t from) const;
    size_t runs() const { return taken.size(); }

private:
    struct run {
        int64_t first, last;
    };
    std::vector<int64_t> noted;
    std::vector<run> taken;  // in order, apart: never touching one another
};

// Every name of stem's pictures in folder, noted and settled. False with
// errno when the folder cannot be read: nothing is noted then.
bool read_taken_numbers(const std::string& folder, const char* stem, taken_numbers& taken);
