/*
 * Defines the one shared screen, zeroed at program start, height included.
 */
#include "framebuffer.h"

framebuffer screen;
