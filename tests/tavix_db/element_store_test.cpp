// Storing, reading and removing elements in a real database.
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_errors.h"
#include "otkdb_extra.h"
#include "temporary_database.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Holds its own copy of the name, and the defaulted equality lets whole vectors of changes be
// compared at once.
struct Change {
  int kind;
  std::string name;
  bool operator==(const Change &) const = default;
};

// Collects the changes recorded after the given sequence number, which is itself excluded, so 0
// gives all of them. The same record is filled again on each turn, so its name is copied before
// the next call.
std::vector<Change> changes_after(long after) {
  std::vector<Change> changes;
  otkdb_change change;
  while (otkdb_next_change(after, &change)) {
    changes.push_back({change.kind, change.name});
    after = change.sequence;
  }
  return changes;
}

class ElementStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(database_.open()); }

  // A server as discovery writes one.
  static void make_server(const char *name, otkdb_buffer buf) {
    // The parts cover both forms of each kind: an agent without and one with a proxy, a view with
    // zero and one with non-zero second coordinates. A failed assertion here leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(otkdb_init_buffer(name, "component.Netware_Server", buf));
    ASSERT_TRUE(otkdb_set_property(buf, "IP_Address", "127.0.21.10"));
    ASSERT_TRUE(otkdb_set_property(buf, "Width", "64"));
    ASSERT_TRUE(otkdb_set_color(buf, 255, 0, 0));
    ASSERT_TRUE(otkdb_add_agent(buf, "snmp-mibII", nullptr));
    ASSERT_TRUE(otkdb_add_agent(buf, "NetWare-Server-MIB", "proxy-host"));
    ASSERT_TRUE(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 110, 300, -1, 0, 0));
    ASSERT_TRUE(otkdb_add_to_view(buf, "IPX-Internetwork", 60, 130, 0, 5, 6));
    ASSERT_TRUE(otkdb_add_connection(buf, "RT1"));
  }

  // A new fixture is built for each test, so each one opens its own temporary database and sees no
  // elements from another.
  TemporaryDatabase database_;
};

TEST_F(ElementStoreTest, NewDatabaseHoldsTheRootView) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_read("Home", buf));
  EXPECT_STREQ(otkdb_get_element_type(buf), "view.root");
  // Opening a second time must succeed and record nothing: the root view made with the database
  // does not count as a change, so the last change is still 0.
  EXPECT_TRUE(otkdb_open());
  EXPECT_EQ(otkdb_last_change(), 0);
}

TEST_F(ElementStoreTest, ReadAfterAddGivesBackEverything) {
  otkdb_buffer written, read;
  make_server("FS1", written);
  ASSERT_TRUE(otkdb_add(written));
  ASSERT_TRUE(otkdb_read("FS1", read));
  EXPECT_STREQ(otkdb_get_element_type(read), "component.Netware_Server");
  int type = OTKDB_TYPE_INTEGER;
  EXPECT_EQ(otkdb_get_property(read, "Width", &type).value.integer, 64);
  EXPECT_EQ(type, OTKDB_TYPE_INTEGER);
  EXPECT_STREQ(otkdb_get_property(read, "IP_Address", nullptr).value.text, "127.0.21.10");
  int r, g, b;
  ASSERT_TRUE(otkdb_get_color(read, &r, &g, &b));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 0, 0}));
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int flag = -1;
  char proxy[200] = "";
  ASSERT_TRUE(otkdb_get_agent(read, "snmp-mibII", &flag, proxy));
  EXPECT_EQ(flag, 0);
  ASSERT_TRUE(otkdb_get_agent(read, "NetWare-Server-MIB", &flag, proxy));
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(proxy, "proxy-host");
  int x, y, z, x1, y1;
  ASSERT_TRUE(otkdb_get_view(read, "IPX-Internetwork", &x, &y, &z, &x1, &y1));
  EXPECT_EQ(std::vector<int>({x, y, z, x1, y1}), std::vector<int>({60, 130, 0, 5, 6}));
  char **views = otkdb_enumerate_views(read);
  // The list is indexed directly below, so a null here has to stop the test. The entries come back
  // in the order of adding, followed by the null that ends the list.
  ASSERT_NE(views, nullptr);
  EXPECT_STREQ(views[0], "0000A1B2-ipx-network");
  EXPECT_STREQ(views[1], "IPX-Internetwork");
  EXPECT_EQ(views[2], nullptr);
  otkdb_free_list(views);
  char **connections = otkdb_enumerate_connections(read);
  ASSERT_NE(connections, nullptr);
  EXPECT_STREQ(connections[0], "RT1");
  otkdb_free_list(connections);
}

