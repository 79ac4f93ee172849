/*
 * Checks the places that IpxGetXY hands out for IPX elements in the subnet and internetwork views,
 * and the one step that UndoLatestFetch takes back. Elements that must exist beforehand go in
 * through store, place then asks for a position, and positionOf shows what the call did to the
 * stored bus. Calls within a test depend on each other: a new component or icon moves a generator
 * on, so the number and order of earlier calls decide the expected coordinates. The last test
 * reaches the same generators through db->add.
 */
#include "ipx_placement.h"

#include <gtest/gtest.h>

#include "database_fixture.h"

namespace {

constexpr const char *kSubnet = "0000A1B2-ipx-network";
// The first 14 characters of kSubnet. Placing a component in the subnet view redraws the bus
// stored under this shortened name.
constexpr const char *kBus = "0000A1B2-ipx-n";
constexpr const char *kNet = "IPX-Internetwork";

struct Placed {
  int x, y, z, x1, y1;
};

// Asks for a new element's place, starting from the values the caller had.
Placed place(const char *view, const char *name, const char *type, Placed start = {0, 0, 0, 0, 0}) {
  Placed at = start;
  // The call answers 1 even when it assigns no new place, so the result alone proves nothing and
  // the tests have to compare the coordinates.
  EXPECT_EQ(IpxGetXY(view, name, type, &at.x, &at.y, &at.z, &at.x1, &at.y1), 1);
  return at;
}

class IpxPlacementTest : public DatabaseFixture {};

TEST_F(IpxPlacementTest, FirstComponentOfANewSubnetRedrawsTheBus) {
  // The bus starts with an all-zero line and z -1. Placing the first component must rewrite the
  // stored bus, including its z, which becomes 0.
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 0, 0, -1, 0, 0}});
  Placed at = place(kSubnet, "pc1", "component.IPX_PC");
  EXPECT_EQ(at.x, 110);
  EXPECT_EQ(at.y, 300);
  EXPECT_EQ(at.z, -1);
  StoredView bus = positionOf(kBus, kSubnet);
  EXPECT_EQ(bus.x, 100);
  EXPECT_EQ(bus.y, 250);
  EXPECT_EQ(bus.z, 0);
  EXPECT_EQ(bus.x1, 550);
  EXPECT_EQ(bus.y1, 250);
}

TEST_F(IpxPlacementTest, EleventhComponentLengthensTheBus) {
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 100, 250, 0, 550, 250}});
  Placed at{};
  // Only the eleventh place matters. Ten steps lead from x 110 to x 550, which is the end of the
  // bus, so the bus has to grow by 450 to 1000.
  for (int i = 0; i < 11; ++i) at = place(kSubnet, ("pc" + std::to_string(i)).c_str(), "component.IPX_PC");
  EXPECT_EQ(at.x, 550);
  EXPECT_EQ(at.y, 400);
  EXPECT_EQ(positionOf(kBus, kSubnet).x1, 1000);
}

TEST_F(IpxPlacementTest, TheBusItselfSitsOnTheLine) {
  // The z of 5 shows that the caller's value is overwritten with -1.
  Placed at = place(kSubnet, kBus, "bus.IPX_ethernet", {0, 0, 5, 0, 0});
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 250);
  EXPECT_EQ(at.z, -1);
  EXPECT_EQ(at.x1, 550);
  EXPECT_EQ(at.y1, 250);
  // The bus moved no generator: the first component still gets the first place.
  EXPECT_EQ(place(kSubnet, "pc1", "component.IPX_PC").x, 110);
}

