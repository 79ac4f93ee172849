/*
 * Draws a two-colour icon from four rectangles instead of loading it from a file. The mask covers
 * the sheet, body and tray, and the image holds their outlines, the slot and the lines of text on
 * the sheet. Both bitmaps are filled in one pass over the pixels, and the finished pair is built
 * on the first request and kept.
 */
#include "print_window_icon.h"

namespace {

constexpr int kSide = 64;

struct Box {
  int left, top, right, bottom;  // inclusive
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool on_edge(int x, int y) const { return holds(x, y) && (x == left || x == right || y == top || y == bottom); }
};

constexpr Box kSheet{18, 6, 45, 26};
constexpr Box kBody{6, 24, 57, 46};
constexpr Box kTray{14, 46, 49, 56};
constexpr Box kSlot{14, 32, 49, 34};

// The leftmost pixel of an item is its highest bit: x = 0 sets 0x8000 and x = 1 sets 0x4000. There
// is no range check, so x and y must lie within the image.
void set_pixel(trellik::IconImage &image, int x, int y) {
  image.items[y * image.items_per_row() + x / trellik::kIconBitsPerItem] |=
      static_cast<std::uint16_t>(0x8000u >> (x % trellik::kIconBitsPerItem));
}

PrintWindowIcon draw() {
  PrintWindowIcon icon;
  for (trellik::IconImage *image : {&icon.image, &icon.mask}) {
    image->width = image->height = kSide;
    // Cleared first, because set_pixel can turn bits on but not off.
    image->items.assign(static_cast<std::size_t>(kSide * image->items_per_row()), 0);
  }
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The slot needs no test of its own here, as it lies wholly inside the body.
      bool inside = kSheet.holds(x, y) || kBody.holds(x, y) || kTray.holds(x, y);
      if (inside) set_pixel(icon.mask, x, y);
      // The last test draws text lines on the sheet at y = 10, 15, 20 and 25, from x = 22 to 41,
      // clear of its edges.
      bool line = kSheet.on_edge(x, y) || kBody.on_edge(x, y) || kTray.on_edge(x, y) || kSlot.holds(x, y) ||
                  (kSheet.holds(x, y) && y % 5 == 0 && x > kSheet.left + 3 && x < kSheet.right - 3);
      if (line) set_pixel(icon.image, x, y);
    }
  }
  return icon;
}

}  // namespace

const PrintWindowIcon &print_window_icon() {
  // Built once on the first call, so the returned reference stays valid until the program ends.
  static const PrintWindowIcon icon = draw();
  return icon;
}