TEST_F(ElementStoreTest, BufferCallsChangeTheDatabaseOnlyThroughUpdate) {
  otkdb_buffer buf, stored;
  make_server("FS1", buf);
  ASSERT_TRUE(otkdb_add(buf));
  // Reading replaces the buffer with the stored state, so the edits below start from what the
  // database holds.
  ASSERT_TRUE(otkdb_read("FS1", buf));
  ASSERT_TRUE(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 400, 30, -1, 0, 0));
  ASSERT_TRUE(otkdb_set_property(buf, "IP_Address", nullptr));
  ASSERT_TRUE(otkdb_delete_agent(buf, "snmp-mibII"));
  // Read into a second buffer, which leaves the edits in the first one pending and shows that the
  // stored position is still 110.
  ASSERT_TRUE(otkdb_read("FS1", stored));
  int x = 0, y = 0;
  ASSERT_TRUE(otkdb_get_view(stored, "0000A1B2-ipx-network", &x, &y, nullptr, nullptr, nullptr));
  EXPECT_EQ(x, 110);

  // The update stores the buffer as a whole: besides the moved view, the property and the agent
  // missing from it must vanish from the database as well.
  ASSERT_TRUE(otkdb_update(buf));
  ASSERT_TRUE(otkdb_read("FS1", stored));
  ASSERT_TRUE(otkdb_get_view(stored, "0000A1B2-ipx-network", &x, &y, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({400, 30}));
  EXPECT_EQ(otkdb_get_property(stored, "IP_Address", nullptr).value.text, nullptr);
  // With null result pointers the call just tells whether the agent is there.
  EXPECT_FALSE(otkdb_get_agent(stored, "snmp-mibII", nullptr, nullptr));
  EXPECT_TRUE(otkdb_get_agent(stored, "NetWare-Server-MIB", nullptr, nullptr));
}

struct RefusalCase {
  const char *what;
  // A plain function pointer, so the cases use lambdas without captures. Each gets a buffer
  // holding the already stored "FS1" and may overwrite it, because the test reads the stored
  // element into another one.
  int (*call)(char *buf);
  int error;
  friend void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.what; }
};

// Each refused call leaves the stored element and the change record alone.
class RefusedCallTest : public ElementStoreTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedCallTest, FailsWithItsErrorAndChangesNothing) {
  otkdb_buffer buf, stored;
  make_server("FS1", buf);
  ASSERT_TRUE(otkdb_add(buf));
  long before = otkdb_last_change();
  // Cleared so that a code left by an earlier call cannot pass for the error of the refused one.
  otk_error = OTKDB_ERR_NONE;
  EXPECT_FALSE(GetParam().call(buf)) << GetParam().what;
  EXPECT_EQ(otk_error, GetParam().error) << GetParam().what;
  EXPECT_EQ(otkdb_last_change(), before);
  ASSERT_TRUE(otkdb_read("FS1", stored));
  EXPECT_STREQ(otkdb_get_property(stored, "IP_Address", nullptr).value.text, "127.0.21.10");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedCallTest,
    ::testing::Values(
        RefusalCase{"add of a stored name", [](char *buf) { return otkdb_add(buf); },
                    OTKDB_ERR_EXISTS},
        RefusalCase{"update of a name not stored",
                    [](char *buf) {
                      // The buffer is initialised anew under a name not in the database, so the
                      // update has a valid buffer and fails only for want of a stored element.
                      otkdb_init_buffer("FS2", "component.IPX_PC", buf);
                      return otkdb_update(buf);
                    },
                    OTKDB_ERR_NOT_FOUND},
        RefusalCase{"delete of a name not stored", [](char *) { return otkdb_delete("FS2"); },
                    OTKDB_ERR_NOT_FOUND},
        RefusalCase{"delete of a null name", [](char *) { return otkdb_delete(nullptr); },
                    OTKDB_ERR_BAD_ARGUMENT},
        RefusalCase{"read of a name not stored",
                    [](char *buf) { return otkdb_read("FS2", buf); }, OTKDB_ERR_NOT_FOUND},
        RefusalCase{"add of a foreign buffer",
                    [](char *buf) {
                      // The size has to come from the type: buf is a plain pointer here, and its
                      // own size would clear just a few bytes.
                      std::memset(buf, 0, sizeof(otkdb_buffer));
                      return otkdb_add(buf);
                    },
                    OTKDB_ERR_BAD_BUFFER},
        RefusalCase{"unlock without lock", [](char *) { return otkdb_unlock(); },
                    OTKDB_ERR_NOT_LOCKED}));

