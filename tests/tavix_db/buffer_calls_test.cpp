// The calls that read and change an element buffer, without a database.
#include "otkdb.h"
#include "otkdb_errors.h"
#include "otkdb_extra.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies a null-terminated list into strings that compare by value and frees it, so callers must
// not free it again. A null list, which is how an empty one is returned, skips the loop and gives
// an empty vector.
std::vector<std::string> listed(char **list) {
  std::vector<std::string> names;
  for (char **name = list; name && *name; ++name) names.emplace_back(*name);
  otkdb_free_list(list);
  return names;
}

class BufferCallsTest : public ::testing::Test {
 protected:
  // The buffer gets its name and type here but no properties, agents, views or connections, so
  // what a test finds in it beyond those two was put there by the test. A failed assertion here
  // keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(otkdb_init_buffer("FS1", "component.Netware_Server", buf)); }
  otkdb_buffer buf;
};

struct PropertyCase {
  const char *stored;  // null: the property is absent
  // The requested code goes in through the type pointer, and the same variable holds the answered
  // code afterwards, which is compared with actual.
  int wanted;
  int actual;
  long integer;  // when actual is the integer code
  // googletest finds this through argument-dependent lookup and prints the case with it. The null
  // check has to come first, because building a std::string from a null pointer is undefined.
  friend void PrintTo(const PropertyCase &c, std::ostream *out) {
    *out << (c.stored ? "\"" + std::string(c.stored) + "\"" : "absent") << " as " << c.wanted;
  }
};

class PropertyTypeTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyTypeTest, AnswersTheCodeTheTextAllows) {
  const PropertyCase &c = GetParam();
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer("e", "component.IPX_PC", buf));
  if (c.stored) {
    ASSERT_TRUE(otkdb_set_property(buf, "Width", c.stored));
  }
  // The variable is both input and output, so it starts from the wanted code and is compared only
  // after the call.
  int type = c.wanted;
  otkdb_value value = otkdb_get_property(buf, "Width", &type);
  EXPECT_EQ(type, c.actual);
  EXPECT_EQ(value.reserved, 0);
  // The answered code, not the wanted one, says which member to look at: an integer request on
  // "12abc" comes back as text and must return the stored characters unchanged. For an absent
  // property the text pointer must be null.
  if (c.actual == OTKDB_TYPE_INTEGER) {
    EXPECT_EQ(value.value.integer, c.integer);
  } else if (c.actual == OTKDB_TYPE_TEXT) {
    EXPECT_STREQ(value.value.text, c.stored);
  } else {
    EXPECT_EQ(value.value.text, nullptr);
  }
}

// An integer is answered only when the whole text is a number that fits: "+7" gives 7, while
// "12abc", " 12", "1.5", a lone "-" and the empty text stay text. The twenty nines exceed even a
// 64-bit long, whose maximum is 9223372036854775807, so they stay text too rather than being
// clamped. Asking for text, or passing the absent code, returns "128" as text, and an absent
// property answers absent whatever was wanted.
INSTANTIATE_TEST_SUITE_P(
    Codes, PropertyTypeTest,
    ::testing::Values(PropertyCase{"128", OTKDB_TYPE_INTEGER, OTKDB_TYPE_INTEGER, 128},
                      PropertyCase{"-7", OTKDB_TYPE_INTEGER, OTKDB_TYPE_INTEGER, -7},
                      PropertyCase{"+7", OTKDB_TYPE_INTEGER, OTKDB_TYPE_INTEGER, 7},
                      PropertyCase{"0", OTKDB_TYPE_INTEGER, OTKDB_TYPE_INTEGER, 0},
                      PropertyCase{"12abc", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{" 12", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"1.5", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"-", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"99999999999999999999", OTKDB_TYPE_INTEGER, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"128", OTKDB_TYPE_TEXT, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{"128", OTKDB_TYPE_ABSENT, OTKDB_TYPE_TEXT, 0},
                      PropertyCase{nullptr, OTKDB_TYPE_INTEGER, OTKDB_TYPE_ABSENT, 0},
                      PropertyCase{nullptr, OTKDB_TYPE_TEXT, OTKDB_TYPE_ABSENT, 0}));

TEST_F(BufferCallsTest, PropertyWithoutTypePointerReadsText) {
  ASSERT_TRUE(otkdb_set_property(buf, "Object1", "RT1"));
  EXPECT_STREQ(otkdb_get_property(buf, "Object1", nullptr).value.text, "RT1");
  EXPECT_EQ(otkdb_get_property(buf, "Object2", nullptr).value.text, nullptr);
}

TEST_F(BufferCallsTest, SettingAPropertyAgainReplacesItAndNullRemovesIt) {
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "old"));
  // This second property is stored before Name grows, so the later checks show that a longer value
  // neither damages its neighbour nor moves Name behind it in the listing.
  ASSERT_TRUE(otkdb_set_property(buf, "IP_Address", "127.0.21.1"));
  ASSERT_TRUE(otkdb_set_property(buf, "Name", "a much longer new value"));
  EXPECT_STREQ(otkdb_get_property(buf, "Name", nullptr).value.text, "a much longer new value");
  EXPECT_STREQ(otkdb_get_property(buf, "IP_Address", nullptr).value.text, "127.0.21.1");
  EXPECT_EQ(listed(otkdb_enumerate_properties(buf)),
            (std::vector<std::string>{"Name", "IP_Address"}));
  ASSERT_TRUE(otkdb_set_property(buf, "Name", nullptr));
  EXPECT_EQ(otkdb_get_property(buf, "Name", nullptr).value.text, nullptr);
  // Removing a property that is no longer there reports failure, so the return value tells whether
  // something was removed.
  EXPECT_FALSE(otkdb_set_property(buf, "Name", nullptr));
  EXPECT_FALSE(otkdb_set_property(buf, "", "x"));
}

