// The "Name" property names the element: a buffer prepared under a
// placeholder is stored, read and updated under the name set later.
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char *kPlaceholder = "new element";
constexpr const char *kType = "component.Netware_Server";

// Turns an absent property into a visible word, so that it compares as a string and differs from a
// property holding the empty text.
std::string text_of(otkdb_buffer buf, const char *property) {
  const char *text = otkdb_get_property(buf, property, nullptr).value.text;
  return text ? text : "(absent)";
}

// The element's own name, as the database stores it.
std::string stored_name(otkdb_buffer buf) {
  // Failure is returned as text because googletest's ASSERT macros need a function returning void.
  // The text then fails the caller's comparison and shows the error code.
  if (!otkdb_add(buf)) return "(not added: " + std::to_string(otk_error) + ")";
  const char *name = nullptr;
  void *handle = otkdb_enumerate_elements(nullptr, 0);
  // Keeps the last name enumerated, which is the element just added because the enumeration
  // follows the order of adding. The name is copied into a string before the handle is freed, so
  // the result does not depend on the pointer outliving it.
  for (const char *next; (next = otkdb_get_next_element(handle));) name = next;
  std::string last = name ? name : "(none)";
  otkdb_free_enumeration_handle(handle);
  return last;
}

// Leaves `free_bytes` of room in the buffer, using a filler property.
void leave_room(otkdb_buffer buf, std::size_t free_bytes) {
  // A binary search for the longest filler that fits: low is a length that fits and high one that
  // does not, until they are neighbours. Each accepted probe replaces the filler before it, so the
  // probes do not add up.
  std::size_t low = 0, high = sizeof(otkdb_buffer);
  while (high - low > 1) {
    std::size_t mid = (low + high) / 2;
    (otkdb_set_property(buf, "Filler", std::string(mid, 'f').c_str()) ? low : high) = mid;
  }
  // Both are unsigned, so without this check a small low would make the subtraction below wrap
  // round to a huge length.
  ASSERT_GT(low, free_bytes);
  // The filler must be set once more, since the search leaves whichever probe was accepted last.
  // Being free_bytes shorter than the maximum, it leaves exactly that much room.
  ASSERT_TRUE(otkdb_set_property(buf, "Filler", std::string(low - free_bytes, 'f').c_str()));
}

struct NameCase {
  const char *why;
  void (*prepare)(otkdb_buffer buf);  // run after the buffer is named "FS1"
  std::string (*new_name)(otkdb_buffer buf);
  bool accepted;
  int error;  // otk_error when refused
  // The name the element is stored under, which can differ from the property: once the property is
  // removed, it reads "(absent)" while the element is still "FS1".
  const char *name_after;
  const char *property_after;
  friend void PrintTo(const NameCase &c, std::ostream *out) { *out << c.why; }
};

void nothing(otkdb_buffer) {}
void forget_name(otkdb_buffer buf) { ASSERT_TRUE(otkdb_set_property(buf, "Name", nullptr)); }
// Ten bytes are enough for one copy of a name ten characters longer, but not for two. Changing
// "FS1" to "FS1xxxxx" adds 5 bytes to the element's name and 5 to the property, 10 in all, and
// fits. Ten added characters would need 20 and are refused.
void room_for_one_copy(otkdb_buffer buf) { leave_room(buf, 10); }
void set_location(otkdb_buffer buf) { ASSERT_TRUE(otkdb_set_property(buf, "Location", "RT1")); }

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(database_.open()); }
  TemporaryDatabase database_;
};

// The parameter comes from WithParamInterface because DatabaseTest already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class NamePropertyTest : public DatabaseTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamePropertyTest, NamesTheElementOrChangesNothing) {
  const NameCase &c = GetParam();
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer(kPlaceholder, kType, buf));
  EXPECT_EQ(text_of(buf, "Name"), "(absent)") << "a fresh buffer has no name yet";
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "FS1"));
  c.prepare(buf);
  std::string name = c.new_name(buf);
  // Preparing the buffer can leave an error behind, as the refused probes in leave_room do, so it
  // is cleared to make the code checked below belong to the rename.
  otk_error = OTKDB_ERR_NONE;
  EXPECT_EQ(otkdb_set_property(buf, "Name", name.c_str()) != 0, c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(otk_error, c.error);
  }
  EXPECT_EQ(text_of(buf, "Name"), c.property_after);
  EXPECT_STREQ(otkdb_get_element_type(buf), kType);
  // This comes last because it adds the buffer to the database: it shows that the name inside the
  // buffer, and not just the property, was changed or kept.
  EXPECT_EQ(stored_name(buf), c.name_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamePropertyTest,
    ::testing::Values(
        NameCase{"a plain rename", nothing, [](otkdb_buffer) { return std::string("RT1"); }, true,
                 0, "RT1", "RT1"},
        NameCase{"the same name again", nothing, [](otkdb_buffer) { return std::string("FS1"); },
                 true, 0, "FS1", "FS1"},
        NameCase{"an empty name is refused", nothing, [](otkdb_buffer) { return std::string(); },
                 false, OTKDB_ERR_BAD_ARGUMENT, "FS1", "FS1"},
        NameCase{"a name too long for the buffer", nothing,
                 [](otkdb_buffer) { return std::string(5000, 'n'); }, false, OTKDB_ERR_TOO_LARGE,
                 "FS1", "FS1"},
        NameCase{"room for the property but not for the name as well", room_for_one_copy,
                 [](otkdb_buffer) { return std::string("FS1") + std::string(10, 'x'); }, false,
                 OTKDB_ERR_TOO_LARGE, "FS1", "FS1"},
        NameCase{"room for both copies exactly", room_for_one_copy,
                 [](otkdb_buffer) { return std::string("FS1") + std::string(5, 'x'); }, true, 0,
                 "FS1xxxxx", "FS1xxxxx"},
        NameCase{"taking the property away keeps the name", forget_name,
                 [](otkdb_buffer) { return std::string(); }, false, OTKDB_ERR_BAD_ARGUMENT, "FS1",
                 "(absent)"},
        NameCase{"hostile bytes", nothing,
                 [](otkdb_buffer) { return std::string("a'; DROP TABLE elements; --%n\xff"); },
                 true, 0, "a'; DROP TABLE elements; --%n\xff", "a'; DROP TABLE elements; --%n\xff"}));

