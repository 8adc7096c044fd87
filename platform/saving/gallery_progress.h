// How far a gallery run is: a run shown to no one that saves a fixed number of
// figures tells the terminal on standard output how many are saved, of how
// many, and in which folder. The line stands on the terminal's bottom row,
// below every row the text screen uses, and is written with the cursor
// saved and put back, so the text screen and its cursor stay as they were.
// Nothing is shown in any other run.
#pragma once
#include <cstdint>
#include <string>

// The run saves into save_folder (empty: nowhere) up to figures pictures
// (0: no limit); terminal_free when the display leaves the terminal to it
// and nobody watches. The line is shown only for such a run, with
// standard output a terminal.
void gallery_progress_start(const std::string& save_folder, int64_t figures, bool terminal_free);

// The count of pictures saved so far has grown to saved. Shown at once,
// unless the line was written less than a tenth of a second ago: then it
// is held back until it is due.
void gallery_progress_saved(int64_t saved);

// A count held back is shown once it is due, while drawing or resting.
void gallery_progress_keep_up(int64_t now_us);
// When a count held back is due; -1 when none is.
int64_t gallery_progress_due_us();

// The line blanked and the cursor put back, when the run ends or leaves
// graphics mode. Does nothing when no line is shown; safe in a signal
// handler.
void gallery_progress_erase();
