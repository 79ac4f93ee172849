// PostScript files rendered by Ghostscript into PNG pages at 72 dots per
// inch (one pixel per point), and the pixels of those pages.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"

namespace ps_render {

struct Page {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel

  struct Pixel {
    int red = 255, green = 255, blue = 255;
    bool isWhite() const { return red == 255 && green == 255 && blue == 255; }
  };
  // x and y in points from the page's bottom-left corner, as PostScript counts.
  Pixel at(int x, int y) const {
    int row = height - 1 - y;
    if (x < 0 || row < 0 || x >= width || row >= height) return {};
    const std::uint8_t *p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Pixels that are not white in the square of side 2 * reach + 1 around (x, y).
  int inkAround(int x, int y, int reach) const {
    int ink = 0;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) ink += at(x + dx, y + dy).isWhite() ? 0 : 1;
    return ink;
  }
  // Pixels in that square for which wanted holds.
  template <typename Wanted>
  int countAround(int x, int y, int reach, Wanted wanted) const {
    int count = 0;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) count += wanted(at(x + dx, y + dy)) ? 1 : 0;
    return count;
  }
};

inline bool readPng(const std::string &path, Page &page) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  page.width = static_cast<int>(image.width);
  page.height = static_cast<int>(image.height);
  page.rgb.resize(PNG_IMAGE_SIZE(image));
  bool read = png_image_finish_read(&image, nullptr, page.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

struct Rendering {
  bool clean = false;       // Ghostscript ran without an error
  std::string messages;     // what it said
  std::vector<Page> pages;
};

// Renders every page of path into folder (page1.png, page2.png, ...), at
// 72 dots per inch unless told otherwise.
inline Rendering render(const std::string &path, const std::string &folder, int dpi = 72) {
  Rendering rendering;
  program_run::Result run = program_run::run("/usr/bin/gs",
                                             {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                                              "-r" + std::to_string(dpi), "-sOutputFile=" + folder + "/page%d.png", path},
                                             folder);
  rendering.messages = run.output + run.errors;
  rendering.clean = run.status == 0 && rendering.messages.find("Error") == std::string::npos &&
                    rendering.messages.find("Warning") == std::string::npos;
  for (int number = 1;; ++number) {
    Page page;
    if (!readPng(folder + "/page" + std::to_string(number) + ".png", page)) break;
    rendering.pages.push_back(std::move(page));
  }
  return rendering;
}

}  // namespace ps_render
