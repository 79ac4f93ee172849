// Pictures of the icon file format as X pixmaps.
#include <vector>

#include "detail.h"
#include "trellik/toolkit.h"

namespace trellik::detail {
namespace {

// X bitmap data: rows padded to whole bytes, leftmost pixel in the least significant bit.
std::vector<char> x_bitmap_data(const IconImage &image) {
  // Rounds up to whole bytes: a width of 17 gives (17 + 7) / 8 = 3 bytes a row, with the last 7
  // bits left as zero padding.
  const int row_bytes = (image.width + 7) / 8;
  std::vector<char> data(static_cast<std::size_t>(row_bytes) * image.height, 0);
  // Pixel (10, 1) of a 17-wide picture lands in byte 1 * 3 + 10 / 8 = 4, as bit 10 % 8 = 2.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixel(x, y)) data[static_cast<std::size_t>(y) * row_bytes + x / 8] |= static_cast<char>(1 << (x % 8));
  return data;
}

}  // namespace

Pixmap make_bitmap(const IconImage &image) {
  // Without a display or with an empty picture the result is 0, which free_pixmap accepts, so
  // callers may pass it on unchecked.
  if (!has_display() || image.width <= 0 || image.height <= 0) return 0;
  std::vector<char> data = x_bitmap_data(image);
  return XCreateBitmapFromData(display(), DefaultRootWindow(display()), data.data(),
                               static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
}

Pixmap make_pixmap(const IconImage &image, Widget widget) {
  if (!has_display() || image.width <= 0 || image.height <= 0) return 0;
  std::vector<char> data = x_bitmap_data(image);
  Pixel background = 0;
  // Unset pixels take the widget's background as it is now; a later change of that colour needs a
  // new pixmap.
  XtVaGetValues(widget, XmNbackground, &background, nullptr);
  Screen *screen = XtScreen(widget);
  return XCreatePixmapFromBitmapData(display(), RootWindowOfScreen(screen), data.data(),
                                     static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                                     BlackPixelOfScreen(screen), background,
                                     static_cast<unsigned>(DefaultDepthOfScreen(screen)));
}

void free_pixmap(Pixmap pixmap) {
  // Pixmaps belong to the X server, so the caller must hand them back here.
  if (pixmap && has_display()) XFreePixmap(display(), pixmap);
}

}  // namespace trellik::detail
