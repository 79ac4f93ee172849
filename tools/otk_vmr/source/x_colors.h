// Colour cells of the overview drawing: one allocation rule for nodes and edges.
#pragma once

#include <X11/Xlib.h>

// Display class of a monochrome display.
constexpr int kMonochromeDisplay = 2;
// An 8-bit glyph component as an X colour component.
constexpr int kColorShift = 8;

// Frees the cell when it was allocated, then allocates red, green, blue
// (16-bit components). True with the new cell in pixel; false leaves pixel 0.
bool reallocate_color(Display *display, unsigned long &pixel, short &alloced, int red, int green, int blue);