TEST_F(BufferCallsTest, PropertyNamesAreComparedWhole) {
  // The longer name goes in first and on its own, so a lookup that compared only the length of
  // "IP_Address" would wrongly find it. The second half checks that storing the shorter name does
  // not overwrite the longer one.
  ASSERT_TRUE(otkdb_set_property(buf, "IP_Address1", "one"));
  EXPECT_EQ(otkdb_get_property(buf, "IP_Address", nullptr).value.text, nullptr);
  ASSERT_TRUE(otkdb_set_property(buf, "IP_Address", "zero"));
  EXPECT_STREQ(otkdb_get_property(buf, "IP_Address1", nullptr).value.text, "one");
}

TEST_F(BufferCallsTest, TypeAndColour) {
  EXPECT_STREQ(otkdb_get_element_type(buf), "component.Netware_Server");
  int r = -1, g = -1, b = -1;
  // A fresh buffer has no colour, which is reported as failure rather than as black.
  EXPECT_FALSE(otkdb_get_color(buf, &r, &g, &b));
  ASSERT_TRUE(otkdb_set_color(buf, 255, 0, 128));
  ASSERT_TRUE(otkdb_get_color(buf, &r, &g, &b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 0, 128}));
  // Each triple puts one component outside 0 to 255 and leaves the others valid, so every position
  // is checked by itself: 256 for red, -1 for green and 1000 for blue.
  for (auto [rr, gg, bb] : {std::tuple{256, 0, 0}, {0, -1, 0}, {0, 0, 1000}}) {
    EXPECT_FALSE(otkdb_set_color(buf, rr, gg, bb));
    EXPECT_EQ(otk_error, OTKDB_ERR_BAD_ARGUMENT);
  }
  // The refused calls must leave the earlier colour whole, with no component already replaced.
  ASSERT_TRUE(otkdb_get_color(buf, &r, &g, &b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 0, 128}));
}

TEST_F(BufferCallsTest, AgentsWithAndWithoutProxy) {
  ASSERT_TRUE(otkdb_add_agent(buf, "snmp-mibII", nullptr));
  ASSERT_TRUE(otkdb_add_agent(buf, "NetWare-Server-MIB", "proxy-host"));
  int flag = 1;
  // The marker text shows that an agent without a proxy sets the flag to 0 and leaves the caller's
  // area alone, so callers must look at the flag before they use the text.
  char proxy[200] = "untouched";
  ASSERT_TRUE(otkdb_get_agent(buf, "snmp-mibII", &flag, proxy));
  EXPECT_EQ(flag, 0);
  EXPECT_STREQ(proxy, "untouched");
  ASSERT_TRUE(otkdb_get_agent(buf, "NetWare-Server-MIB", &flag, proxy));
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(proxy, "proxy-host");
  EXPECT_FALSE(otkdb_get_agent(buf, "NetWare-Host-Ext-MIB", &flag, proxy));
  EXPECT_EQ(listed(otkdb_enumerate_agents(buf)),
            (std::vector<std::string>{"snmp-mibII", "NetWare-Server-MIB"}));
  ASSERT_TRUE(otkdb_delete_agent(buf, "snmp-mibII"));
  EXPECT_FALSE(otkdb_delete_agent(buf, "snmp-mibII"));
  EXPECT_EQ(listed(otkdb_enumerate_agents(buf)), std::vector<std::string>{"NetWare-Server-MIB"});
}

