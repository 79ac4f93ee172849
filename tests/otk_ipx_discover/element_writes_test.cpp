// The element builder and writer against a real database: merge of node
// values with stored ones, type precedence, the comparison that decides a
// rewrite, refused names, links and NetWare agents.
#include <gtest/gtest.h>

#include "boxnode.h"
#include "database_fixture.h"
#include "doublenode.h"
#include "global.h"

namespace {

// Writes component nodes into a scratch database and reads the stored elements back. A case
// describes a machine as a BoxSpec, make_box turns it into a node, and writeBox pairs an old node
// with a new one and lets doublenode::write keep, replace or delete the stored copy. The outcome
// is judged by the return value, the captured console lines and the elements read back. Two
// globals take part: global.addConnections, set before each case, and potkdb, which cases that
// need an address index point at their own otkDB.
constexpr const char *kNet = "IPX-Internetwork";
constexpr const char *kSubnetA = "0000AB01-ipx-network";
constexpr const char *kSubnetB = "0000AB02-ipx-network";

netAddresses ipx_interface(const char *ipx, const char *physical) {
  netAddresses interface;
  interface.ipxAddr = ipx;
  interface.physicalAddr = physical;
  interface.frameTypeIPX = "ETHERNET_802.2";
  return interface;
}

// The network already names its world "IPX" in nvl_contain, the form that the tuple step leaves
// behind, because these cases do not run that step.
networknode ipx_network(const char *number) {
  networknode network("nvl_network", number);
  network.nNumber = number;
  network.nNumberProtocol = "IPX";
  network.nvl_contain = "IPX";
  return network;
}

// Keeping the description apart from the node lets a case build the same machine several times, or
// change one detail and build it again.
struct BoxSpec {
  std::vector<netAddresses> interfaces;
  std::vector<const char *> networks;
  std::vector<std::pair<const char *, const char *>> attributes;
};

// Interfaces and networks are put straight into the node's lists, while the attributes go through
// setAttr in the order given.
std::unique_ptr<boxnode> make_box(const BoxSpec &spec) {
  auto box = std::make_unique<boxnode>("nvl_box", "B1");
  for (const netAddresses &interface : spec.interfaces) box->interfaces.push_back(interface);
  for (const char *number : spec.networks) box->ipxNetworks.push_back(ipx_network(number));
  for (const auto &[name, value] : spec.attributes) box->setAttr(name, value);
  return box;
}

class ElementWritesTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    global.addConnections = 1;
    // The internetwork view is stored first, then the two subnet views that have their place in
    // it.
    store(kNet, "view.IPX_network", {}, {{"Home", 60, 40, 0, 0, 0}});
    for (const char *subnet : {kSubnetA, kSubnetB}) store(subnet, "view.IPX_subnet", {}, {{kNet, 1, 1, 0, 0, 0}});
  }

  // One component pair written as the run writes it.
  int writeBox(boxnode *oldBox, boxnode *newBox) {
    // Either node may be null: no old node stands for a machine not seen before, no new node for
    // one that is gone. The stored copies of both are read before the write, since the write
    // compares and merges with them.
    doublenode pair(oldBox, newBox, otkCommonComponentPropertiesTable, kComponentTableRows);
    pair.dbSide.read(oldBox);
    pair.dbSide.read(newBox);
    return pair.write(precedenceRulesTable, kPrecedenceRuleCount);
  }

  // An element that is not stored and one without a type both give "", so a comparison with a real
  // type name fails for either.
  static std::string typeOf(const std::string &name) {
    otkdb_buffer buf;
    if (otkdb_read(name.c_str(), buf) != 1) return "";
    const char *type = otkdb_get_element_type(buf);
    return type != nullptr ? type : "";
  }

  static bool stored(const std::string &name) {
    otkdb_buffer buf;
    return otkdb_read(name.c_str(), buf) == 1;
  }
};

