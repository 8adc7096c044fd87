// Finished figures: saved as numbered PNGs (PRISMO_SAVE) and counted
// towards PRISMO_FIGURES.
#pragma once
#include <string>

// Makes the save folder ready; false with the reason when it cannot be.
bool saver_prepare(const std::string& folder, std::string& why);

// Something was drawn on the screen since it was last cleared or finished.
void figure_touched();

// The figure on screen is finished (its palette is about to be replaced,
// the screen cleared or graphics mode left): saved in the palette it was
// drawn in, and counted, unless nothing was drawn. True once the figure
// limit is reached: the caller ends the run, as ESC would.
bool figure_finished();
