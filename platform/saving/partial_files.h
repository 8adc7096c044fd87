// Pictures being written, kept on a list that the way out reads however
// the run ends, even from a signal handler or from Xlib's fatal-error
// handler, so that no half-written file is left behind.
#pragma once

// Pictures that may be being written at once, each in a place of its own:
// the figure saver's writers, and the last place for a screenshot.
constexpr int partial_file_places = 65;
constexpr int screenshot_file_place = partial_file_places - 1;

// The picture file being written in place (0 .. partial_file_places - 1);
// nullptr once it is whole or gone. The text is copied, so the caller's
// string may change afterwards. Any thread may set its own places.
void partial_file_set(int place, const char* path);

// Makes a new partial file at path (as create_new_file does) in place, on
// any thread, so that the way out, should it run meanwhile on another
// thread, waits for it and removes it rather than clean up too early. -1
// with errno when it cannot be made (ECANCELED once the run is ending).
int partial_file_make(int place, const char* path);

// Every partial file removed, and none made from now on. Safe in a signal
// handler; may run more than once. Run on a thread that is not making a
// partial file (the signals that end the run reach only the drawing
// thread, which makes none).
void partial_files_remove();
