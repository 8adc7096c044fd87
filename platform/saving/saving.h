// saving: finished figures written as PNGs, on threads of their own, each
// file whole or absent; the figure limit counted; a gallery's progress
// shown on the terminal.
//   figure_saver.h      finished figures saved and counted; what comes of each
//   gallery_progress.h  "saved 3 of 10" on the terminal's bottom row
//   partial_files.h     the pictures being written, for the way out to remove
//   picture_names.h     the pictures' names and their numbers, of any width
//   whole_file.h        files that appear whole or not at all
#pragma once

#include "saving/figure_saver.h"
#include "saving/gallery_progress.h"
#include "saving/partial_files.h"
#include "saving/picture_names.h"
#include "saving/whole_file.h"