TEST_F(BufferCallsTest, ProxyMustFitTheCallersArea) {
  // The caller's area in these tests is 200 bytes: 199 characters plus the terminating zero fill
  // it exactly, and a 200th character would need byte 201. The limit is enforced when the agent is
  // added, so a later get has no oversized text to copy.
  std::string longest(199, 'p');
  ASSERT_TRUE(otkdb_add_agent(buf, "a", longest.c_str()));
  int flag = 0;
  char proxy[200];
  ASSERT_TRUE(otkdb_get_agent(buf, "a", &flag, proxy));
  EXPECT_EQ(std::string(proxy), longest);
  std::string too_long(200, 'p');
  EXPECT_FALSE(otkdb_add_agent(buf, "b", too_long.c_str()));
  EXPECT_EQ(otk_error, OTKDB_ERR_TOO_LARGE);
}

TEST_F(BufferCallsTest, ViewPositions) {
  ASSERT_TRUE(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 110, 300, -1, 0, 0));
  ASSERT_TRUE(otkdb_add_to_view(buf, "IPX-Internetwork", 60, 130, -1, 7, 8));
  int x, y, z, x1 = 99, y1 = 99;
  // Null pointers are accepted for coordinates the caller does not want. The call for the other
  // view then checks all five values, with 99 as a start value that 7 and 8 must replace.
  ASSERT_TRUE(otkdb_get_view(buf, "0000A1B2-ipx-network", &x, &y, &z, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>({x, y, z}), std::vector<int>({110, 300, -1}));
  ASSERT_TRUE(otkdb_get_view(buf, "IPX-Internetwork", &x, &y, &z, &x1, &y1));
  EXPECT_EQ(std::vector<int>({x, y, z, x1, y1}), std::vector<int>({60, 130, -1, 7, 8}));
  // A second add moves the element; it stays listed once, in its place.
  ASSERT_TRUE(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 500, 400, 2, 0, 0));
  ASSERT_TRUE(otkdb_get_view(buf, "0000A1B2-ipx-network", &x, &y, &z, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>({x, y, z}), std::vector<int>({500, 400, 2}));
  EXPECT_EQ(listed(otkdb_enumerate_views(buf)),
            (std::vector<std::string>{"0000A1B2-ipx-network", "IPX-Internetwork"}));
  ASSERT_TRUE(otkdb_delete_from_view(buf, "0000A1B2-ipx-network"));
  // After the removal both a lookup and a second removal report failure, while the other view
  // stays listed.
  EXPECT_FALSE(otkdb_get_view(buf, "0000A1B2-ipx-network", &x, &y, &z, nullptr, nullptr));
  EXPECT_FALSE(otkdb_delete_from_view(buf, "0000A1B2-ipx-network"));
  EXPECT_EQ(listed(otkdb_enumerate_views(buf)), std::vector<std::string>{"IPX-Internetwork"});
}

TEST_F(BufferCallsTest, EmptyListsAreNull) {
  // An empty list is a null pointer, not an array holding just a terminator, so callers must test
  // it before indexing. Freeing null is allowed, which lets them free without a test.
  EXPECT_EQ(otkdb_enumerate_views(buf), nullptr);
  EXPECT_EQ(otkdb_enumerate_agents(buf), nullptr);
  EXPECT_EQ(otkdb_enumerate_connections(buf), nullptr);
  EXPECT_EQ(otkdb_enumerate_properties(buf), nullptr);
  otkdb_free_list(nullptr);
}

TEST_F(BufferCallsTest, ConnectionsAreListedOnce) {
  ASSERT_TRUE(otkdb_add_connection(buf, "RT1"));
  ASSERT_TRUE(otkdb_add_connection(buf, "0000A1B2-ipx-n"));
  // Adding the same connection again succeeds but leaves a single entry at its first position.
  ASSERT_TRUE(otkdb_add_connection(buf, "RT1"));
  EXPECT_EQ(listed(otkdb_enumerate_connections(buf)),
            (std::vector<std::string>{"RT1", "0000A1B2-ipx-n"}));
}

