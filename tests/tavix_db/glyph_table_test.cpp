// Element glyphs from the shipped table, or from $OTKHOME's own.
#include "otkdb.h"
#include "temporary_database.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Checks the lookup from an element type to its icon name, first against the shipped table with
// OTKHOME unset, then against a table under a temporary OTKHOME. Both read the environment
// variable at lookup time, so each test sets or clears it before asking.
struct GlyphCase {
  const char *type;
  const char *glyph;  // null: not listed
  friend void PrintTo(const GlyphCase &c, std::ostream *out) {
    *out << (c.type ? (*c.type ? c.type : "empty") : "null");
  }
};

class ShippedGlyphTest : public ::testing::TestWithParam<GlyphCase> {
 protected:
  void SetUp() override { unsetenv("OTKHOME"); }
};

TEST_P(ShippedGlyphTest, LooksTheTypeUp) {
  const char *glyph = otkdb_get_element_glyph(GetParam().type);
  if (GetParam().glyph) {
    ASSERT_NE(glyph, nullptr) << GetParam().type;
    EXPECT_STREQ(glyph, GetParam().glyph);
  } else {
    EXPECT_EQ(glyph, nullptr) << GetParam().type;
  }
}

// Matching is by the whole type: IPX_Router2 merely extends a listed type and "component." merely
// begins one. The "#" case makes sure a comment mark is not taken for an entry.
INSTANTIATE_TEST_SUITE_P(Types, ShippedGlyphTest,
                         ::testing::Values(GlyphCase{"component.IPX_Router", "router.icon"},
                                           GlyphCase{"component.Netware_Server", "server.icon"},
                                           GlyphCase{"view.IPX_subnet", "subnet.icon"},
                                           GlyphCase{"component.IPX_Router2", nullptr},
                                           GlyphCase{"component.", nullptr},
                                           GlyphCase{"#", nullptr},
                                           GlyphCase{"", nullptr},
                                           GlyphCase{nullptr, nullptr}));

TEST(GlyphTableTest, OtkHomeTableWinsAndAMissingOneFallsBack) {
  TemporaryFolder home;
  setenv("OTKHOME", home.path().c_str(), 1);
  EXPECT_STREQ(otkdb_get_element_glyph("component.IPX_Router"), "router.icon");
  std::filesystem::create_directories(home.path() + "/share");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the next
  // lookup. It mixes in a comment, a blank line and stray spaces, which the parser must skip or
  // trim.
  std::ofstream(home.path() + "/share/otk_glyphs.txt")
      << "# our own\n\ncomponent.IPX_Router   big_router.icon\n  view.site site.icon  \n";
  const char *shipped = otkdb_get_element_glyph("component.Netware_Server");
  // A table in OTKHOME replaces the shipped one instead of adding to it, so a type it leaves out
  // has no glyph.
  EXPECT_EQ(shipped, nullptr);
  EXPECT_STREQ(otkdb_get_element_glyph("component.IPX_Router"), "big_router.icon");
  EXPECT_STREQ(otkdb_get_element_glyph("view.site"), "site.icon");
  unsetenv("OTKHOME");
  EXPECT_STREQ(otkdb_get_element_glyph("component.IPX_Router"), "router.icon");
}

}  // namespace
