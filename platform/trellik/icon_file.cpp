// Reader of the icon file format (see include/trellik/icon_file.h).
#include "trellik/icon_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace trellik {
namespace {

// Longest text an item may take: "0x" and enough digits for any value that a
// sloppy writer may put there; longer runs are not a number of this format.
constexpr std::size_t kMaxItemText = 24;

// The header comment, "/*" through "*/", or nothing when there is none.
std::optional<std::string> read_comment(std::FILE *file) {
  // Blanks before the comment are allowed. Any other first character, or a slash without a star,
  // means that there is no header.
  int c = std::getc(file);
  while (c != EOF && std::isspace(c)) c = std::getc(file);
  if (c != '/' || std::getc(file) != '*') return std::nullopt;
  std::string text;
  // Bounds the text, so a file whose comment does not close within kIconMaxHeader characters is
  // given up instead of being read to its end.
  while (text.size() < kIconMaxHeader) {
    c = std::getc(file);
    if (c == EOF) return std::nullopt;
    if (c == '/' && !text.empty() && text.back() == '*') {
      text.pop_back();
      return text;
    }
    text.push_back(static_cast<char>(c));
  }
  return std::nullopt;
}

// The decimal value after "key=", -1 when the key is absent, -2 when its value is not a number.
long header_value(const std::string &header, std::string_view key) {
  std::string wanted(key);
  wanted += '=';
  std::size_t at = header.find(wanted);
  if (at == std::string::npos) return -1;
  const char *start = header.c_str() + at + wanted.size();
  // Rules out a sign or a blank after the equals sign, both of which strtol would accept:
  // "Width=-5" gives -2.
  if (!std::isdigit(static_cast<unsigned char>(*start))) return -2;
  // strtol reports an overflow only through errno and does not clear it, so it is cleared first.
  errno = 0;
  char *end = nullptr;
  long value = std::strtol(start, &end, 10);
  if (errno != 0 || value > kIconMaxSide * 16L) return -2;
  return value;
}

// Reads one character too far and puts it back, so the next read starts at the first character
// that is not a blank.
void skip_space(std::FILE *file) {
  int c = std::getc(file);
  while (c != EOF && std::isspace(c)) c = std::getc(file);
  if (c != EOF) std::ungetc(c, file);
}

// Lets through the x of "0x" wherever it stands; icon_read_item leaves it to strtoul to turn down
// a misplaced one.
bool is_item_char(int c) { return std::isxdigit(c) || c == 'x' || c == 'X'; }

}  // namespace

// Takes the file over and hands it on in the header only when all checks pass, with the position
// at the first item. A null file returns the header as it was made.
IconHeader icon_read_header(IconFile file) {
  IconHeader header;
  if (!file) return header;
  std::optional<std::string> comment = read_comment(file.get());
  // Set before the checks, so the plain returns below all report a bad header.
  header.status = IconStatus::bad_header;
  if (!comment) return header;
  long width = header_value(*comment, "Width");
  long height = header_value(*comment, "Height");
  long depth = header_value(*comment, "Depth");
  long bits = header_value(*comment, "Valid_bits_per_item");
  // Width and height must be there and be numbers; depth and bits per item may be left out, but a
  // value that is given must fit.
  if (width < 0 || height < 0) return header;
  if (depth != -1 && depth != 1) return header;
  if (bits != -1 && bits != kIconBitsPerItem) return header;
  // Sides that are numbers but out of range get their own status: "Width=0" is a bad size, a
  // missing width a bad header.
  if (width < 1 || height < 1 || width > kIconMaxSide || height > kIconMaxSide) {
    header.status = IconStatus::bad_size;
    return header;
  }
  skip_space(file.get());
  header.status = IconStatus::ok;
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
  header.file = std::move(file);
  return header;
}

IconHeader icon_open_header(const std::string &path) {
  return icon_read_header(IconFile(std::fopen(path.c_str(), "r")));
}

bool icon_read_item(std::FILE *file, std::uint16_t &item) {
  skip_space(file);
  std::string text;
  int c = std::getc(file);
  // Lets in one character more than kMaxItemText, so the length test below can tell a run that is
  // too long from one that just fits.
  while (c != EOF && is_item_char(c) && text.size() <= kMaxItemText) {
    text.push_back(static_cast<char>(c));
    c = std::getc(file);
  }
  if (text.empty() || text.size() > kMaxItemText) return false;
  // The character after the number is its separator and is used up with it.
  errno = 0;
  char *end = nullptr;
  // Base 0 takes "0x1F" as hexadecimal, "017" as octal and "31" as decimal. For "12AB" it stops at
  // the A, and the test of end turns the item down.
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (*end != '\0' || errno != 0) return false;
  // Only the low 16 bits count, so a sign-extended 0xffff8000 becomes 0x8000.
  item = static_cast<std::uint16_t>(value & 0xffffu);
  return true;
}

// The leftmost pixel is the top bit of its item. With 16 bits per item, x = 17 is bit 14 of the
// row's second item. Points outside the image read as not set.
bool IconImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  std::uint16_t item = items[static_cast<std::size_t>(y) * items_per_row() + x / kIconBitsPerItem];
  return (item >> (kIconBitsPerItem - 1 - x % kIconBitsPerItem)) & 1u;
}

// Splits items with the high byte first, which keeps the leftmost pixel in the top bit of the
// first byte. Rows are padded to whole items in the data, and the resize cuts that off: a width of
// 20 has 4 bytes in two items and keeps 3.
std::vector<std::uint8_t> IconImage::row_bytes(int y) const {
  std::vector<std::uint8_t> bytes;
  if (y < 0 || y >= height) return bytes;
  const std::size_t first = static_cast<std::size_t>(y) * items_per_row();
  for (int i = 0; i < items_per_row(); ++i) {
    std::uint16_t item = items[first + i];
    bytes.push_back(static_cast<std::uint8_t>(item >> 8));
    bytes.push_back(static_cast<std::uint8_t>(item & 0xffu));
  }
  bytes.resize(static_cast<std::size_t>(width + 7) / 8);
  return bytes;
}

namespace {

IconLoad load_from(IconHeader header) {
  IconLoad load;
  load.status = header.status;
  if (header.status != IconStatus::ok) return load;
  IconImage &image = load.image;
  image.width = header.width;
  image.height = header.height;
  const std::size_t wanted = static_cast<std::size_t>(image.items_per_row()) * image.height;
  image.items.reserve(wanted);
  std::uint16_t item = 0;
  // Stops as soon as the image is full, so anything after the last item is not read.
  while (image.items.size() < wanted && icon_read_item(header.file.get(), item))
    image.items.push_back(item);
  if (image.items.size() < wanted) {
    load.status = IconStatus::short_data;
    // A partly read image is thrown away, so with short_data the caller gets an empty one.
    load.image = IconImage{};
  }
  return load;
}

}  // namespace

IconLoad icon_load(const std::string &path) { return load_from(icon_open_header(path)); }

IconLoad icon_parse(std::string_view bytes) {
  // Answered here because fmemopen may refuse a buffer of length zero. An empty input thus counts
  // as a bad header.
  if (bytes.empty()) {
    IconLoad empty;
    empty.status = IconStatus::bad_header;
    return empty;
  }
  // fmemopen reads the caller's bytes in place; the reader never writes.
  std::FILE *file = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
  // The whole image is read before this returns, so the bytes need to last only for the call.
  return load_from(icon_read_header(IconFile(file)));
}

}  // namespace trellik
