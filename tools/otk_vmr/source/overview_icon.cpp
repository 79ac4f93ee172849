/*
 * Draws the 64 by 64 overview icon and its mask in code on the first request, then hands out the
 * same pair for the rest of the run, so pointers into it stay valid.
 */
#include "overview_icon.h"

#include <cstdint>

namespace {

constexpr int kSide = 64;
constexpr int kBorder = 2;
// The pane rectangle and the three icons of the little map.
constexpr int kPaneLeft = 8, kPaneTop = 10, kPaneRight = 40, kPaneBottom = 34;
constexpr int kNodeSide = 8;
constexpr int kNodes[][2] = {{14, 16}, {44, 22}, {26, 44}};

// The leftmost pixel is the highest bit of an item: with 16 bits per item, x = 17 sets 0x4000 in
// the row's second item. Coordinates must lie inside the image.
void set_pixel(trellik::IconImage &image, int x, int y) {
  std::uint16_t &item = image.items[y * image.items_per_row() + x / trellik::kIconBitsPerItem];
  item |= static_cast<std::uint16_t>(0x8000u >> (x % trellik::kIconBitsPerItem));
}

void outline(trellik::IconImage &image, int left, int top, int right, int bottom, int thickness) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (x < left + thickness || x > right - thickness || y < top + thickness || y > bottom - thickness)
        set_pixel(image, x, y);
}

trellik::IconImage blank() {
  trellik::IconImage image;
  image.width = kSide;
  image.height = kSide;
  image.items.assign(static_cast<std::size_t>(kSide * image.items_per_row()), 0);
  return image;
}

OverviewIcon make_icon() {
  OverviewIcon icon{blank(), blank()};
  outline(icon.image, 0, 0, kSide - 1, kSide - 1, kBorder);
  outline(icon.image, kPaneLeft, kPaneTop, kPaneRight, kPaneBottom, 1);
  for (const auto &node : kNodes)
    outline(icon.image, node[0], node[1], node[0] + kNodeSide, node[1] + kNodeSide, kNodeSide / 2);
  // Thickness 32 covers x below 32 and x above 31, hence every pixel, so the mask is solid.
  outline(icon.mask, 0, 0, kSide - 1, kSide - 1, kSide / 2);
  return icon;
}

}  // namespace

const OverviewIcon &overview_icon() {
  static const OverviewIcon icon = make_icon();
  return icon;
}