TEST_F(ElementStoreTest, FailedReadLeavesTheBufferAsItWas) {
  otkdb_buffer buf;
  make_server("FS1", buf);
  // The buffer is filled beforehand, so the check below shows that a failed read neither clears
  // nor partly overwrites it.
  EXPECT_FALSE(otkdb_read("nothing", buf));
  EXPECT_STREQ(otkdb_get_property(buf, "IP_Address", nullptr).value.text, "127.0.21.10");
}

TEST_F(ElementStoreTest, DeleteRemovesEveryPartAndTheNameCanComeBack) {
  otkdb_buffer buf;
  make_server("FS1", buf);
  ASSERT_TRUE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_delete("FS1"));
  EXPECT_FALSE(otkdb_read("FS1", buf));
  // The name returns with another type and no parts, so views, agents, properties or a colour left
  // behind by the delete would show up in the read below.
  ASSERT_TRUE(otkdb_init_buffer("FS1", "component.IPX_PC", buf));
  ASSERT_TRUE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_read("FS1", buf));
  EXPECT_STREQ(otkdb_get_element_type(buf), "component.IPX_PC");
  EXPECT_EQ(otkdb_enumerate_views(buf), nullptr);
  EXPECT_EQ(otkdb_enumerate_agents(buf), nullptr);
  EXPECT_EQ(otkdb_get_property(buf, "IP_Address", nullptr).value.text, nullptr);
  EXPECT_FALSE(otkdb_get_color(buf, nullptr, nullptr, nullptr));
}

TEST_F(ElementStoreTest, EveryCommittedChangeIsRecordedInOrder) {
  otkdb_buffer buf;
  make_server("FS1", buf);
  ASSERT_TRUE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_update(buf));
  // The refused add sits between two successful calls, yet only three changes are recorded for the
  // four calls.
  EXPECT_FALSE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_delete("FS1"));
  EXPECT_EQ(changes_after(0), (std::vector<Change>{{OTKDB_CHANGE_CREATED, "FS1"},
                                                   {OTKDB_CHANGE_CHANGED, "FS1"},
                                                   {OTKDB_CHANGE_DELETED, "FS1"}}));
  long last = otkdb_last_change();
  // Asking from the last sequence number gives nothing, since the start is excluded.
  EXPECT_EQ(changes_after(last), std::vector<Change>{});
  EXPECT_STREQ(otkdb_change_kind_name(OTKDB_CHANGE_CREATED), "created");
  EXPECT_STREQ(otkdb_change_kind_name(OTKDB_CHANGE_CHANGED), "changed");
  EXPECT_STREQ(otkdb_change_kind_name(OTKDB_CHANGE_DELETED), "deleted");
  EXPECT_EQ(otkdb_change_kind_name(0), nullptr);
}

