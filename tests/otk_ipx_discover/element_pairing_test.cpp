// The tuple step on real node lists and the pairing of old and new nodes.
#include "element_pairing.h"

#include <gtest/gtest.h>

#include "boxnode.h"
#include "database_fixture.h"
#include "membernodes.h"

namespace {

// Builds a node list from (class, identifier, attributes) rows.
struct NodeRow {
  const char *className, *oid;
  std::vector<std::pair<const char *, const char *>> attributes;
};

template <typename Kind>
void add(NodeList &list, const NodeRow &row) {
  auto made = std::make_unique<Kind>(row.className, row.oid);
  for (const auto &[name, value] : row.attributes) made->setAttr(name, value);
  list.push_back(std::move(made));
}

// A world, two IPX networks and one IP network, a segment on IPX network
// N1 and on the IP network, and a machine with one LAN port on it carrying
// an IPX and a TCP/IP access point, a second IPX access point, a WAN port
// and a file server.
NodeList sample_list() {
  NodeList list;
  add<worldnode>(list, {"nvl_world", "W1", {{"name", "anything"}}});
  add<networknode>(list, {"nvl_network", "N1", {{"nNumber", "0000AB01"}, {"nNumberProtocol", "IPX"}, {"nvl_contain", "W1"}}});
  add<networknode>(list, {"nvl_network", "N2", {{"nNumber", "0000AB02"}, {"nNumberProtocol", "IPX"}, {"nvl_contain", "W1"}}});
  add<networknode>(list, {"nvl_network", "I1", {{"nNumber", "10.22.1.0"}, {"nNumberProtocol", "TCP/IP"}, {"nvl_contain", "W1"}}});
  add<segmentnode>(list, {"nvl_segment", "S1", {{"nvl_contain", "N1"}, {"nvl_contain", "I1"}, {"nvl_contain", "N1"}}});
  add<boxnode>(list, {"nvl_box", "B1", {}});
  add<lanportnode>(list, {"nvl_lanport", "P1", {{"physicalAddr", "0800201100F1"}, {"nvl_connect", "S1"}}});
  add<lanportnode>(list, {"nvl_wanport", "P2", {{"physicalAddr", "0800201100F2"}, {"nvl_connect", "S1"}}});
  add<lsapnode>(list, {"nvl_lsap", "A1", {{"frameType", "ETHERNET_802.2"}, {"nvl_bind", "P1"}}});
  add<lsapnode>(list, {"nvl_lsap", "A2", {{"frameType", "PPP"}, {"nvl_bind", "P2"}}});
  add<nsapnode>(list, {"nvl_nsap", "X1", {{"networkAddr", "0000AB010800201100F1"}, {"networkProtocol", "IPX"}, {"nvl_bind", "A1"}, {"nvl_contain", "B1"}}});
  add<nsapnode>(list, {"nvl_nsap", "X2", {{"networkAddr", "10.22.1.10"}, {"networkProtocol", "TCP/IP"}, {"nvl_bind", "A1"}, {"nvl_contain", "B1"}}});
  add<nsapnode>(list, {"nvl_nsap", "X3", {{"networkAddr", "0000AB010800201100F9"}, {"networkProtocol", "IPX"}, {"nvl_bind", "A1"}, {"nvl_contain", "B1"}}});
  add<nsapnode>(list, {"nvl_nsap", "X4", {{"networkAddr", "0000AB020800201100F2"}, {"networkProtocol", "IPX"}, {"nvl_bind", "A2"}, {"nvl_contain", "B1"}}});
  add<nwfilesvrnode>(list, {"nvl_nwfilesvr", "F1", {{"internalNetAddr", "0000FE01"}, {"sftLevel", "3"}, {"nvl_contain", "B1"}}});
  add<nwfunctionnode>(list, {"nvl_nma", "F2", {{"nvl_contain", "B1"}}});
  return list;
}

template <typename Kind>
Kind &find(NodeList &list, const char *oid) {
  for (const auto &each : list)
    if (each->oid == oid) return dynamic_cast<Kind &>(*each);
  ADD_FAILURE() << "no node " << oid;
  static Kind none("", "");
  return none;
}

TEST(ElementTuplesTest, MachineLearnsItsFunctionsInterfacesAndNetworks) {
  NodeList list = sample_list();
  makeBoxTuples(list);
  makeNetworkTuples(list);
  boxnode &box = find<boxnode>(list, "B1");
  EXPECT_EQ(box.internalNetAddr, "0000FE01");
  EXPECT_EQ(box.sftLevel, "3");
  std::string marker;
  EXPECT_EQ(box.getFunctionName("nvl_nma", marker), 1);
  // IPX and TCP/IP on one port share an interface; a second IPX access point
  // on the port takes one of its own; the WAN port adds none.
  ASSERT_EQ(box.interfaces.size(), 2u);
  const netAddresses &first = box.interfaces.front();
  EXPECT_EQ(first.ipxAddr, "0000AB010800201100F1");
  EXPECT_EQ(first.ipAddr, "10.22.1.10");
  EXPECT_EQ(first.frameTypeIPX, "ETHERNET_802.2");
  EXPECT_EQ(first.frameTypeIP, "ETHERNET_802.2");
  EXPECT_EQ(box.interfaces.back().ipxAddr, "0000AB010800201100F9");
  EXPECT_EQ(box.interfaces.back().physicalAddr, "0800201100F1");
  // The IPX network once, however often it is reached; the IP network apart.
  ASSERT_EQ(box.ipxNetworks.size(), 1u);
  EXPECT_EQ(box.ipxNetworks.front().nNumber, "0000AB01");
  EXPECT_EQ(box.ipxNetworks.front().nvl_contain, "IPX");
  ASSERT_EQ(box.ipNetworks.size(), 1u);
  EXPECT_EQ(box.ipNetworks.front().nNumber, "10.22.1.0");
  // Networks now name their world.
  EXPECT_EQ(find<networknode>(list, "N2").nvl_contain, "IPX");
}

class ElementPairingTest : public DatabaseFixture {};

TEST_F(ElementPairingTest, FamiliesPairOldWithNew) {
  NodeList fresh = sample_list(), stale = sample_list();
  // N2 changed, a network only the old list has, one only the new list has.
  find<networknode>(stale, "N2").nNumberProtocol = "IPX";
  find<networknode>(fresh, "N2").nvl_contain = "W9";
  add<networknode>(stale, {"nvl_network", "GONE", {{"nNumber", "0000DEAD"}, {"nNumberProtocol", "IPX"}}});
  add<networknode>(fresh, {"nvl_network", "NEW", {{"nNumber", "0000BEEF"}, {"nNumberProtocol", "IPX"}}});
  DoubleNodeList pairs;
  makeDoubleNodesFromNetwork(pairs, fresh, stale, "nvl_network", nxis2otkview_IPX_subnetTable, kSubnetViewTableRows);
  std::vector<std::string> seen;
  for (const auto &pair : pairs)
    seen.push_back((pair->oldNode ? pair->oldNode->oid : "-") + ">" + (pair->newNode ? pair->newNode->oid : "-"));
  // The IP network takes no part; unchanged networks pair without old node.
  EXPECT_EQ(seen, (std::vector<std::string>{"->N1", "N2>N2", "->NEW", "GONE>-"}));
  DoubleNodeList worlds;
  makeDoubleNodesFromWorld(worlds, fresh, stale, "nvl_world", nxis2otkview_IPX_networkTable, kNetworkViewTableRows);
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_EQ(worlds.front()->oldNode, nullptr);
  DoubleNodeList none;
  NodeList empty_new, empty_old;
  makeDoubleNodesFromBox(none, empty_new, empty_old, "nvl_box", otkCommonComponentPropertiesTable, kComponentTableRows);
  EXPECT_TRUE(none.empty());
}

TEST_F(ElementPairingTest, PairsReadTheStoredCopiesTheirNodesName) {
  store("0000AB01-ipx-network", "view.IPX_subnet", {{"Description", "first floor"}});
  NodeList fresh = sample_list(), stale;
  DoubleNodeList pairs;
  makeDoubleNodesFromNetwork(pairs, fresh, stale, "nvl_network", nxis2otkview_IPX_subnetTable, kSubnetViewTableRows);
  ASSERT_EQ(pairs.size(), 2u);
  ASSERT_EQ(pairs.front()->dbSide.dbBufs.size(), 1u);
  EXPECT_EQ(pairs.front()->dbSide.dbBufs.front()->getName(), "0000AB01-ipx-network");
  EXPECT_TRUE(pairs.back()->dbSide.dbBufs.empty());
}

}  // namespace