// Fills the buffer with properties until the library refuses one.
TEST_F(BufferCallsTest, ElementTooLargeIsRefusedAndTheBufferKept) {
  std::string value(500, 'v');
  // After the loop this is both the number of properties stored and the index of the refused one:
  // if P0 to P11 fit, it is 12 and P12 was refused.
  int stored = 0;
  while (otkdb_set_property(buf, ("P" + std::to_string(stored)).c_str(), value.c_str())) ++stored;
  EXPECT_EQ(otk_error, OTKDB_ERR_TOO_LARGE);
  EXPECT_GT(stored, 10);
  for (int i = 0; i < stored; ++i)
    EXPECT_STREQ(otkdb_get_property(buf, ("P" + std::to_string(i)).c_str(), nullptr).value.text,
                 value.c_str());
  // The refused property must be absent altogether, not present with a shortened or empty value.
  EXPECT_EQ(otkdb_get_property(buf, ("P" + std::to_string(stored)).c_str(), nullptr).value.text,
            nullptr);
  // Growing a property that is there is refused the same way.
  std::string longer(900, 'w');
  EXPECT_FALSE(otkdb_set_property(buf, "P0", longer.c_str()));
  EXPECT_STREQ(otkdb_get_property(buf, "P0", nullptr).value.text, value.c_str());
  // These names have 900 characters, more than the 500-character property that already found no
  // room, so neither a view nor an agent can fit.
  EXPECT_FALSE(otkdb_add_to_view(buf, longer.c_str(), 1, 2, 3, 0, 0));
  EXPECT_FALSE(otkdb_add_agent(buf, longer.c_str(), nullptr));
  EXPECT_STREQ(otkdb_get_element_type(buf), "component.Netware_Server");
}

TEST(BufferInit, NamesThatCannotBeAnElement) {
  otkdb_buffer buf;
  // A name as long as the whole buffer leaves no room even for its terminating zero. The smaller
  // case below shows that 4000 characters each for name and type still fit together.
  std::string huge(sizeof(otkdb_buffer), 'n');
  EXPECT_FALSE(otkdb_init_buffer(huge.c_str(), "component.IPX_PC", buf));
  EXPECT_EQ(otk_error, OTKDB_ERR_TOO_LARGE);
  EXPECT_FALSE(otkdb_init_buffer("", "component.IPX_PC", buf));
  EXPECT_FALSE(otkdb_init_buffer(nullptr, "component.IPX_PC", buf));
  std::string large(4000, 'n');
  ASSERT_TRUE(otkdb_init_buffer(large.c_str(), large.c_str(), buf));
  EXPECT_EQ(std::string(otkdb_get_element_type(buf)), large);
}

// A buffer the library never filled (or one a caller overwrote) is refused
// by every call, never read past its end.
TEST(BufferInit, ForeignBuffersAreRefused) {
  std::vector<std::vector<unsigned char>> foreign;
  foreign.emplace_back(sizeof(otkdb_buffer), 0);
  foreign.emplace_back(sizeof(otkdb_buffer), 0xff);
  otkdb_buffer made;
  ASSERT_TRUE(otkdb_init_buffer("e", "t", made));
  // A valid buffer is copied and then damaged in one place, so the checks get past whatever a
  // buffer of uniform bytes would already fail.
  std::vector<unsigned char> overlong(made, made + sizeof(made));
  overlong[4] = 0xff;  // used size beyond the buffer
  foreign.push_back(overlong);
  std::vector<unsigned char> unterminated(made, made + sizeof(made));
  // The first 11 bytes stay as the library wrote them and the rest becomes 'x', so a search for a
  // terminating zero from offset 11 on finds none before the end.
  std::memset(unterminated.data() + 11, 'x', sizeof(made) - 11);
  foreign.push_back(unterminated);
  for (std::vector<unsigned char> &bytes : foreign) {
    // Each vector holds exactly the size of a buffer, so a read past the end leaves the heap
    // block, where a memory checker can notice it.
    char *buf = reinterpret_cast<char *>(bytes.data());
    // Set afresh for each buffer, so that the absent code checked below must have been written by
    // this call.
    int type = OTKDB_TYPE_INTEGER;
    EXPECT_EQ(otkdb_get_element_type(buf), nullptr);
    EXPECT_EQ(otkdb_get_property(buf, "x", &type).value.text, nullptr);
    EXPECT_EQ(type, OTKDB_TYPE_ABSENT);
    EXPECT_FALSE(otkdb_set_property(buf, "x", "y"));
    EXPECT_EQ(otk_error, OTKDB_ERR_BAD_BUFFER);
    EXPECT_EQ(otkdb_enumerate_views(buf), nullptr);
    EXPECT_FALSE(otkdb_add_to_view(buf, "v", 1, 1, 1, 0, 0));
  }
}

}  // namespace
