/*
 * Runs the database object `db` against a real scratch database and checks what it leaves behind
 * in the element buffer, the stored elements, the address index and the console. Most tests build
 * a buffer with `start`, put the starting state in through the raw `otkdb_` calls, make the `db`
 * call under test and read the result back through the raw calls again. The fixture supplies `db`,
 * `console` and `scratch`. Reading the console also empties it, so a test takes the earlier output
 * first when it compares a single operation. The later tests add the lock: reports and index
 * entries wait for the commit in `unlock`, and a failed commit turns them into failure reports.
 */
#include "otk_db.h"

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "database_fixture.h"
#include "ipx_results.h"

namespace {

using Group = std::array<std::string, 5>;  // IP, IPX, physical, frame of IP, frame of IPX

// The row is the group number and the column follows the field order of `Group`. Group 0 carries
// the names without a digit, so `kGroupProperties[2][1]` is `IPX_Address2`.
const char *const kGroupProperties[3][5] = {
    {"IP_Address", "IPX_Address", "Physical_Address", "Frame_of_IP_Address", "Frame_of_IPX_Address"},
    {"IP_Address1", "IPX_Address1", "Physical_Address1", "Frame_of_IP_Address1", "Frame_of_IPX_Address1"},
    {"IP_Address2", "IPX_Address2", "Physical_Address2", "Frame_of_IP_Address2", "Frame_of_IPX_Address2"},
};

// Helpers that set up and read address groups past `setAddress`, so that an error in the merge
// can't hide in its own set-up.
class OtkDbTest : public DatabaseFixture {
 protected:
  // Empty values are skipped, which leaves the property absent instead of stored as an empty text.
  static void putGroup(otkdb_buffer buf, int group, const Group &values) {
    for (int field = 0; field < 5; ++field)
      if (!values[field].empty()) {
        // A failed ASSERT returns from this helper only; the calling test goes on with a partly
        // filled group.
        ASSERT_EQ(otkdb_set_property(buf, kGroupProperties[group][field], values[field].c_str()), 1);
      }
  }
  // Absent properties have to read as empty strings here, or a group that was never written would
  // not compare equal to `kNoGroup`.
  static Group groupOf(otkdb_buffer buf, int group) {
    Group values;
    for (int field = 0; field < 5; ++field) values[field] = property(buf, kGroupProperties[group][field]);
    return values;
  }
  // The argument order is that of `Group`: IP, IPX, physical, frame of IP, frame of IPX. Swapping
  // two of them would still compile, as all five are strings.
  int merge(otkdb_buffer buf, const Group &in) {
    return db->setAddress(buf, in[0], in[1], in[2], in[3], in[4]);
  }
};

const Group kNoGroup = {"", "", "", "", ""};

// `result` and `after` are checked separately because success doesn't imply a write: with three
// groups taken by other addresses the merge returns `kDbSuccess` and changes nothing.
struct MergeCase {
  const char *what;
  Group stored[3];
  Group incoming;
  int result;
  Group after[3];
  const char *name_after;
};

// An incoming address belongs to a group when the IP or the IPX address agrees. Within that group
// an empty field is filled, a differing one is a conflict that leaves the whole element as it was,
// and an empty incoming field conflicts with nothing. With no match, the address goes to a free
// group; the very first one is written to group 0 and group 1 alike, so the next interface lands
// in group 2.
TEST_F(OtkDbTest, AddressMergeFillsConflictsAndOverflows) {
  const MergeCase cases[] = {
      {"same IPX, other IP: conflict, nothing written",
       {{"127.0.28.1", "0000A1B2:000000000001", "", "", ""}, kNoGroup, kNoGroup},
       {"127.0.28.2", "0000A1B2:000000000001", "00A0C9000001", "", ""},
       ipx::kDbAddressConflict,
       {{"127.0.28.1", "0000A1B2:000000000001", "", "", ""}, kNoGroup, kNoGroup},
       "box"},
      {"same IPX, no IP: the empty fields are filled",
       {{"127.0.28.1", "0000A1B2:000000000001", "", "", ""}, kNoGroup, kNoGroup},
       {"", "0000A1B2:000000000001", "00A0C9000001", "", "ETHERNET_II"},
       ipx::kDbSuccess,
       {{"127.0.28.1", "0000A1B2:000000000001", "00A0C9000001", "", "ETHERNET_II"}, kNoGroup, kNoGroup},
       "box"},
      {"same IP, other physical address: conflict",
       {{"127.0.28.1", "", "00A0C9000001", "", ""}, kNoGroup, kNoGroup},
       {"127.0.28.1", "", "00A0C9000002", "", ""},
       ipx::kDbAddressConflict,
       {{"127.0.28.1", "", "00A0C9000001", "", ""}, kNoGroup, kNoGroup},
       "box"},
      {"no group yet: group 0 and group 1, Name from the host name",
       {kNoGroup, kNoGroup, kNoGroup},
       {"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
       ipx::kDbSuccess,
       {{"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        {"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        kNoGroup},
       "fs-north.ipx.test"},
      {"a second interface goes to group 2; an unknown host names itself",
       {{"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        {"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        kNoGroup},
       {"127.0.28.99", "0000C3D4:000000000001", "", "", ""},
       ipx::kDbSuccess,
       {{"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        {"127.0.28.10", "0000A1B2:000000000001", "", "", ""},
        {"127.0.28.99", "0000C3D4:000000000001", "", "", ""}},
       "127.0.28.99"},
      {"every group holds other addresses: nothing written",
       {{"127.0.28.1", "", "", "", ""}, {"127.0.28.2", "", "", "", ""}, {"127.0.28.3", "", "", "", ""}},
       {"127.0.28.4", "0000A1B2:000000000009", "", "", ""},
       ipx::kDbSuccess,
       {{"127.0.28.1", "", "", "", ""}, {"127.0.28.2", "", "", "", ""}, {"127.0.28.3", "", "", "", ""}},
       "box"},
      {"a match in group 1 fills group 1 only",
       {{"127.0.28.1", "", "", "", ""}, {"", "0000A1B2:000000000002", "", "", ""}, kNoGroup},
       {"", "0000A1B2:000000000002", "00A0C9000002", "", ""},
       ipx::kDbSuccess,
       {{"127.0.28.1", "", "", "", ""}, {"", "0000A1B2:000000000002", "00A0C9000002", "", ""}, kNoGroup},
       "box"},
  };
  for (const MergeCase &c : cases) {
    SCOPED_TRACE(c.what);
    otkdb_buffer buf;
    // `Name` starts as "box", so any other name afterwards comes from the merge.
    start(buf, "box", "component.IPX_PC");
    for (int group = 0; group < 3; ++group) putGroup(buf, group, c.stored[group]);
    EXPECT_EQ(merge(buf, c.incoming), c.result);
    // The three groups are compared even when one should change, which catches a write that lands
    // in the wrong group as well.
    for (int group = 0; group < 3; ++group) EXPECT_EQ(groupOf(buf, group), c.after[group]) << group;
    EXPECT_EQ(property(buf, "Name"), c.name_after);
  }
}

// Covers the single-value categories, where success is `kDbSuccess` and not `kDbAnotherFollows`,
// and the arguments that must be refused.
TEST_F(OtkDbTest, GetReadsCategoriesAndRefusesNulls) {
  otkdb_buffer buf;
  start(buf, "box", "component.IPX_PC");
  // Only group 1 gets an address. Group 0 stays empty, so a read that falls back to group 0 fails
  // and can be told from one that found group 1.
  putGroup(buf, 1, {"127.0.28.5", "", "", "", ""});
  ASSERT_EQ(otkdb_set_color(buf, 10, 20, 30), 1);
  DbFields out;
  int counter = 0;
  EXPECT_EQ(db->get(nullptr, "Name", buf, out, counter), ipx::kDbFailure);
  EXPECT_EQ(db->get(kPropertyCategory, "Name", nullptr, out, counter), ipx::kDbFailure);
  // The property category needs a name, whereas type and colour are read below with a null one.
  EXPECT_EQ(db->get(kPropertyCategory, nullptr, buf, out, counter), ipx::kDbFailure);
  EXPECT_EQ(db->get(kAddressGroupCategory, nullptr, buf, out, counter), ipx::kDbFailure);
  EXPECT_EQ(db->get("Connection", "x", buf, out, counter), ipx::kDbFailure);
  EXPECT_EQ(db->get(kPropertyCategory, "Missing", buf, out, counter), ipx::kDbFailure);
  // ASSERT instead of EXPECT, since `out` holds nothing worth comparing after a failed read.
  ASSERT_EQ(db->get(kPropertyCategory, "Name", buf, out, counter), ipx::kDbSuccess);
  EXPECT_EQ(out.text[0], "box");
  ASSERT_EQ(db->get(kTypeCategory, nullptr, buf, out, counter), ipx::kDbSuccess);
  EXPECT_EQ(out.text[0], "component.IPX_PC");
  ASSERT_EQ(db->get(kColorCategory, nullptr, buf, out, counter), ipx::kDbSuccess);
  EXPECT_EQ(out.number[0], 10);
  EXPECT_EQ(out.number[2], 30);
  // A group without addresses counts as a failure, not as a success with empty fields.
  EXPECT_EQ(db->get(kAddressGroupCategory, kAddressGroupNames[0], buf, out, counter), ipx::kDbFailure);
  ASSERT_EQ(db->get(kAddressGroupCategory, kAddressGroupNames[1], buf, out, counter), ipx::kDbSuccess);
  EXPECT_EQ(out.text[0], "127.0.28.5");
  // Any other name reads group 0.
  EXPECT_EQ(db->get(kAddressGroupCategory, "something else", buf, out, counter), ipx::kDbFailure);
}

// The last entry is also returned with `kDbAnotherFollows`; the end is a further call that brings
// no entry. Two views therefore take three calls.
TEST_F(OtkDbTest, ViewAndAgentIterationsHandOutEveryEntryThenEnd) {
  otkdb_buffer buf;
  start(buf, "box", "component.IPX_PC");
  ASSERT_EQ(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 110, 300, -1, 0, 0), 1);
  ASSERT_EQ(otkdb_add_to_view(buf, "IPX-Internetwork", 60, 130, 0, 0, 0), 1);
  ASSERT_EQ(otkdb_add_agent(buf, "snmp-mibII", "proxy-host"), 1);
  // The agent without a proxy comes second on purpose of the check below: `out.text[1]` still
  // holds "proxy-host" from the first agent and must be overwritten with an empty text.
  ASSERT_EQ(otkdb_add_agent(buf, "NetWare-Server-MIB", nullptr), 1);
  DbFields out;
  // `get` keeps its place in this counter between calls, so it has to be 0 before an iteration
  // begins.
  int counter = 0;
  std::vector<std::string> views;
  while (db->get(kViewCategory, nullptr, buf, out, counter) == ipx::kDbAnotherFollows)
    views.push_back(out.text[0] + "@" + std::to_string(out.number[0]) + "," + std::to_string(out.number[1]));
  EXPECT_EQ(views, (std::vector<std::string>{"0000A1B2-ipx-network@110,300", "IPX-Internetwork@60,130"}));
  // The call that reports the end doesn't advance the counter: two entries leave it at 2.
  EXPECT_EQ(counter, 2);
  // Left at 2 from the views, the counter would not start the agents from their first entry.
  counter = 0;
  std::vector<std::string> agents;
  while (db->get(kAgentCategory, nullptr, buf, out, counter) == ipx::kDbAnotherFollows)
    agents.push_back(out.text[0] + "/" + out.text[1]);
  EXPECT_EQ(agents, (std::vector<std::string>{"snmp-mibII/proxy-host", "NetWare-Server-MIB/"}));
  // An element in no view ends at once.
  otkdb_buffer lone;
  start(lone, "lone", "component.IPX_PC");
  counter = 0;
  EXPECT_EQ(db->get(kViewCategory, nullptr, lone, out, counter), ipx::kDbFailure);
}

// `x_after` and `y_after` are the position in the buffer after the call. The stored position means
// something only when `stored_in_view` is true.
struct ViewSetCase {
  const char *what;
  bool stored_in_view;
  int stored_x, stored_y;
  int asked_x, asked_y;
  int x_after, y_after;
};

// An icon counts as placed as soon as one coordinate differs from 0, hence the separate cases (10,
// 0) and (0, 10). Asking for (0, 0) never moves an icon that is already in the view: the one at
// (70, 80) stays there.
TEST_F(OtkDbTest, SetViewKeepsPlacedIconsAndReplacesUnplacedOnes) {
  const ViewSetCase cases[] = {
      {"not in the view: added where asked", false, 0, 0, 40, 50, 40, 50},
      {"not in the view, asked (0, 0): added at (0, 0)", false, 0, 0, 0, 0, 0, 0},
      {"in the view, asked (0, 0): unchanged", true, 70, 80, 0, 0, 70, 80},
      {"placed at (10, 0): kept", true, 10, 0, 40, 50, 10, 0},
      {"placed at (0, 10): kept", true, 0, 10, 40, 50, 0, 10},
      {"unplaced at (0, 0): moved where asked", true, 0, 0, 40, 50, 40, 50},
  };
  for (const ViewSetCase &c : cases) {
    SCOPED_TRACE(c.what);
    otkdb_buffer buf;
    start(buf, "box", "component.IPX_PC");
    if (c.stored_in_view) {
      ASSERT_EQ(otkdb_add_to_view(buf, "V-ipx-network", c.stored_x, c.stored_y, 0, 0, 0), 1);
    }
    // For the view category the view's name travels in `text[0]` and x and y in `number[0]` and
    // `number[1]`; the name argument of `set` stays null.
    DbFields values;
    values.text[0] = "V-ipx-network";
    values.number[0] = c.asked_x;
    values.number[1] = c.asked_y;
    // Success is expected in the kept cases too, so the return value doesn't tell whether the icon
    // moved.
    EXPECT_EQ(db->set(kViewCategory, buf, nullptr, values), ipx::kDbSuccess);
    // Starting at -1 keeps an expected 0 from passing without having been read.
    int x = -1, y = -1, z = 0;
    ASSERT_EQ(otkdb_get_view(buf, "V-ipx-network", &x, &y, &z, nullptr, nullptr), 1);
    EXPECT_EQ(x, c.x_after);
    EXPECT_EQ(y, c.y_after);
  }
}

// What `set` takes from the fields depends on the category: agent and proxy from the two texts, a
// property's value from `text[0]` with its name as the argument, a colour from the three numbers.
TEST_F(OtkDbTest, SetAgentPropertyColorAndUnknownCategories) {
  otkdb_buffer buf;
  start(buf, "box", "component.IPX_PC");
  DbFields values;
  values.text[0] = "snmp-mibII";
  values.text[1] = "proxy-host";
  EXPECT_EQ(db->set(kAgentCategory, buf, nullptr, values), ipx::kDbSuccess);
  // Already there: the first proxy stays.
  values.text[1] = "other-proxy";
  // Adding an agent that is already there succeeds without changing it.
  EXPECT_EQ(db->set(kAgentCategory, buf, nullptr, values), ipx::kDbSuccess);
  int flag = 0;
  char proxy[200] = {};
  ASSERT_EQ(otkdb_get_agent(buf, "snmp-mibII", &flag, proxy), 1);
  EXPECT_STREQ(proxy, "proxy-host");
  DbFields text;
  text.text[0] = "Third floor";
  EXPECT_EQ(db->set(kPropertyCategory, buf, "Location", text), ipx::kDbSuccess);
  EXPECT_EQ(property(buf, "Location"), "Third floor");
  // A property can't be written without a name, though the value is present.
  EXPECT_EQ(db->set(kPropertyCategory, buf, nullptr, text), ipx::kDbFailure);
  // The category is what gets refused here, as the buffer, name and value are all given.
  EXPECT_EQ(db->set("Connection", buf, "Connection", text), ipx::kDbFailure);
  EXPECT_EQ(db->set(nullptr, buf, "Location", text), ipx::kDbFailure);
  DbFields color;
  color.number[0] = 1;
  color.number[1] = 2;
  color.number[2] = 3;
  EXPECT_EQ(db->set(kColorCategory, buf, nullptr, color), ipx::kDbSuccess);
  int red = 0, green = 0, blue = 0;
  ASSERT_EQ(db->getColor(buf, &red, &green, &blue), ipx::kDbSuccess);
  EXPECT_EQ(blue, 3);
}

// One server before and after `setNetwareAgents`; `agents_after` counts only the names in
// `kNetwareAgents`.
struct AgentCase {
  const char *what;
  const char *management_agent;  // null: no such property
  const char *ip_property;       // null: no IP address
  bool had_one_before;
  int agents_after;
};

// Exactly "YES" together with an IP address in some group attaches the agents, and IP_Address2
// alone is enough. "YES" without an IP address neither adds nor removes, so the one agent from
// before remains. A different value, or no property, removes those present.
TEST_F(OtkDbTest, NetwareAgentsFollowTheManagementAgentProperty) {
  const AgentCase cases[] = {
      {"YES with only IP_Address2: all five", "YES", "IP_Address2", false, 5},
      {"YES with IP_Address: all five, none twice", "YES", "IP_Address", true, 5},
      {"YES without an IP address: left as they are", "YES", nullptr, true, 1},
      {"NO: those present are removed", "NO", "IP_Address", true, 0},
      {"absent: those present are removed", nullptr, "IP_Address", true, 0},
      {"yes in lower case is not YES", "yes", "IP_Address", true, 0},
  };
  for (const AgentCase &c : cases) {
    SCOPED_TRACE(c.what);
    otkdb_buffer buf;
    start(buf, "box", "component.Netware_Server");
    if (c.management_agent != nullptr) {
      ASSERT_EQ(otkdb_set_property(buf, "Netware_Management_Agent", c.management_agent), 1);
    }
    if (c.ip_property != nullptr) {
      ASSERT_EQ(otkdb_set_property(buf, c.ip_property, "127.0.28.7"), 1);
    }
    if (c.had_one_before) {
      ASSERT_EQ(otkdb_add_agent(buf, "NetWare-Server-MIB", nullptr), 1);
    }
    // Added in every case, so that removal is shown to spare agents that are not in
    // `kNetwareAgents`.
    ASSERT_EQ(otkdb_add_agent(buf, "other-schema", nullptr), 1);
    db->setNetwareAgents(buf);
    int count = 0;
    for (const char *agent : kNetwareAgents) {
      int flag = 0;
      char proxy[200] = {};
      // The lookup returns 1 for an attached agent and 0 for a missing one, so the sum is the
      // number of names found.
      count += otkdb_get_agent(buf, agent, &flag, proxy);
    }
    EXPECT_EQ(count, c.agents_after);
    int flag = 0;
    char proxy[200] = {};
    EXPECT_EQ(otkdb_get_agent(buf, "other-schema", &flag, proxy), 1) << "foreign schemas stay";
  }
}

// A component type leads to a colour name in one table, and the name leads to red, green and blue
// in the other. "component.IPX_Router" gives "WHEAT", which gives 255, 225, 200. An unlisted type
// still succeeds and gets "BLACK".
TEST_F(OtkDbTest, InitialColoursComeFromTheTwoTables) {
  struct ColorCase {
    const char *type;
    const char *color_name;
    int red, green, blue;
  };
  const ColorCase cases[] = {
      {"component.IPX_Router", "WHEAT", 255, 225, 200},
      {"view.IPX_subnet", "PURPLE", 225, 200, 255},
      {"bus.IPX_ethernet", "YELLOW", 255, 255, 75},
      {"component.Netware_Server", "BLUE", 200, 225, 255},
      {"component.Unlisted", "BLACK", 0, 0, 0},
  };
  for (const ColorCase &c : cases) {
    SCOPED_TRACE(c.type);
    char name[30];
    EXPECT_EQ(GetColorOfComponent(c.type, name), 1);
    EXPECT_STREQ(name, c.color_name);
    otkdb_buffer buf;
    start(buf, "box", c.type);
    // A colour that occurs in none of the cases; without it, black for the unlisted type could not
    // be told from a colour that was never written.
    ASSERT_EQ(otkdb_set_color(buf, 9, 9, 9), 1);
    EXPECT_EQ(db->SetInitialColor(buf), ipx::kDbSuccess);
    int red = -1, green = -1, blue = -1;
    ASSERT_EQ(otkdb_get_color(buf, &red, &green, &blue), 1);
    EXPECT_EQ(red, c.red);
    EXPECT_EQ(green, c.green);
    EXPECT_EQ(blue, c.blue);
  }
  otkdb_buffer buf;
  start(buf, "box", "component.IPX_PC");
  // An unknown colour name is no error: the call succeeds and the element turns black.
  EXPECT_EQ(db->SetColorByName(buf, "NO_SUCH_COLOUR"), ipx::kDbSuccess);
  int red = -1, green = -1, blue = -1;
  ASSERT_EQ(otkdb_get_color(buf, &red, &green, &blue), 1);
  EXPECT_EQ(red + green + blue, 0);
  EXPECT_EQ(db->SetInitialColor(nullptr), ipx::kDbFailure);
}

// One element in two views shows both sides of placing: the icon at (0, 0) is given a position,
// the one at (10, 0) keeps its own.
TEST_F(OtkDbTest, AddPlacesIndexesAndReports) {
  // The network's bus has to be stored first. It lies at (100, 250) in the view, and the new
  // server is expected at (110, 300), 10 further in x and 50 further in y.
  store("0000A1B2-ipx-n", "bus.IPX_ethernet", {}, {{"0000A1B2-ipx-network", 100, 250, -1, 550, 250}});
  otkdb_buffer buf;
  start(buf, "fs-north", "component.Netware_Server");
  ASSERT_EQ(otkdb_set_property(buf, "IP_Address", "127.0.28.10"), 1);
  ASSERT_EQ(otkdb_add_to_view(buf, "0000A1B2-ipx-network", 0, 0, -1, 0, 0), 1);
  ASSERT_EQ(otkdb_add_to_view(buf, "Other-ipx-network", 10, 0, 0, 0, 0), 1);
  // Drops whatever the set-up printed, so that the next comparison sees the output of `add` alone.
  console.take();
  ASSERT_EQ(db->add(buf), ipx::kDbSuccess);
  EXPECT_EQ(console.take(), "IPX Discover  : Added fs-north to OTK Database\n");
  // Looked up by element name, so this is the position that was stored, not merely the one in
  // `buf`.
  StoredView placed = positionOf("fs-north", "0000A1B2-ipx-network");
  EXPECT_EQ(placed.x, 110);
  EXPECT_EQ(placed.y, 300);
  StoredView kept = positionOf("fs-north", "Other-ipx-network");
  EXPECT_EQ(kept.x, 10);
  EXPECT_EQ(kept.y, 0);
  EXPECT_EQ(db->getElementNameForIndex(kIpTree, "127.0.28.10"), "fs-north");
}

// Adding succeeds without a `Name` property, but both the console line and the index entry depend
// on it.
TEST_F(OtkDbTest, AddWithoutNameWritesNoLineAndNoIndexEntry) {
  otkdb_buffer buf;
  // `start` would set `Name`, so the buffer is initialised directly.
  ASSERT_EQ(otkdb_init_buffer("nameless", "component.IPX_PC", buf), 1);
  ASSERT_EQ(otkdb_set_property(buf, "IP_Address", "127.0.28.20"), 1);
  ASSERT_EQ(db->add(buf), ipx::kDbSuccess);
  EXPECT_EQ(console.take(), "");
  EXPECT_EQ(db->getElementNameForIndex(kIpTree, "127.0.28.20"), std::nullopt);
}

TEST_F(OtkDbTest, DeleteTakesTheElementOutOfTheIndex) {
  store("gone", "component.IPX_PC", {{"IP_Address", "127.0.28.30"}});
  // A second object with an index file of its own; `storeAndCreateIndex` fills that index from the
  // elements already in the database.
  otkDB fresh(scratch.path("otk_index2.dat"));
  ASSERT_EQ(fresh.storeAndCreateIndex(), 1);
  // Proves that the entry exists beforehand; otherwise its absence after `Delete` would show
  // nothing.
  ASSERT_EQ(fresh.getElementNameForIndex(kIpTree, "127.0.28.30"), "gone");
  console.take();
  EXPECT_EQ(fresh.Delete("gone"), ipx::kDbSuccess);
  EXPECT_EQ(console.take(), "IPX Discover  : Deleted gone from OTK Database\n");
  EXPECT_EQ(fresh.getElementNameForIndex(kIpTree, "127.0.28.30"), std::nullopt);
  otkdb_buffer buf;
  EXPECT_EQ(otkdb_read("gone", buf), 0);
}

TEST_F(OtkDbTest, FailedDeleteIsReported) {
  EXPECT_EQ(db->Delete("never-stored"), ipx::kDbFailure);
  EXPECT_EQ(console.take(), "IPX Discover  : Failed to delete never-stored from OTK Database\n");
}

// Under an outer lock nothing is reported or indexed before the commit; a
// deleted element put back under the same lock is not reported deleted.
TEST_F(OtkDbTest, WritesUnderALockAreReportedOnceCommitted) {
  store("kept", "component.IPX_PC", {{"IP_Address", "127.0.28.41"}});
  otkDB fresh(scratch.path("otk_index2.dat"));
  ASSERT_EQ(fresh.storeAndCreateIndex(), 1);
  potkdb = &fresh;
  console.take();
  otkdb_buffer copy;
  // Read before `Delete` removes the element, because this copy is what gets stored again.
  ASSERT_EQ(otkdb_read("kept", copy), 1);
  ASSERT_TRUE(fresh.lock());
  otkdb_buffer buf;
  start(buf, "new-pc", "component.IPX_PC");
  ASSERT_EQ(otkdb_set_property(buf, "IP_Address", "127.0.28.40"), 1);
  EXPECT_EQ(fresh.add(buf), ipx::kDbSuccess);
  EXPECT_EQ(fresh.Delete("kept"), ipx::kDbSuccess);
  // Putting an element back takes three steps: the raw add stores it, `putBack` cancels the
  // pending report of its deletion, and `extractAddresses` enters its addresses in the index
  // again.
  ASSERT_EQ(otkdb_add(copy), 1);
  fresh.putBack("kept");
  fresh.extractAddresses("kept", otkDB::kIndexInsert);
  EXPECT_EQ(console.take(), "");
  EXPECT_EQ(fresh.getElementNameForIndex(kIpTree, "127.0.28.40"), std::nullopt);
  // The outermost `unlock` commits, and only then are the held-back lines printed and the index
  // entries made.
  EXPECT_TRUE(fresh.unlock());
  // The comparison is exact, so a line about "kept" being deleted would fail it.
  EXPECT_EQ(console.take(), "IPX Discover  : Added new-pc to OTK Database\n");
  EXPECT_EQ(fresh.getElementNameForIndex(kIpTree, "127.0.28.40"), "new-pc");
  EXPECT_EQ(fresh.getElementNameForIndex(kIpTree, "127.0.28.41"), "kept");
  EXPECT_TRUE(fresh.keptEveryWrite());
}

// While it lives, every file this process writes may grow to `bytes` only,
// as on a disk with that little room left.
class RoomOnDisk {
 public:
  // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
  // process; when ignored, the write fails with an error instead. Only the soft limit is lowered:
  // an unprivileged process could not raise the hard one again.
  explicit RoomOnDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &room_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{bytes, room_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
  }
  // Undone in reverse order: the limit goes back up while the signal is still ignored.
  ~RoomOnDisk() {
    setrlimit(RLIMIT_FSIZE, &room_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the old limit when it is destroyed, while the original still relies on
  // the low one.
  RoomOnDisk(const RoomOnDisk &) = delete;
  RoomOnDisk &operator=(const RoomOnDisk &) = delete;

 private:
  // The limits and the signal handler found at construction, kept for the destructor.
  rlimit room_{};
  void (*previous_)(int) = SIG_DFL;
};

// Less than one page of the database's log: no commit fits.
constexpr rlim_t kNoRoomForACommit = 4096;

// A batch whose commit the disk has no room for reports its elements as not
// added, indexes none of them and tells the run that a write was lost.
TEST_F(OtkDbTest, WritesOfABatchWhoseCommitFailsAreReportedAsFailed) {
  ASSERT_TRUE(db->lock());
  otkdb_buffer buf;
  start(buf, "lost-pc", "component.IPX_PC");
  ASSERT_EQ(otkdb_set_property(buf, "IP_Address", "127.0.28.50"), 1);
  // Inside the lock the element is only part of the open transaction, so `add` succeeds and the
  // loss shows no earlier than at the commit.
  EXPECT_EQ(db->add(buf), ipx::kDbSuccess);
  EXPECT_EQ(console.take(), "");
  {
    // The inner block confines the limit to the commit. Beyond it, other files of the process,
    // such as redirected test output, would be held to it too.
    RoomOnDisk full(kNoRoomForACommit);
    EXPECT_FALSE(db->unlock());
  }
  EXPECT_EQ(console.take(), "IPX Discover  : Failed to add lost-pc to OTK Database\n");
  EXPECT_EQ(db->getElementNameForIndex(kIpTree, "127.0.28.50"), std::nullopt);
  EXPECT_FALSE(db->keptEveryWrite());
  // The failed commit leaves nothing of the batch in the database; `buf` serves merely as the
  // target of the read.
  EXPECT_EQ(otkdb_read("lost-pc", buf), 0);
}

}  // namespace