TEST_F(ElementWritesTest, PrecedenceRulesTypeTheBuffer) {
  struct Case {
    const char *what;
    std::vector<const char *> properties;
    std::vector<const char *> flags;
    const char *type;  // null: no rule matches
  };
  // Some rows differ in one detail that has to tip the choice. The second physical address turns
  // the internal address row from rule 8 to rule 0, and the Bridge flag turns the four address
  // properties from rule 5 to rule 2.
  const Case cases[] = {
      {"two interfaces, nothing else: rule 5", {"Physical_Address1", "Physical_Address2", "IPX_Address1", "IPX_Address2"}, {}, "component.IPX_Router"},
      {"internal address on one port: rule 8", {"Physical_Address1", "Internal_Network_Address"}, {}, "component.Netware_Server"},
      {"internal address on two ports: rule 0", {"Physical_Address1", "Physical_Address2", "Internal_Network_Address"}, {}, "component.Netware_Router"},
      {"router flag alone: rule 3", {}, {"Router"}, "component.IPX_Router"},
      {"bridge with two interfaces: rule 2", {"Physical_Address1", "Physical_Address2", "IPX_Address1", "IPX_Address2"}, {"Bridge"}, "component.IPX_Bridge"},
      {"printer flag: rule 11", {"Physical_Address1"}, {"IPX_Printer"}, "component.IPX_Printer"},
      {"second port print server: rule 20", {"Physical_Address2", "Netware_Print_Server"}, {}, "component.IPX_Print_Server"},
      {"a plain workstation: rule 22", {"Physical_Address1", "IPX_Address1"}, {}, "component.IPX_PC"},
      {"nothing that any rule asks for", {"Physical_Address1"}, {}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    otkElem side(otkCommonComponentPropertiesTable, kComponentTableRows);
    ASSERT_EQ(side.initBuf(), 1);
    DbFields value;
    value.text[0] = "something";
    for (const char *property : c.properties) side.newBuf->set(kPropertyCategory, property, value);
    value.text[0] = "YES";
    for (const char *flag : c.flags) side.newBuf->set(kPropertyCategory, flag, value);
    EXPECT_EQ(side.setPrecedence(precedenceRulesTable, kPrecedenceRuleCount), c.type != nullptr ? 1 : 0);
    if (c.type == nullptr) {
      // Without a matching rule the new buffer is dropped, so there is no type left to check.
      EXPECT_EQ(side.newBuf, nullptr);
      continue;
    }
    ASSERT_NE(side.newBuf, nullptr);
    EXPECT_STREQ(otkdb_get_element_type(side.newBuf->buffer()), c.type);
    // Flags stay flags: they are never written into the buffer.
    for (const char *flag : c.flags) EXPECT_EQ(otkdb_get_property(side.newBuf->buffer(), flag, nullptr).value.text, nullptr);
  }
}

TEST_F(ElementWritesTest, StoredRouterCopyReadsAsHavingTheRouterFlag) {
  store("r1", "component.IPX_Router");
  otkElem side(otkCommonComponentPropertiesTable, kComponentTableRows);
  // The same name is read twice on purpose: dbBufs must still hold a single copy.
  side.getFromDB("r1");
  side.getFromDB("r1");
  ASSERT_EQ(side.dbBufs.size(), 1u);
  DbFields out;
  int counter = 0;
  // The element was stored without any property, so the Router flag can come from its type alone.
  EXPECT_EQ(side.dbBufs.front()->get(kPropertyCategory, "Router", out, counter), 1);
  EXPECT_EQ(side.dbBufs.front()->get(kPropertyCategory, "Bridge", out, counter), 0);
}

TEST_F(ElementWritesTest, WriteDecisionsForChangedAndUnchangedBoxes) {
  BoxSpec workstation{{ipx_interface("0000AB010800201100D1", "0800201100D1")}, {"0000AB01"}, {}};
  auto first = make_box(workstation);
  ASSERT_EQ(writeBox(nullptr, first.get()), 1);
  EXPECT_EQ(typeOf("0000AB010800201100D1"), "component.IPX_PC");
  // The box carries no position, so this one was chosen by the writer when it placed the machine
  // in the subnet view.
  EXPECT_EQ(positionOf("0000AB010800201100D1", kSubnetA).x, 110);
  console.take();

  struct Case {
    const char *what;
    BoxSpec now;
    bool rewritten;
    const char *type_after;
  };
  const Case cases[] = {
      {"unchanged", workstation, false, "component.IPX_PC"},
      {"only the physical address changed",
       {{ipx_interface("0000AB010800201100D1", "0800201100EE")}, {"0000AB01"}, {}}, false, "component.IPX_PC"},
      {"a second network: new view membership",
       {{ipx_interface("0000AB010800201100D1", "0800201100D1")}, {"0000AB01", "0000AB02"}, {}}, true, "component.IPX_PC"},
      {"a file server now: type changed",
       {{ipx_interface("0000AB010800201100D1", "0800201100D1")}, {"0000AB01"}, {{"nvl_nwfilesvr", "YES"}, {"internalNetAddr", "0000FE01"}}},
       true, "component.Netware_Server"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto before = make_box(workstation);
    auto now = make_box(c.now);
    // The result is 1 whether or not the element was rewritten, so the console lines below have to
    // tell the two apart.
    EXPECT_EQ(writeBox(before.get(), now.get()), 1);
    std::string lines = console.take();
    // A rewrite shows as a deletion followed by an addition. The word after the name keeps the
    // lines about links out, as their names begin with the machine's name.
    EXPECT_EQ(lines.find("Deleted 0000AB010800201100D1 from") != std::string::npos, c.rewritten) << lines;
    EXPECT_EQ(lines.find("Added 0000AB010800201100D1 to") != std::string::npos, c.rewritten) << lines;
    EXPECT_EQ(typeOf("0000AB010800201100D1"), c.type_after);
    // Put the first state back for the next case.
    auto restore = make_box(workstation);
    // The changed box goes in as the old node so that what it brought is taken out again. With a
    // null old node, the file server flag of the last case would count as a stored value that
    // nobody claims and would stay.
    writeBox(now.get(), restore.get());
    console.take();
  }
}

TEST_F(ElementWritesTest, BoxWithoutAddressesIsRefusedAsUnknown) {
  // With no interface there is no address to name the machine by, and the name falls back to
  // "Unknown". The router attribute is there because the router flag gives a type without any
  // address, so the refusal comes from the name.
  BoxSpec nameless{{}, {"0000AB01"}, {{"nvl_ipxrouter", "YES"}}};
  auto box = make_box(nameless);
  EXPECT_EQ(writeBox(nullptr, box.get()), 0);
  std::string lines = console.take();
  EXPECT_NE(lines.find("IPX Discover : Not adding an object with Unknown as name to OTK Database\n"), std::string::npos);
  EXPECT_FALSE(stored("Unknown"));
}

TEST_F(ElementWritesTest, RoutersGetBusAndRouterLinksOthersOnlyBusLinks) {
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> attributes;
    bool router;
  };
  const Case cases[] = {{"router", {{"nvl_ipxrouter", "YES"}}, true}, {"workstation", {}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // On both networks; the workstation through one port only, so that no
    // rule makes a router of it.
    std::string name = c.router ? "0000AB010800201100A1" : "0000AB010800201100B1";
    BoxSpec spec{{ipx_interface(name.c_str(), c.router ? "0800201100A1" : "0800201100B1")},
                 {"0000AB01", "0000AB02"},
                 c.attributes};
    // The second port lies on the second network, so the router has one address on each of the
    // two.
    if (c.router) spec.interfaces.push_back(ipx_interface("0000AB020800201100A2", "0800201100A2"));
    auto box = make_box(spec);
    ASSERT_EQ(writeBox(nullptr, box.get()), 1);
    // A link is named after its two ends. For the router, 0000AB010800201100A1 and the bus
    // 0000AB01-ipx-n give 0000AB010800201100A1-0000AB01-ipx-n-link; the link to the subnet view
    // ends in -ipx-network-link instead.
    EXPECT_TRUE(stored(name + "-0000AB01-ipx-n-link"));
    EXPECT_TRUE(stored(name + "-0000AB02-ipx-n-link"));
    EXPECT_EQ(stored(name + "-0000AB01-ipx-network-link"), c.router);
    // A z of -99 is what positionOf gives for an element that has no place in the view.
    EXPECT_EQ(positionOf(name, kNet).z != -99, c.router) << "only routers sit in the internetwork view";
    if (c.router) {
      EXPECT_NE(positionOf(name + "-0000AB01-ipx-network-link", kNet).z, -99);
    }
    otkdb_buffer link;
    ASSERT_EQ(otkdb_read((name + "-0000AB01-ipx-n-link").c_str(), link), 1);
    EXPECT_EQ(property(link, "Object1"), name);
    EXPECT_EQ(property(link, "Object2"), "0000AB01-ipx-n");
  }
}

TEST_F(ElementWritesTest, DeletingAStoredCopyTakesItsLinksWithIt) {
  BoxSpec spec{{ipx_interface("0000AB010800201100A1", "0800201100A1"), ipx_interface("0000AB020800201100A2", "0800201100A2")},
               {"0000AB01", "0000AB02"},
               {{"nvl_ipxrouter", "YES"}}};
  auto router = make_box(spec);
  ASSERT_EQ(writeBox(nullptr, router.get()), 1);
  // This makes sure the router link exists, so that its absence after the deletion means
  // something.
  ASSERT_TRUE(stored("0000AB010800201100A1-0000AB01-ipx-network-link"));
  auto gone = make_box(spec);
  // The result is 0 because no new element was written; whether the deletion worked is read from
  // the database below.
  EXPECT_EQ(writeBox(gone.get(), nullptr), 0);
  for (const char *name : {"0000AB010800201100A1", "0000AB010800201100A1-0000AB01-ipx-n-link",
                           "0000AB010800201100A1-0000AB02-ipx-n-link", "0000AB010800201100A1-0000AB01-ipx-network-link"})
    EXPECT_FALSE(stored(name)) << name;
}

TEST_F(ElementWritesTest, NetwareAgentsComeAndGoWithTheManagementAgent) {
  // The user gave the machine an IP address; discovery keeps it, and the
  // address names the machine.
  store("fs-north.ipx.test", "component.Netware_Server",
        {{"Name", "fs-north.ipx.test"}, {"IP_Address", "127.0.28.10"}, {"IPX_Address", "0000AB010800201100F1"}});
  // The index is built after the element is stored, so that it can lead from the IPX address to
  // the host name. potkdb gets just the address of the object, and index has to stay alive for as
  // long as the writes use it.
  auto index = std::make_unique<otkDB>(scratch.path("agents_index.dat"));
  ASSERT_EQ(index->storeAndCreateIndex(), 1);
  potkdb = index.get();
  BoxSpec server{{ipx_interface("0000AB010800201100F1", "0800201100F1")}, {"0000AB01"},
                 {{"nvl_nwfilesvr", "YES"}, {"internalNetAddr", "0000FE01"}, {"nvl_nma", "YES"}}};
  auto agents_of = [&]() {
    int count = 0;
    // The element is stored under its host name, so it is looked up by its IPX address. A missing
    // element gives -1, which keeps it apart from an element with 0 agents.
    std::optional<std::string> owner = index->getElementNameForIndex(kIpxTree, "0000AB010800201100F1");
    otkdb_buffer buf;
    if (!owner || otkdb_read(owner->c_str(), buf) != 1) return -1;
    EXPECT_EQ(property(buf, "IP_Address"), "127.0.28.10");
    for (const char *agent : kNetwareAgents) {
      int flag = 0;
      char proxy[200] = {};
      count += otkdb_get_agent(buf, agent, &flag, proxy);
    }
    return count;
  };
  auto managed = make_box(server);
  ASSERT_EQ(writeBox(nullptr, managed.get()), 1);
  EXPECT_EQ(agents_of(), 5);
  // Removes nvl_nma, which has to stay last in the attribute list for this to work.
  server.attributes.pop_back();
  auto unmanaged = make_box(server);
  ASSERT_EQ(writeBox(managed.get(), unmanaged.get()), 1);
  // The agents are gone, while the lambda has checked once more that the user's IP address is
  // still there.
  EXPECT_EQ(agents_of(), 0);
}

TEST_F(ElementWritesTest, MergeKeepsStoredValuesThatNoNodeClaims) {
  // A stored file-server flag that the old node yielded and the new one no
  // longer does goes; a stored description no node supplies stays.
  BoxSpec server{{ipx_interface("0000AB010800201100F1", "0800201100F1")}, {"0000AB01"},
                 {{"nvl_nwfilesvr", "YES"}, {"internalNetAddr", "0000FE01"}, {"nvl_nwprintsvr", "YES"}}};
  auto before = make_box(server);
  ASSERT_EQ(writeBox(nullptr, before.get()), 1);
  otkdb_buffer buf;
  ASSERT_EQ(otkdb_read("0000AB010800201100F1", buf), 1);
  // Written straight into the database, so no node ever supplied this value.
  ASSERT_EQ(otkdb_set_property(buf, "Description", "Second floor"), 1);
  ASSERT_EQ(otkdb_update(buf), 1);
  // Drops nvl_nwprintsvr, the last attribute. The old node still carries it, and that is how the
  // merge knows that the stored flag came from discovery and may go.
  server.attributes.pop_back();
  auto after = make_box(server);
  ASSERT_EQ(writeBox(before.get(), after.get()), 1);
  ASSERT_EQ(otkdb_read("0000AB010800201100F1", buf), 1);
  EXPECT_EQ(property(buf, "Netware_Print_Server"), "");
  EXPECT_EQ(property(buf, "Netware_File_Server"), "YES");
  EXPECT_EQ(property(buf, "Description"), "Second floor");
  // Without an old node every stored value the new node does not answer for stays.
  ASSERT_EQ(otkdb_set_property(buf, "Netware_Print_Server", "YES"), 1);
  ASSERT_EQ(otkdb_update(buf), 1);
  auto again = make_box(server);
  // The print server flag was put back by hand, and without an old node nothing shows that
  // discovery once supplied it.
  ASSERT_EQ(writeBox(nullptr, again.get()), 1);
  ASSERT_EQ(otkdb_read("0000AB010800201100F1", buf), 1);
  EXPECT_EQ(property(buf, "Netware_Print_Server"), "YES");
}

TEST_F(ElementWritesTest, StoredCopiesStayWhenTheReplacementCannotGoIn) {
  // Two stored copies: the owner of the IPX address, then one stored
  // without a "Name" that owns the physical address. The second stops the
  // deletion; the first, already deleted, is put back.
  store("0000AB010800201100D1", "component.IPX_PC",
        {{"Name", "0000AB010800201100D1"}, {"IPX_Address", "0000AB010800201100D1"}, {"Location", "kept"}},
        {{kSubnetA, 300, 300, 0, 0, 0}});
  otkdb_buffer nameless;
  ASSERT_EQ(otkdb_init_buffer("nameless", "component.IPX_PC", nameless), 1);
  // This is 0800201100D1 in the stored notation: bytes in hexadecimal, separated by colons and
  // without leading zeros. It matches the physical address of the box below.
  ASSERT_EQ(otkdb_set_property(nameless, "Physical_Address", "8:0:20:11:0:d1"), 1);
  ASSERT_EQ(otkdb_add(nameless), 1);
  auto index = std::make_unique<otkDB>(scratch.path("restore_index.dat"));
  ASSERT_EQ(index->storeAndCreateIndex(), 1);
  potkdb = index.get();
  // The second network gives the box a view membership that the stored copy lacks, which forces a
  // rewrite instead of leaving the element alone.
  BoxSpec workstation{{ipx_interface("0000AB010800201100D1", "0800201100D1")}, {"0000AB01", "0000AB02"}, {}};
  auto box = make_box(workstation);
  EXPECT_EQ(writeBox(nullptr, box.get()), 0);
  otkdb_buffer buf;
  ASSERT_EQ(otkdb_read("0000AB010800201100D1", buf), 1);
  // No node supplies a location, and a position of 300 is the stored one, so these two checks
  // point to the old copy.
  EXPECT_EQ(property(buf, "Location"), "kept");
  EXPECT_EQ(positionOf("0000AB010800201100D1", kSubnetA).x, 300);
  EXPECT_EQ(positionOf("0000AB010800201100D1", kSubnetB).z, -99) << "the new element did not go in";
  // The index entry has to come back together with the element, or the address would no longer
  // lead to its owner.
  EXPECT_EQ(index->getElementNameForIndex(kIpxTree, "0000AB010800201100D1"), "0000AB010800201100D1");
  EXPECT_TRUE(stored("nameless"));
}

TEST_F(ElementWritesTest, AddressConflictWritesAndDeletesNothing) {
  store("0000AB010800201100D1", "component.IPX_PC",
        {{"Name", "0000AB010800201100D1"}, {"IPX_Address", "0000AB010800201100D1"}, {"Physical_Address", "8:0:20:11:0:99"}},
        {{kSubnetA, 300, 300, 0, 0, 0}});
  // The box has the stored element's name and IPX address, but its physical address ends in D1
  // where the stored one ends in 99.
  BoxSpec workstation{{ipx_interface("0000AB010800201100D1", "0800201100D1")}, {"0000AB01"}, {}};
  auto box = make_box(workstation);
  console.take();
  EXPECT_EQ(writeBox(nullptr, box.get()), 0);
  // Comparing the whole output shows that the conflict line came alone, with no line about a
  // deletion or an addition.
  EXPECT_EQ(console.take(), "IPX Discover  : Address conflict for 0000AB010800201100D1, not written to OTK Database\n");
  otkdb_buffer buf;
  ASSERT_EQ(otkdb_read("0000AB010800201100D1", buf), 1);
  EXPECT_EQ(property(buf, "Physical_Address"), "8:0:20:11:0:99");
  EXPECT_EQ(positionOf("0000AB010800201100D1", kSubnetA).x, 300);
}

}  // namespace