// Inside one lock a refused call takes back only itself.
TEST_F(ElementStoreTest, RefusedCallInsideALockKeepsTheRestOfTheBatch) {
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_lock(1, 0));
  make_server("FS1", buf);
  ASSERT_TRUE(otkdb_add(buf));
  EXPECT_FALSE(otkdb_add(buf));
  // Work goes on inside the same lock after the refusal. Both servers must be stored after the
  // unlock, with one creation record each and none for the refused add.
  make_server("FS2", buf);
  ASSERT_TRUE(otkdb_add(buf));
  ASSERT_TRUE(otkdb_read("FS1", buf));  // reads what the batch wrote so far
  ASSERT_TRUE(otkdb_unlock());
  EXPECT_TRUE(otkdb_read("FS1", buf));
  EXPECT_TRUE(otkdb_read("FS2", buf));
  EXPECT_EQ(changes_after(0), (std::vector<Change>{{OTKDB_CHANGE_CREATED, "FS1"},
                                                   {OTKDB_CHANGE_CREATED, "FS2"}}));
}

// Names and texts that have broken SQL, format strings or text encodings.
std::vector<std::string> hostile_names() {
  // The last two differ only by a trailing space and must stay two elements. "_" and "%" are
  // wildcards in an SQL LIKE, and the byte c3 followed by 28 is not valid UTF-8, since 28 cannot
  // continue a character.
  return {"O'Brien's \"router\"",
          "x'); DROP TABLE elements; --",
          "a;b;c",
          "%n%n%s%x",
          "100%",
          "_",
          "%",
          std::string(4000, 'n'),
          "caf\xe9 \xff\xfe\x80",
          "\xc3\x28 bad UTF-8",
          "tab\tnew\nline",
          "FS1",
          "FS1 "};
}

TEST_F(ElementStoreTest, HostileNamesRoundTripExactly) {
  otkdb_buffer buf;
  // Property, view and agent texts are cut so that the long name still fits.
  for (const std::string &name : hostile_names()) {
    // For the 4000-character name the text is used three times and the proxy twice, so the
    // contents come to 4000 + 3 x 1000 + 2 x 150 = 7300 characters before any overhead. The 150
    // also stays below the limit for a proxy.
    std::string text = name.substr(0, 1000), proxy = name.substr(0, 150);
    ASSERT_TRUE(otkdb_init_buffer(name.c_str(), "component.IPX_PC", buf));
    ASSERT_TRUE(otkdb_set_property(buf, text.c_str(), text.c_str()));
    ASSERT_TRUE(otkdb_add_to_view(buf, text.c_str(), 1, 2, 3, 0, 0));
    ASSERT_TRUE(otkdb_add_agent(buf, proxy.c_str(), proxy.c_str()));
    ASSERT_TRUE(otkdb_add(buf)) << name;
  }
  std::vector<std::string> enumerated;
  void *handle = otkdb_enumerate_elements(nullptr, 0);
  while (const char *name = otkdb_get_next_element(handle)) enumerated.emplace_back(name);
  otkdb_free_enumeration_handle(handle);
  // The root view was made with the database and so comes first, followed by the names in the
  // order they were added.
  std::vector<std::string> expected = {"Home"};
  for (const std::string &name : hostile_names()) expected.push_back(name);
  EXPECT_EQ(enumerated, expected);
  for (const std::string &name : hostile_names()) {
    std::string text = name.substr(0, 1000), proxy = name.substr(0, 150);
    ASSERT_TRUE(otkdb_read(name.c_str(), buf)) << name;
    EXPECT_EQ(std::string(otkdb_get_property(buf, text.c_str(), nullptr).value.text), text);
    EXPECT_TRUE(otkdb_get_view(buf, text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    char read_proxy[200] = "";
    int flag = 0;
    ASSERT_TRUE(otkdb_get_agent(buf, proxy.c_str(), &flag, read_proxy));
    EXPECT_EQ(std::string(read_proxy), proxy);
  }
  // Both are beginnings of stored names, "10" of "100%", and must not be found.
  EXPECT_FALSE(otkdb_read("O'Brien's", buf));
  EXPECT_FALSE(otkdb_read("10", buf));
  // Taken as a pattern, "%" would match every name, so the two reads below check that only the
  // element with exactly this name was removed.
  ASSERT_TRUE(otkdb_delete("%"));
  EXPECT_TRUE(otkdb_read("100%", buf));
  EXPECT_TRUE(otkdb_read("_", buf));
}

}  // namespace