TEST_F(IpxPlacementTest, ViewsAndElementsThatGetNoNewPlace) {
  struct Case {
    const char *view, *name, *type;
    Placed expected;
  };
  // The sevens are markers: a 7 that survives means the call left that value alone. Only the
  // internetwork icon in Home is changed, and only in x, y and z, which become -1.
  const Case cases[] = {
      {"Home", kNet, "view.IPX_network", {-1, -1, -1, 7, 7}},
      {"Home", "pc", "component.IPX_PC", {7, 7, 7, 7, 7}},
      {kNet, kBus, "bus.IPX_ethernet", {7, 7, 7, 7, 7}},
      {"Some view", "pc", "component.IPX_PC", {7, 7, 7, 7, 7}},
      {kSubnet, "other-view", "view.other", {7, 7, 7, 7, 7}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.view) + " / " + c.name);
    Placed at = place(c.view, c.name, c.type, {7, 7, 7, 7, 7});
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
    EXPECT_EQ(at.z, c.expected.z);
    EXPECT_EQ(at.x1, c.expected.x1);
  }
}

TEST_F(IpxPlacementTest, StoredElementKeepsItsStoredPositionEvenAtTheOrigin) {
  // Zero coordinates count as a stored position, not as a missing one, so the nines must give way
  // to 0. The element also has a different position in the second view, and each view must answer
  // with its own.
  store("pc-stored", "component.IPX_PC", {}, {{kSubnet, 0, 0, -1, 0, 0}, {kNet, 333, 444, 0, 0, 0}});
  Placed at = place(kSubnet, "pc-stored", "component.IPX_PC", {9, 9, 9, 9, 9});
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  at = place(kNet, "pc-stored", "component.IPX_PC");
  EXPECT_EQ(at.x, 333);
  EXPECT_EQ(at.y, 444);
}

TEST_F(IpxPlacementTest, InternetworkGridsForSubnetsAndRouters) {
  Placed at{};
  // The seventh subnet icon is back at x 60, one row down at y 220. Routers are counted apart: the
  // first one still gets the first column, at y 130.
  for (int i = 0; i < 7; ++i) at = place(kNet, ("N" + std::to_string(i) + "-ipx-network").c_str(), "view.IPX_subnet");
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 220);
  at = place(kNet, "router", "component.IPX_Router");
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 130);
}

TEST_F(IpxPlacementTest, InternetworkViewIsRebuiltFromItsStoredIcons) {
  store(kNet, "view.IPX_network", {}, {{"Home", 60, 40, 0, 0, 0}});
  // Every icon is stored at 1,1, so the next place can only come from counting. Eight subnets make
  // the new one the ninth, in the third column: 60 + 2 * 180 = 420. One stored router makes the
  // next the second: 60 + 180 = 240. The PC must not count as either.
  for (int i = 0; i < 8; ++i)
    store("S" + std::to_string(i) + "-ipx-network", "view.IPX_subnet", {}, {{kNet, 1, 1, 0, 0, 0}});
  store("router", "component.Netware_Router", {}, {{kNet, 1, 1, 0, 0, 0}});
  store("pc", "component.IPX_PC", {}, {{kNet, 1, 1, 0, 0, 0}});
  Placed subnet = place(kNet, "S9-ipx-network", "view.IPX_subnet");
  EXPECT_EQ(subnet.x, 420);
  EXPECT_EQ(subnet.y, 220);
  Placed router = place(kNet, "router2", "component.IPX_Router");
  EXPECT_EQ(router.x, 240);
  EXPECT_EQ(router.y, 130);
}

TEST_F(IpxPlacementTest, SubnetViewIsRebuiltFromItsWidestComponent) {
  store(kSubnet, "view.IPX_subnet", {}, {{kNet, 60, 40, 0, 0, 0}});
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 100, 250, 0, 1000, 250}});
  store("a", "component.IPX_PC", {}, {{kSubnet, 900, 400, -1, 0, 0}});
  store("b", "component.IPX_PC", {}, {{kSubnet, 300, 30, -1, 0, 0}});
  store("c", "component.IPX_PC", {}, {{kSubnet, 900, 130, -1, 0, 0}});
  // A view is not a component. If it counted, its x of 2000 would be the widest, and the result
  // would not be 900 + 22 = 922.
  store("other-view", "view.IPX_subnet", {}, {{kSubnet, 2000, 0, 0, 0, 0}});
  // Three components: the next step is the fourth (odd count, far above
  // the line, short step) after the widest, first of the tie at x 900.
  Placed at = place(kSubnet, "d", "component.IPX_PC");
  EXPECT_EQ(at.x, 922);
  EXPECT_EQ(at.y, 30);
  // The rebuilt bus ended at 550: it is redrawn to end at 1000.
  StoredView bus = positionOf(kBus, kSubnet);
  EXPECT_EQ(bus.x1, 1000);
}

