// Enumerating the elements of the database and of a view.
#include "otkdb.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks which names an enumeration yields, in what order, and when no handle is given. The
// fixture opens a database of its own, where Home already exists, and stores six more elements.
// walk() takes over a handle, copies out names until null comes back and frees the handle, while
// elements_of() pairs it with the call that makes one. A null view means the whole database.
std::vector<std::string> walk(void *handle) {
  std::vector<std::string> names;
  while (const char *name = otkdb_get_next_element(handle)) names.emplace_back(name);
  otkdb_free_enumeration_handle(handle);
  return names;
}

std::vector<std::string> elements_of(const char *view) {
  return walk(otkdb_enumerate_elements(view, 0));
}

class EnumerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(database_.open());
    add("net", "view.IPX_subnet", "Home");
    add("RT9", "component.IPX_Router", "net");
    add("AA1", "component.IPX_PC", "net");
    add("lonely", "view.subnet", "Home");
    add("RT1", "component.IPX_Router", nullptr);
    add("bus", "bus.IPX_ethernet", "net");
  }

  // The position goes into the buffer before otkdb_add stores it, so both arrive together. With a
  // null view the element has no position and shows up only in the walk over the whole database,
  // as RT1 does. A failed ASSERT leaves this function only, not the test that called it.
  static void add(const char *name, const char *type, const char *view) {
    otkdb_buffer buf;
    ASSERT_TRUE(otkdb_init_buffer(name, type, buf));
    if (view) {
      ASSERT_TRUE(otkdb_add_to_view(buf, view, 10, 10, 0, 0, 0));
    }
    ASSERT_TRUE(otkdb_add(buf));
  }

  TemporaryDatabase database_;
};

TEST_F(EnumerationTest, OrderOfAddition) {
  EXPECT_EQ(elements_of(nullptr),
            (std::vector<std::string>{"Home", "net", "RT9", "AA1", "lonely", "RT1", "bus"}));
  EXPECT_EQ(elements_of("net"), (std::vector<std::string>{"RT9", "AA1", "bus"}));
  EXPECT_EQ(elements_of("Home"), (std::vector<std::string>{"net", "lonely"}));
}

// An update keeps the element's place; one added anew goes to the end.
TEST_F(EnumerationTest, UpdateKeepsThePlaceReAddMovesToTheEnd) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("RT9", buf));
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "RT9"));
  ASSERT_TRUE(otkdb_update(buf));
  ASSERT_TRUE(otkdb_delete("AA1"));
  // AA1 stood between RT9 and bus; stored again with the same name and view, it now follows bus.
  add("AA1", "component.IPX_PC", "net");
  EXPECT_EQ(elements_of("net"), (std::vector<std::string>{"RT9", "bus", "AA1"}));
}

struct NullCase {
  const char *view;
  const char *why;
  friend void PrintTo(const NullCase &c, std::ostream *out) { *out << c.why; }
};

class NullEnumerationTest : public EnumerationTest,
                            public ::testing::WithParamInterface<NullCase> {};

TEST_P(NullEnumerationTest, GivesNoHandle) {
  EXPECT_EQ(otkdb_enumerate_elements(GetParam().view, 0), nullptr) << GetParam().why;
}

// A stored view with nothing in it gives null just as an unknown name does, so the handle alone
// can't tell the two apart. The % has to be taken literally, or it could match stored names.
INSTANTIATE_TEST_SUITE_P(Views, NullEnumerationTest,
                         ::testing::Values(NullCase{"lonely", "an empty view"},
                                           NullCase{"RT9", "an element that is not a view"},
                                           NullCase{"nowhere", "a name not stored"},
                                           NullCase{"%", "a pattern character"},
                                           NullCase{"", "the empty name"}));

// A name some elements sit in without it being a stored view is no view.
TEST_F(EnumerationTest, PositionsInAViewNotStoredDoNotMakeItOne) {
  add("PC2", "component.IPX_PC", "phantom");
  EXPECT_EQ(otkdb_enumerate_elements("phantom", 0), nullptr);
  add("phantom", "view.subnet", "Home");
  // PC2 was placed before the view existed, and its position counts as soon as the view is stored.
  EXPECT_EQ(elements_of("phantom"), std::vector<std::string>{"PC2"});
}

TEST_F(EnumerationTest, HandleStaysValidWhileTheCallerReadsAndWrites) {
  void *handle = otkdb_enumerate_elements("net", 0);
  ASSERT_NE(handle, nullptr);
  std::vector<std::string> seen;
  otkdb_buffer buf;
  // The walk keeps to the names present when the handle was made. During the first round, at RT9,
  // AA1 is deleted and late is added: AA1 still comes next and fails to read, while late never
  // appears. Only the fresh walk at the end shows RT9, bus, late.
  while (const char *name = otkdb_get_next_element(handle)) {
    seen.emplace_back(name);
    if (!otkdb_read(name, buf)) continue;  // deleted after the walk began
    ASSERT_TRUE(otkdb_add_to_view(buf, "net", 500, 500, 0, 0, 0));
    ASSERT_TRUE(otkdb_update(buf));
    if (seen.size() == 1) {
      ASSERT_TRUE(otkdb_delete("AA1"));
      add("late", "component.IPX_PC", "net");
    }
  }
  otkdb_free_enumeration_handle(handle);
  EXPECT_EQ(seen, (std::vector<std::string>{"RT9", "AA1", "bus"}));
  EXPECT_EQ(elements_of("net"), (std::vector<std::string>{"RT9", "bus", "late"}));
}

TEST_F(EnumerationTest, EndOfWalkAndNullHandle) {
  void *handle = otkdb_enumerate_elements("Home", 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(otkdb_get_next_element(handle), "net");
  EXPECT_STREQ(otkdb_get_next_element(handle), "lonely");
  EXPECT_EQ(otkdb_get_next_element(handle), nullptr);
  // Asking again past the end has to keep giving null rather than restart.
  EXPECT_EQ(otkdb_get_next_element(handle), nullptr);
  otkdb_free_enumeration_handle(handle);
  EXPECT_EQ(otkdb_get_next_element(nullptr), nullptr);
  otkdb_free_enumeration_handle(nullptr);
}

}  // namespace
