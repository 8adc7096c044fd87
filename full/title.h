#pragma once

// Clears the text screen and writes the title with its key guide.
void show_title();