TEST_F(DatabaseTest, NameMayBeATextFromTheBufferItself) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer(kPlaceholder, kType, buf));
  set_location(buf);
  // The new value is the text returned for another property of the same buffer, so the call must
  // cope with its source moving while it rearranges the contents.
  ASSERT_TRUE(otkdb_set_property(buf, "Name", otkdb_get_property(buf, "Location", nullptr).value.text));
  EXPECT_EQ(text_of(buf, "Name"), "RT1");
  EXPECT_EQ(stored_name(buf), "RT1");
}

class NamedElementTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    otkdb_buffer buf;
    ASSERT_TRUE(otkdb_init_buffer(kPlaceholder, kType, buf));
    ASSERT_TRUE(otkdb_set_property(buf, "Name", "FS1"));
    ASSERT_TRUE(otkdb_set_property(buf, "Location", "first floor"));
    ASSERT_TRUE(otkdb_add_to_view(buf, "net", 10, 20, 0, 0, 0));
    ASSERT_TRUE(otkdb_add(buf));
  }
};

TEST_F(NamedElementTest, IsStoredUnderItsNameOnly) {
  otkdb_buffer buf;
  EXPECT_FALSE(otkdb_read(kPlaceholder, buf));
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_FOUND);
  ASSERT_TRUE(otkdb_read("FS1", buf));
  EXPECT_EQ(text_of(buf, "Name"), "FS1");
  EXPECT_EQ(text_of(buf, "Location"), "first floor");
  otkdb_change change;
  long after = 0, created = 0;
  // Moving after to each sequence number is what ends the loop. The comparison adds 1 for each
  // creation of "FS1", so the final check also rules out a doubled record.
  while (otkdb_next_change(after, &change)) {
    EXPECT_STRNE(change.name, kPlaceholder);
    created += change.kind == OTKDB_CHANGE_CREATED && std::string(change.name) == "FS1";
    after = change.sequence;
  }
  EXPECT_EQ(created, 1);
}

TEST_F(NamedElementTest, SecondElementUnderTheSamePlaceholderGetsItsOwnName) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer(kPlaceholder, kType, buf));
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "FS1"));
  // The refusal leaves the buffer usable: renaming it to "FS2" is enough for the next add to
  // succeed, with no new initialisation.
  EXPECT_FALSE(otkdb_add(buf)) << "FS1 is taken";
  EXPECT_EQ(otk_error, OTKDB_ERR_EXISTS);
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "FS2"));
  ASSERT_TRUE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_read("FS2", buf));
  EXPECT_EQ(text_of(buf, "Name"), "FS2");
}

// The write-back of a layout: read, move, update under the same name.
TEST_F(NamedElementTest, UpdateOfAReadBufferKeepsTheName) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("FS1", buf));
  ASSERT_TRUE(otkdb_add_to_view(buf, "net", 300, 400, 0, 0, 0));
  ASSERT_TRUE(otkdb_update(buf));
  ASSERT_TRUE(otkdb_read("FS1", buf));
  int x = 0, y = 0;
  ASSERT_TRUE(otkdb_get_view(buf, "net", &x, &y, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({300, 400}));
  EXPECT_EQ(text_of(buf, "Name"), "FS1");
}

TEST_F(NamedElementTest, UpdateUnderANameNotStoredChangesNothing) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("FS1", buf));
  // Renaming the buffer does not rename the stored element. The update looks for "FS9", finds
  // nothing and must neither create it nor write the new location to "FS1".
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "FS9"));
  ASSERT_TRUE(otkdb_set_property(buf, "Location", "moved"));
  EXPECT_FALSE(otkdb_update(buf));
  EXPECT_EQ(otk_error, OTKDB_ERR_NOT_FOUND);
  EXPECT_FALSE(otkdb_read("FS9", buf));
  ASSERT_TRUE(otkdb_read("FS1", buf));
  EXPECT_EQ(text_of(buf, "Location"), "first floor");
}

}  // namespace
