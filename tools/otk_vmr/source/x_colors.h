// Colour cells of the overview drawing: one allocation rule for nodes and edges.
#pragma once

#include <X11/Xlib.h>

// Display class of a monochrome display.
constexpr int kMonochromeDisplay = 2;
// An 8-bit glyph component as an X colour component.
constexpr int kColorShift = 8;

// The shared cell of red, green, blue (16-bit components) in the display's
// default colormap. A colour is asked of the X server once and kept while the
// display is open, so a redraw of thousands of elements waits on no reply.
// True with the cell in pixel; false leaves pixel 0.
bool shared_color(Display *display, unsigned long &pixel, int red, int green, int blue);
