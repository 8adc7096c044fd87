// Saved pictures compressed and written on threads of their own, one for
// each processor the run may use, while the drawing goes on. Only the
// drawing thread calls these; the writers touch nothing of the platform's
// but their jobs, the encoder, the files and the exit path's places.
// Pictures take their names in the order they were handed over.
#pragma once
#include <cstdint>
#include <string>

#include "picture_names.h"
#include "screen/screen.h"

// One finished figure on its way to the disk: filled in by the drawing
// thread, then written, named and freed by the writers.
struct picture_job {
    uint8_t pixels[max_screen_height][screen_width];
    int16_t height;
    uint32_t rgb[16];
    int64_t number;  // its place in the run; names taken push it on
    // The writer's: its hidden file, and how writing it went.
    int place;  // its place on the exit path's list of partial files
    picture_path hidden;
    bool made;
    bool written;
    std::string why;
};

// Starts the writers, with every job and buffer they will use, for
// pictures named after program in folder, hidden under this process's id
// while written, passing over the numbers taken (which must stay as they
// are while the writers run). False with the reason when they cannot be
// started.
bool writers_start(const std::string& folder, const char* program, const taken_numbers& taken,
                   std::string& why);
bool writers_started();

// A free job to fill in, after waiting while every one is on its way;
// nullptr once a picture could not be written (writers_wait says which).
picture_job* writers_job();

// The job that writers_job gave, filled in, goes to the writers.
void writers_hand_over();

// Waits until every picture handed over is named or dropped. False with
// the number and the reason of the first that could not be written: it
// and all that came after it are dropped, their files removed.
bool writers_wait(int64_t& number, std::string& why);

// Waits as writers_wait does, then ends the threads.
void writers_stop();

// How many pictures are whole under their own names so far.
long writers_named();
