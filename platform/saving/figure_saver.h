// Finished figures: saved as numbered PNGs into the run's save folder, and
// counted towards its figure limit. What comes of a figure is reported to
// the machine, which ends the run where it must.
#pragma once
#include <cstdint>
#include <string>

// The run's saving: every finished figure into folder (empty: none
// saved), and a limit of figure_limit finished figures (0: none). False
// with the reason when the folder cannot take pictures.
bool saver_start(const std::string& folder, int64_t figure_limit, std::string& why);

// Something was drawn on the screen since it was last cleared or finished.
void figure_touched();

enum class figure_outcome {
    go_on,
    limit_reached,  // the last figure allowed is finished: the run ends as ESC ends it
    cannot_save,    // a picture could not be written: the run ends with saver_failure()
};

// The figure on screen is finished (its palette is about to be replaced,
// the screen cleared or graphics mode left): handed over to be saved in
// the palette it was drawn in, and counted, unless nothing was drawn. The
// drawing goes on while it is written, waiting only while the pictures
// still on their way fill every place there is.
figure_outcome figure_finished();

// Waits until every finished figure is saved: cannot_save when one could
// not be.
figure_outcome saver_drain();

// The one line that tells which picture could not be saved, where and why.
const std::string& saver_failure();

// On the way out: waits until every finished figure is saved, then ends
// the writers. The line for a picture that could not be saved and was not
// yet told, else empty.
std::string saver_stop();