TEST_F(IpxPlacementTest, EmptySubnetViewStaysNew) {
  store(kSubnet, "view.IPX_subnet", {}, {{kNet, 60, 40, 0, 0, 0}});
  // A component at x 0 does not make the view a used one, so the next component gets the first
  // place rather than a step on from 0.
  store("left", "component.IPX_PC", {}, {{kSubnet, 0, 500, -1, 0, 0}});
  EXPECT_EQ(place(kSubnet, "next", "component.IPX_PC").x, 110);
}

TEST_F(IpxPlacementTest, StepBackGivesTheSamePlaceAgain) {
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 100, 250, 0, 550, 250}});
  place(kSubnet, "pc1", "component.IPX_PC");
  Placed refused = place(kSubnet, "pc2", "component.IPX_PC");
  UndoLatestFetch();
  Placed again = place(kSubnet, "pc3", "component.IPX_PC");
  EXPECT_EQ(again.x, refused.x);
  EXPECT_EQ(again.y, refused.y);
  // Only one step can be taken back.
  UndoLatestFetch();
  // This second call must do nothing. If it went back another step, pc4 would get pc1's place at x
  // 110.
  UndoLatestFetch();
  EXPECT_EQ(place(kSubnet, "pc4", "component.IPX_PC").x, again.x);
  Placed net1 = place(kNet, "A-ipx-network", "view.IPX_subnet");
  UndoLatestFetch();
  EXPECT_EQ(place(kNet, "B-ipx-network", "view.IPX_subnet").x, net1.x);
}

TEST_F(IpxPlacementTest, StepBackRedrawsABusThatThePlacementLengthened) {
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 100, 250, 0, 550, 250}});
  // Ten components still fit on the bus that ends at 550. The eleventh, below, is the one that
  // lengthens it.
  for (int i = 0; i < 10; ++i) place(kSubnet, ("pc" + std::to_string(i)).c_str(), "component.IPX_PC");
  place(kSubnet, "pc10", "component.IPX_PC");
  ASSERT_EQ(positionOf(kBus, kSubnet).x1, 1000);
  UndoLatestFetch();
  EXPECT_EQ(positionOf(kBus, kSubnet).x1, 550);
}

TEST_F(IpxPlacementTest, AddOfARefusedElementTakesItsPlacementBack) {
  store(kBus, "bus.IPX_ethernet", {}, {{kSubnet, 100, 250, 0, 550, 250}});
  otkdb_buffer first;
  start(first, "pc1", "component.IPX_PC");
  ASSERT_EQ(otkdb_add_to_view(first, kSubnet, 0, 0, -1, 0, 0), 1);
  ASSERT_EQ(db->add(first), 1);
  // An element that cannot be stored under its name is placed, then
  // refused: its name is taken.
  otkdb_buffer twin;
  // The buffer is started under a free name and renamed afterwards, so the clash with pc1 shows up
  // only in add.
  ASSERT_EQ(otkdb_init_buffer("new element", "component.IPX_PC", twin), 1);
  ASSERT_EQ(otkdb_set_property(twin, "Name", "pc1"), 1);
  ASSERT_EQ(otkdb_add_to_view(twin, kSubnet, 0, 0, -1, 0, 0), 1);
  EXPECT_EQ(db->add(twin), 0);
  otkdb_buffer next;
  start(next, "pc2", "component.IPX_PC");
  ASSERT_EQ(otkdb_add_to_view(next, kSubnet, 0, 0, -1, 0, 0), 1);
  ASSERT_EQ(db->add(next), 1);
  StoredView at = positionOf("pc2", kSubnet);
  // The second place, 110 + 22. It is free again only because the refused add took its own step
  // back.
  EXPECT_EQ(at.x, 132);
  EXPECT_EQ(at.y, 130);
}

}  // namespace
