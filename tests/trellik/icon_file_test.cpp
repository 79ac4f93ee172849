// The icon file reader: headers, items, whole pictures and malformed files.
#include <gtest/gtest.h>

#include "trellik/icon_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using trellik::IconStatus;

// Feeds icon text to the reader and checks the status, size and pixels that come back. A table of
// headers and data, one ParseCase each, runs through a single parameterised test; separate tests
// cover the pixel order, reading item by item, opening files, and the icons shipped with the
// source. The item tests follow the order a caller must keep: open the header first, then read
// items from the same file.
struct ParseCase {
  const char *name;
  std::string text;
  IconStatus status;
  int width;
  int height;
};

class IconParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IconParse, GivesStatusAndSize) {
  const ParseCase &c = GetParam();
  trellik::IconLoad load = trellik::icon_parse(c.text);
  EXPECT_EQ(load.status, c.status);
  // A failed parse must leave the size at 0 by 0, even where the header itself could be read, so
  // the table gives zeros for every failure.
  EXPECT_EQ(load.image.width, c.width);
  EXPECT_EQ(load.image.height, c.height);
  // Rows are padded to whole items of 16 pixels. A picture 17 wide and 1 high therefore holds two
  // items, not one.
  if (c.status == IconStatus::ok)
    EXPECT_EQ(load.image.items.size(), static_cast<size_t>(load.image.items_per_row() * c.height));
  else
    EXPECT_TRUE(load.image.items.empty());
}

