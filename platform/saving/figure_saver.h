// Finished figures: saved as numbered PNGs (PRISMO_SAVE) and counted
// towards PRISMO_FIGURES.
#pragma once
#include <string>

// Makes the save folder ready; false with the reason when it cannot be.
bool saver_prepare(const std::string& folder, std::string& why);

// Something was drawn on the screen since it was last cleared or finished.
void figure_touched();

// The figure on screen is finished (its palette is about to be replaced,
// the screen cleared or graphics mode left): handed over to be saved in
// the palette it was drawn in, and counted, unless nothing was drawn. The
// drawing goes on while it is written, waiting only while the pictures
// still on their way fill every place there is. A picture that could not
// be written ends the run here, at the next figure. True once the figure
// limit is reached: the caller ends the run, as ESC would.
bool figure_finished();

// Waits until every finished figure is saved; ends the run, as a picture
// that cannot be saved ends it, when one could not be.
void saver_drain();

// On the way out: waits until every finished figure is saved, then ends
// the writers. The message for a picture that could not be saved and was
// not yet told, else empty.
std::string saver_stop();
