/*
 * Draws a fixed picture from two tables of rectangles, once, and hands out the same result from
 * then on.
 */
#include "base_icon.h"

#include <cstdint>

namespace {

constexpr int kSide = 64;

// Half-open: right and bottom lie one past the last pixel, so {31, 20, 33, 32} is 2 wide and 12
// high.
struct Box {
  int left, top, right, bottom;
};

// A server above, two stations below, joined by a bus.
constexpr Box kMachines[] = {{22, 4, 42, 20}, {4, 42, 24, 58}, {40, 42, 60, 58}};
constexpr Box kLines[] = {{31, 20, 33, 32}, {8, 31, 56, 33}, {13, 33, 15, 42}, {49, 33, 51, 42}};

trellik::IconImage blank() {
  trellik::IconImage image;
  image.width = kSide;
  image.height = kSide;
  image.items.assign(static_cast<std::size_t>(image.items_per_row() * kSide), 0);
  return image;
}

void set_pixel(trellik::IconImage &image, int x, int y) {
  // Pixels run from the high bit down. With 16 bits per item, x = 18 is bit 0x2000 of the second
  // item in its row.
  const int item = y * image.items_per_row() + x / trellik::kIconBitsPerItem;
  image.items[static_cast<std::size_t>(item)] |=
      static_cast<std::uint16_t>(0x8000u >> (x % trellik::kIconBitsPerItem));
}

void fill(trellik::IconImage &image, const Box &box) {
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) set_pixel(image, x, y);
}

void outline(trellik::IconImage &image, const Box &box) {
  for (int x = box.left; x < box.right; ++x) {
    set_pixel(image, x, box.top);
    set_pixel(image, x, box.bottom - 1);
  }
  for (int y = box.top; y < box.bottom; ++y) {
    set_pixel(image, box.left, y);
    set_pixel(image, box.right - 1, y);
  }
}

BaseIcon draw() {
  BaseIcon icon{blank(), blank()};
  outline(icon.image, {0, 0, kSide, kSide});
  // The mask has every pixel set, so the icon shows as a full square, background included.
  fill(icon.mask, {0, 0, kSide, kSide});
  for (const Box &machine : kMachines) {
    outline(icon.image, machine);
    // The screen inside each machine.
    outline(icon.image, {machine.left + 3, machine.top + 3, machine.right - 3, machine.bottom - 5});
  }
  for (const Box &line : kLines) fill(icon.image, line);
  return icon;
}

}  // namespace

const BaseIcon &create_base_icon() {
  // Drawn on the first call; the reference stays good until the program ends.
  static const BaseIcon icon = draw();
  return icon;
}
