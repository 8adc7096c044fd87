// The numbers taken in a folder, read from its names: where there are
// folders (no_folder/ stands in on a page).
#include <algorithm>
#include <dirent.h>

#include "picture_names.h"

void taken_numbers::note(int64_t number)
{
    noted.push_back(number);
}

// Noted numbers count only once merged here into sorted runs that neither overlap nor touch, which
// first_free relies on: 4, 3, 7, 4 become 3..4 and 7..7.
void taken_numbers::settle()
{
    std::sort(noted.begin(), noted.end());
    std::vector<run> all;
    // A duplicate or a neighbour extends the run; taking 1 from number rather than adding it to
    // last avoids overflow at the top of the range.
    for (int64_t number : noted)
        if (!all.empty() && number - 1 <= all.back().last)
            all.back().last = number;
        else
            all.push_back({number, number});
    std::vector<int64_t>().swap(noted);
    all.insert(all.end(), taken.begin(), taken.end());
    std::sort(all.begin(), all.end(), [](const run& a, const run& b) { return a.first < b.first; });
    taken.clear();
    // An older run may reach past a newer one that begins later, so the larger end is kept.
    for (const run& r : all)
        if (!taken.empty() && r.first - 1 <= taken.back().last)
            taken.back().last = std::max(taken.back().last, r.last);
        else
            taken.push_back(r);
    taken.shrink_to_fit();
}

int64_t taken_numbers::first_free(int64_t from) const
{
    // The last run that begins at from or before it.
    auto after = std::upper_bound(taken.begin(), taken.end(), from,
                                  [](int64_t number, const run& r) { return number < r.first; });
    if (after == taken.begin() || (after - 1)->last < from)
        return from;
    int64_t last = (after - 1)->last;
    // Since runs never touch, last + 1 is free: with 3..5 and 8..8 taken, from 4 gives 6. 0 means
    // none is left.
    return last == last_picture_number ? 0 : last + 1;
}

bool read_taken_numbers(const std::string& folder, const char* stem, taken_numbers& taken)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir))
        if (int64_t number = number_in_name(entry->d_name, stem))
            taken.note(number);
    closedir(dir);
    taken.settle();
    return true;
}
