/*
 * Draws small one-bit pictures in memory and hands them out by const reference. Each picture
 * starts as a blank canvas, shape helpers add lines and circles that all end in one clipped pixel
 * write, and the finished image is moved out. The accessors at the end keep that image in a
 * function-local static, so later calls return the same object without drawing again.
 */
#include "vmr_pictures.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// A picture to draw into, pixel by pixel.
class BitCanvas {
 public:
  BitCanvas(int width, int height) {
    image_.width = width;
    image_.height = height;
    image_.items.assign(static_cast<std::size_t>(image_.items_per_row()) * height, 0);
  }

  void set(int x, int y) {
    // Clipping here lets the shape helpers run past the edges without checks of their own.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::size_t item = static_cast<std::size_t>(y) * image_.items_per_row() + x / trellik::kIconBitsPerItem;
    // The leftmost pixel of an item is its highest bit: an offset of 0 in the item gives 0x8000, 3
    // gives 0x1000.
    image_.items[item] |= static_cast<std::uint16_t>(0x8000u >> (x % trellik::kIconBitsPerItem));
  }

  void line(int x0, int y0, int x1, int y1) {
    // Stepping along the longer axis leaves no gaps. Equal end points give 0 steps, so one pixel
    // is set and the division below is skipped.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      double t = steps ? static_cast<double>(i) / steps : 0.0;
      set(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)));
    }
  }

  void disc(int cx, int cy, int radius) {
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x)
        if (x * x + y * y <= radius * radius) set(cx + x, cy + y);
  }

  void ring(int cx, int cy, int radius) {
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x) {
        int d = x * x + y * y;
        // Compares squared distances to keep a band about one pixel wide: radius 76 accepts d from
        // 5625 to 5776.
        if (d <= radius * radius && d >= (radius - 1) * (radius - 1)) set(cx + x, cy + y);
      }
  }

  void frame(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
  }

  // Moves the image out, so this must be the last call on a canvas.
  trellik::IconImage take() { return std::move(image_); }

 private:
  trellik::IconImage image_;
};

struct Point {
  int x;
  int y;
};

// Nodes evenly on a circle, the first at the top.
std::vector<Point> circle_of(int count, int cx, int cy, int radius) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    // The quarter turn back puts node 0 at the top, as y grows downward. With count 6 and radius
    // 22, node 1 lands at (+19, -11) from the centre.
    double angle = 2 * std::numbers::pi * i / count - std::numbers::pi / 2;
    points.push_back({cx + static_cast<int>(std::lround(radius * std::cos(angle))),
                      cy + static_cast<int>(std::lround(radius * std::sin(angle)))});
  }
  return points;
}

// A hub with its nodes on a circle: what a circular layout makes of a star.
void draw_star(BitCanvas &canvas, int cx, int cy, int radius, int count, int node) {
  std::vector<Point> ring = circle_of(count, cx, cy, radius);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The modulo joins the last node back to the first and closes the rim.
    const Point &next = ring[(i + 1) % ring.size()];
    canvas.line(ring[i].x, ring[i].y, next.x, next.y);
    canvas.line(cx, cy, ring[i].x, ring[i].y);
  }
  canvas.disc(cx, cy, node + 1);
  for (const Point &p : ring) {
    canvas.disc(p.x, p.y, node);
  }
}

// A small tree as a hierarchical layout draws it: a root, a level of three, a level of five.
void draw_tree(BitCanvas &canvas, int left, int top, int width, int height) {
  Point root{left + width / 2, top + 6};
  int middle = top + height / 2;
  int bottom = top + height - 6;
  for (int i = 0; i < 3; ++i) {
    Point child{left + width * (2 * i + 1) / 6, middle};
    canvas.line(root.x, root.y, child.x, child.y);
    // Leaves are numbered i * 2 + j and stop at 5, so the third child gets only one.
    for (int j = 0; j < 2 && i * 2 + j < 5; ++j) {
      // Centres sit at odd tenths of the width: left 170 and width 140 give 184, 212, 240, 268 and
      // 296.
      Point leaf{left + width * (2 * (i * 2 + j) + 1) / 10, bottom};
      canvas.line(child.x, child.y, leaf.x, leaf.y);
      canvas.frame(leaf.x - 5, leaf.y - 4, leaf.x + 5, leaf.y + 4);
    }
    canvas.frame(child.x - 6, child.y - 5, child.x + 6, child.y + 5);
  }
  canvas.frame(root.x - 7, root.y - 6, root.x + 7, root.y + 6);
}

trellik::IconImage draw_icon() {
  BitCanvas canvas(kWindowIconSide, kWindowIconSide);
  canvas.frame(0, 0, kWindowIconSide - 1, kWindowIconSide - 1);
  draw_star(canvas, kWindowIconSide / 2, kWindowIconSide / 2, 22, 6, 4);
  return canvas.take();
}

trellik::IconImage draw_icon_mask() {
  BitCanvas canvas(kWindowIconSide, kWindowIconSide);
  // One line per row sets every pixel, so the mask covers the whole square.
  for (int y = 0; y < kWindowIconSide; ++y) canvas.line(0, y, kWindowIconSide - 1, y);
  return canvas.take();
}

trellik::IconImage draw_about() {
  BitCanvas canvas(kAboutPictureWidth, kAboutPictureHeight);
  canvas.frame(0, 0, kAboutPictureWidth - 1, kAboutPictureHeight - 1);
  canvas.frame(3, 3, kAboutPictureWidth - 4, kAboutPictureHeight - 4);
  draw_star(canvas, 80, 107, 62, 8, 7);
  // Nodes reach 62 + 7 = 69 from the centre, so this ring clears them, and its left edge at x = 4
  // stays inside the inner frame.
  canvas.ring(80, 107, 76);
  draw_tree(canvas, 170, 40, 140, 135);
  return canvas.take();
}

}  // namespace

const trellik::IconImage &layout_window_icon() {
  static const trellik::IconImage icon = draw_icon();
  return icon;
}

const trellik::IconImage &layout_window_icon_mask() {
  static const trellik::IconImage mask = draw_icon_mask();
  return mask;
}

const trellik::IconImage &about_picture() {
  static const trellik::IconImage picture = draw_about();
  return picture;
}