// In the short_data case 32 by 2 pixels need four items and only three are given. The decimal and
// octal numbers both stand for 0xFFFF. The case names also become test names, which may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headers, IconParse,
    ::testing::Values(
        ParseCase{"plain", "/* Width=16, Height=2 */\n0xFFFF,0x8001\n", IconStatus::ok, 16, 2},
        ParseCase{"full_header", "/* Format_version=1, Width=16, Height=1, Depth=1, Valid_bits_per_item=16\n */\n\t0x0001\n",
                  IconStatus::ok, 16, 1},
        ParseCase{"leading_space", "\n  /* Height=1, Width=8 */ 0x00FF", IconStatus::ok, 8, 1},
        ParseCase{"row_padding", "/* Width=17, Height=1 */ 0xFFFF,0x8000", IconStatus::ok, 17, 1},
        ParseCase{"decimal_and_octal", "/* Width=16, Height=2 */ 65535, 0177777", IconStatus::ok, 16, 2},
        ParseCase{"empty", "", IconStatus::bad_header, 0, 0},
        ParseCase{"no_comment", "Width=16, Height=1 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"unclosed_comment", "/* Width=16, Height=1 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"no_width", "/* Height=1 */ 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"width_not_number", "/* Width=x, Height=1 */ 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"depth_eight", "/* Width=16, Height=1, Depth=8 */ 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"bits_per_item_eight", "/* Width=16, Height=1, Valid_bits_per_item=8 */ 0x00",
                  IconStatus::bad_header, 0, 0},
        ParseCase{"zero_width", "/* Width=0, Height=1 */", IconStatus::bad_size, 0, 0},
        ParseCase{"huge", "/* Width=100000, Height=100000 */ 0x0000", IconStatus::bad_header, 0, 0},
        ParseCase{"too_wide", "/* Width=5000, Height=1 */ 0x0000", IconStatus::bad_size, 0, 0},
        ParseCase{"short_data", "/* Width=32, Height=2 */ 0x0000,0x0000,0x0000", IconStatus::short_data, 0, 0},
        ParseCase{"text_in_data", "/* Width=16, Height=2 */ 0x0000, zz", IconStatus::short_data, 0, 0},
        ParseCase{"header_too_long", "/* Width=16, Height=1 " + std::string(2000, ' ') + "*/ 0x0000",
                  IconStatus::bad_header, 0, 0}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(IconImage, PixelsAndRowBytesFollowTheItems) {
  // A width of 20 takes two items a row. The highest bit is the leftmost pixel, so 0x8001 sets
  // pixels 0 and 15, 0xF000 sets 16 to 19, and 0x1000 in the second row sets only pixel 19.
  trellik::IconLoad load = trellik::icon_parse("/* Width=20, Height=2 */ 0x8001,0xF000, 0x0000,0x1000");
  ASSERT_EQ(load.status, IconStatus::ok);
  const trellik::IconImage &image = load.image;
  EXPECT_TRUE(image.pixel(0, 0));
  EXPECT_FALSE(image.pixel(1, 0));
  EXPECT_TRUE(image.pixel(15, 0));
  EXPECT_TRUE(image.pixel(16, 0));
  EXPECT_TRUE(image.pixel(19, 0));
  EXPECT_TRUE(image.pixel(19, 1));
  EXPECT_FALSE(image.pixel(18, 1));
  EXPECT_FALSE(image.pixel(20, 0)) << "outside the picture";
  EXPECT_FALSE(image.pixel(-1, 0));
  // Twenty pixels fill three bytes, so the last byte of the second item is padding and is left
  // out.
  EXPECT_EQ(image.row_bytes(0), (std::vector<uint8_t>{0x80, 0x01, 0xF0}));
  // Rows count from 0, so row 2 lies below a picture of height 2 and gives no bytes.
  EXPECT_TRUE(image.row_bytes(2).empty());
}

TEST(IconItems, ReadOneAtATimeWithTheirSeparator) {
  // The items are split by a comma with spaces, a tab, a bare comma and a single space, and all of
  // these must count as separators.
  std::string text = "0x1234,  42\t017,0xABCDE 0xffff";
  // The stream reads straight from the string's buffer, so the string must stay unchanged until
  // the file is closed.
  std::FILE *file = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(file, nullptr);
  uint16_t item = 0;
  std::vector<uint16_t> items;
  while (trellik::icon_read_item(file, item)) items.push_back(item);
  std::fclose(file);
  // Values wider than 16 bits keep their low 16 bits.
  EXPECT_EQ(items, (std::vector<uint16_t>{0x1234, 42, 017, 0xBCDE, 0xffff}));
}

TEST(IconHeader, LeavesTheFileAtTheFirstItem) {
  std::string path = ::testing::TempDir() + "icon_header_test.icon";
  {
    std::FILE *out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("/* Width=64, Height=3 */\n\t0x0102,0x0304\n", out);
    // Closing writes out the buffered text, which must be on disk before the header is opened
    // below.
    std::fclose(out);
  }
  trellik::IconHeader header = trellik::icon_open_header(path);
  ASSERT_EQ(header.status, IconStatus::ok);
  EXPECT_EQ(header.width, 64);
  EXPECT_EQ(header.height, 3);
  uint16_t item = 0;
  // Getting 0x0102 shows that the header reader stopped right after the comment and took nothing
  // of the data.
  ASSERT_TRUE(trellik::icon_read_item(header.file.get(), item));
  EXPECT_EQ(item, 0x0102);
  std::remove(path.c_str());
}

TEST(IconHeader, MissingFileCannotBeOpened) {
  // Both ways in must report a missing file as cannot_open, not as a bad header.
  EXPECT_EQ(trellik::icon_open_header("/nonexistent/icon").status, IconStatus::cannot_open);
  EXPECT_EQ(trellik::icon_load("/nonexistent/icon").status, IconStatus::cannot_open);
}

TEST(IconLoad, ReadsTheShippedGalleryIconAndItsMask) {
  trellik::IconLoad icon = trellik::icon_load(OTK_SOURCE_DIR "/testing/icons/gallery.icon");
  trellik::IconLoad mask = trellik::icon_load(OTK_SOURCE_DIR "/testing/icons/gallery.iconmask");
  ASSERT_EQ(icon.status, IconStatus::ok);
  ASSERT_EQ(mask.status, IconStatus::ok);
  EXPECT_EQ(icon.image.width, 64);
  EXPECT_EQ(icon.image.height, 64);
  EXPECT_TRUE(icon.image.pixel(4, 4)) << "frame corner";
  EXPECT_FALSE(icon.image.pixel(0, 0));
  // The mask covers the middle of the picture but not its far corner, which tells it apart from a
  // mask that is all set or all clear.
  EXPECT_TRUE(mask.image.pixel(30, 30));
  EXPECT_FALSE(mask.image.pixel(63, 63));
}

// Every icon the shipped glyph table names is there and reads whole: the
// layout assistant sizes its nodes from them.
TEST(IconLoad, EveryGlyphOfTheShippedTableReads) {
  std::ifstream table(OTK_SOURCE_DIR "/share/otk_glyphs.txt");
  ASSERT_TRUE(table);
  std::string line;
  int glyphs = 0;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string type, glyph;
    // Lines with fewer than two words and comment lines are skipped. The words are read first, so
    // type is not empty when its first character is looked at.
    if (!(words >> type >> glyph) || type.front() == '#') continue;
    ++glyphs;
    trellik::IconLoad icon = trellik::icon_load(OTK_SOURCE_DIR "/share/icons/" + glyph);
    EXPECT_EQ(icon.status, IconStatus::ok) << type << " " << glyph;
    EXPECT_EQ(icon.image.width, 64) << glyph;
    EXPECT_EQ(icon.image.height, 64) << glyph;
  }
  // Without this, a table with no usable lines would pass with nothing checked.
  EXPECT_GT(glyphs, 0);
}

}  // namespace
