// Fonts by name with the default family as fall-back, and text widths.
#include "xtest_driver.h"

#include "trellik/font.h"

namespace {

// Checks font lookup by name, the default family at its four scales, and the measuring of text.
// Each test asks for a display before it touches a font, and the pointers it gets are used without
// being released.
TEST(Font, ByNameFindsInstalledFontsOnly) {
  REQUIRE_DISPLAY();
  const trellik::Font *fixed = trellik::Font::by_name("fixed");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->name(), "fixed");
  // Compares addresses, not contents: a second lookup must return the very same object.
  EXPECT_EQ(trellik::Font::by_name("fixed"), fixed) << "loaded once";
  EXPECT_EQ(trellik::Font::by_name("lucida-no-such-font-10"), nullptr);
  EXPECT_EQ(trellik::Font::by_name(""), nullptr);
}

TEST(Font, DefaultFamilyAtEveryScale) {
  REQUIRE_DISPLAY();
  int last_height = 0;
  for (trellik::FontScale scale : {trellik::FontScale::small, trellik::FontScale::medium, trellik::FontScale::large,
                                   trellik::FontScale::extra_large}) {
    const trellik::Font *font = trellik::Font::default_family(scale);
    ASSERT_NE(font, nullptr);
    // Neighbouring scales may share a height, so only a decrease fails.
    EXPECT_GE(font->height(), last_height) << "larger scales are no smaller";
    last_height = font->height();
  }
  ASSERT_NE(trellik::Font::fixed(), nullptr);
}

TEST(Font, TextWidthGrowsWithTheText) {
  REQUIRE_DISPLAY();
  const trellik::Font *fixed = trellik::Font::fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->text_width(""), 0);
  const int one = fixed->text_width("m");
  EXPECT_GT(one, 0);
  // Holds only because every character of this font advances equally; the proportions of the
  // default family are not assumed, so below only longer against shorter is compared.
  EXPECT_EQ(fixed->text_width("mmmm"), 4 * one) << "a fixed-width font";
  const trellik::Font *label = trellik::Font::default_family(trellik::FontScale::medium);
  EXPECT_GT(label->text_width("Home-Router-12"), label->text_width("Home"));
}

}  // namespace
