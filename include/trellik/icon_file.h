// The icon file format: a header comment that names the picture's size, then
// the picture as 16-bit items, row after row, each row padded to whole items,
// the leftmost pixel in the item's most significant bit. One reader serves
// the windows and the PostScript writer; it needs nothing of the X libraries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trellik {

// A side longer than this is refused: a corrupt header must not make the
// reader allocate an enormous picture.
inline constexpr int kIconMaxSide = 4096;
inline constexpr int kIconBitsPerItem = 16;
// The header is a comment of at most this many bytes.
inline constexpr std::size_t kIconMaxHeader = 1024;

enum class IconStatus { ok, cannot_open, bad_header, bad_size, short_data };

struct IconFileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using IconFile = std::unique_ptr<std::FILE, IconFileCloser>;

struct IconHeader {
  IconStatus status = IconStatus::cannot_open;
  IconFile file{};  // positioned at the first data item when status is ok
  int width = 0;
  int height = 0;
};

// Opens an icon file and reads its header.
IconHeader icon_open_header(const std::string &path);
// The same on a stream already open (takes it over).
IconHeader icon_read_header(IconFile file);

// Reads the next item: an integer constant (decimal, octal with a leading 0,
// hexadecimal with 0x) and the one separator character after it, kept as its
// low 16 bits. False at the end of the data or at text that is not a number.
bool icon_read_item(std::FILE *file, std::uint16_t &item);

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> items;  // height rows of items_per_row() items

  int items_per_row() const { return (width + kIconBitsPerItem - 1) / kIconBitsPerItem; }
  bool pixel(int x, int y) const;
  // One row as bytes, leftmost pixel in the most significant bit of the first byte.
  std::vector<std::uint8_t> row_bytes(int y) const;
};

struct IconLoad {
  IconStatus status = IconStatus::cannot_open;
  IconImage image{};
};

// Reads a whole icon file.
IconLoad icon_load(const std::string &path);
// Reads an icon from bytes in memory (the same reader as for files).
IconLoad icon_parse(std::string_view bytes);

}  // namespace trellik
