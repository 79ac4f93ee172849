/*
 * Keeps a pixel and its ownership flag in step while one colour in the default colormap replaces
 * another.
 */
#include "x_colors.h"

bool reallocate_color(Display *display, unsigned long &pixel, short &alloced, int red, int green, int blue) {
  Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  if (alloced) XFreeColors(display, colormap, &pixel, 1, 0);
  // Cleared before the request, so a failed allocation cannot make the next call free the old cell
  // twice.
  pixel = 0;
  alloced = 0;
  XColor color{};
  color.red = static_cast<unsigned short>(red);
  color.green = static_cast<unsigned short>(green);
  color.blue = static_cast<unsigned short>(blue);
  color.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(display, colormap, &color)) return false;
  pixel = color.pixel;
  alloced = 1;
  return true;
}
