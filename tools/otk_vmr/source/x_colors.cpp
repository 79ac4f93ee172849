#include "x_colors.h"

#include <cstdint>
#include <unordered_map>

// The hook that runs when a display closes; its header defines min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

using Cells = std::unordered_map<std::uint64_t, unsigned long>;

std::unordered_map<Display *, Cells> &cells_of_displays() {
  static std::unordered_map<Display *, Cells> cells;
  return cells;
}

int forget_display(Display *display, XExtCodes *) {
  cells_of_displays().erase(display);
  return 0;
}

// The display's cells, emptied when it closes: another display may get its address.
Cells &cells_of(Display *display) {
  auto found = cells_of_displays().find(display);
  if (found != cells_of_displays().end()) return found->second;
  if (XExtCodes *codes = XAddExtension(display)) XESetCloseDisplay(display, codes->extension, forget_display);
  return cells_of_displays()[display];
}

std::uint64_t color_key(int red, int green, int blue) {
  constexpr int kComponentBits = 16;
  constexpr std::uint64_t kComponentMask = 0xffff;
  return ((static_cast<std::uint64_t>(red) & kComponentMask) << (2 * kComponentBits)) |
         ((static_cast<std::uint64_t>(green) & kComponentMask) << kComponentBits) |
         (static_cast<std::uint64_t>(blue) & kComponentMask);
}

}  // namespace

bool shared_color(Display *display, unsigned long &pixel, int red, int green, int blue) {
  Cells &cells = cells_of(display);
  const std::uint64_t key = color_key(red, green, blue);
  auto known = cells.find(key);
  if (known != cells.end()) {
    pixel = known->second;
    return true;
  }
  pixel = 0;
  XColor color{};
  color.red = static_cast<unsigned short>(red);
  color.green = static_cast<unsigned short>(green);
  color.blue = static_cast<unsigned short>(blue);
  color.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &color)) return false;
  pixel = color.pixel;
  cells.emplace(key, pixel);
  return true;
}
