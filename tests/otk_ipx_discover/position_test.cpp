/*
 * Checks the arithmetic that places icons and the rules that tell element kinds apart by name.
 * Position walks along a bus line and ExtCoordinates fills a grid; both keep their state between
 * calls and leave each result in public fields, so a test advances the object and then reads it.
 * Both can also be put into a later state, from saved toggles or from counts, and must then go on
 * as if they had made every step themselves.
 */
#include "position.h"

#include <gtest/gtest.h>

#include "element_names.h"
#include "ext_coordinates.h"

namespace {

struct Spot {
  int x, y;
};

TEST(PositionTest, NewGeneratorAlternatesBelowAndAboveAndLengthensTheBus) {
  // x grows by 22 and 66 in turn, and y repeats 300, 130, 400, 30, which is 50 below, 120 above,
  // 150 below and 220 above the bus at y 250.
  const Spot expected[] = {{110, 300}, {132, 130}, {198, 400}, {220, 30},  {286, 300}, {308, 130},
                           {374, 400}, {396, 30},  {462, 300}, {484, 130}, {550, 400}, {572, 30}};
  // Step 10 puts an icon at x 550, which is the bus's end, so the end moves on by 450 to 1000.
  const int bus_end_after[] = {550, 550, 550, 550, 550, 550, 550, 550, 550, 550, 1000, 1000};
  Position generator;
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    // Cleared before each step so that display_ethernet tells about this step alone.
    generator.reset_display_ethernet();
    generator.next_position();
    EXPECT_EQ(generator.x, expected[step].x);
    EXPECT_EQ(generator.y, expected[step].y);
    EXPECT_EQ(generator.z, -1);
    EXPECT_EQ(generator.xEnd, bus_end_after[step]);
    // Only the step that reached the bus's end asks for the line again.
    EXPECT_EQ(generator.display_ethernet, step == 10 ? 1 : 0);
  }
  EXPECT_EQ(generator.count, 12);
  EXPECT_EQ(generator.x0, 100);
  EXPECT_EQ(generator.y0, 250);
  EXPECT_EQ(generator.yEnd, 250);
}

TEST(PositionTest, AdvancingTogglesMatchesWhatStepsDo) {
  Position stepped, counted;
  for (int step = 0; step < 7; ++step) {
    stepped.next_position();
    counted.advance_toggles();
    // advance_toggles leaves the count to its caller, and init_position further down needs both to
    // agree.
    ++counted.count;
    EXPECT_EQ(counted.aboveToggle, stepped.aboveToggle);
    EXPECT_EQ(counted.belowToggle, stepped.belowToggle);
    EXPECT_EQ(counted.stepToggle, stepped.stepToggle);
  }
  // Continuing from a rebuilt state gives what the stepped generator gives.
  counted.init_position(stepped.x, stepped.y, stepped.z, counted.aboveToggle, counted.belowToggle,
                        counted.stepToggle, counted.count);
  stepped.next_position();
  counted.next_position();
  EXPECT_EQ(counted.x, stepped.x);
  EXPECT_EQ(counted.y, stepped.y);
}

TEST(ExtCoordinatesTest, SubnetsAndRoutersFillRowsOfSix) {
  ExtCoordinates grid;
  // Columns are 180 apart starting at x 60, so the sixth is at 60 + 5 * 180 = 960. The seventh
  // subnet returns to x 60, 180 lower. Routers use the same columns, 90 below their subnet row.
  const Spot subnets[] = {{60, 40}, {240, 40}, {420, 40}, {600, 40}, {780, 40}, {960, 40}, {60, 220}};
  for (const Spot &spot : subnets) {
    grid.next_subnet_coordinate();
    EXPECT_EQ(grid.x, spot.x);
    EXPECT_EQ(grid.y, spot.y);
  }
  const Spot routers[] = {{60, 130}, {240, 130}, {420, 130}, {600, 130}, {780, 130}, {960, 130}, {60, 310}};
  for (const Spot &spot : routers) {
    grid.next_router_coordinate();
    EXPECT_EQ(grid.rx, spot.x);
    EXPECT_EQ(grid.ry, spot.y);
  }
}

TEST(ExtCoordinatesTest, HandedOutCountsContinueWhereTheGridsWouldStand) {
  struct Case {
    int subnets, routers;
    Spot next_subnet, next_router;
  };
  // With 8 subnets handed out the next has index 8: row 1, column 2, hence x 60 + 2 * 180 = 420
  // and y 40 + 180 = 220. The two counts are independent of each other.
  const Case cases[] = {
      {0, 0, {60, 40}, {60, 130}},
      {8, 1, {420, 220}, {240, 130}},
      {6, 6, {60, 220}, {60, 310}},
      {1, 0, {240, 40}, {60, 130}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.subnets * 100 + c.routers);
    ExtCoordinates grid;
    grid.set_handed_out(c.subnets, c.routers);
    grid.next_subnet_coordinate();
    grid.next_router_coordinate();
    EXPECT_EQ(grid.x, c.next_subnet.x);
    EXPECT_EQ(grid.y, c.next_subnet.y);
    EXPECT_EQ(grid.rx, c.next_router.x);
    EXPECT_EQ(grid.ry, c.next_router.y);
  }
}

TEST(ElementNamesTest, KindsAreKnownByTheirNames) {
  struct Case {
    const char *name;
    bool net, subnet, bus;
  };
  // A subnet view's name also passes as a bus name, so IsABusName alone cannot separate the two.
  // The ending needs its leading dash: plain "ipx-network" is none of the kinds.
  const Case cases[] = {
      {"IPX-Internetwork", true, false, false},
      {"0000A1B2-ipx-network", false, true, true},
      {"0000A1B2-ipx-n", false, false, true},
      {"FS1", false, false, false},
      {"ipx-network", false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsANet(c.name), c.net);
    EXPECT_EQ(IsASubNet(c.name), c.subnet);
    EXPECT_EQ(IsABusName(c.name), c.bus);
  }
  EXPECT_TRUE(IsAComponent("component.IPX_Router"));
  EXPECT_TRUE(IsAComponent("component"));
  EXPECT_FALSE(IsAComponent("view.IPX_subnet"));
  EXPECT_FALSE(IsAComponent(nullptr));
}

TEST(ElementNamesTest, BusNameOfASubnetView) {
  EXPECT_STREQ(GetBusNameFromSubNetName("0000A1B2-ipx-network"), "0000A1B2-ipx-n");
  // The name is cut at the first "-ipx-network", not the last, before "-ipx-n" is appended.
  EXPECT_STREQ(GetBusNameFromSubNetName("AB-ipx-network-ipx-network"), "AB-ipx-n");
  EXPECT_STREQ(GetBusNameFromSubNetName("plain"), "plain-ipx-n");
  // 127 characters before the ending is the longest that still gives a name; 128 gives an empty
  // string, not a shortened name.
  std::string longest(127, 'A');
  EXPECT_EQ(std::string(GetBusNameFromSubNetName((longest + "-ipx-network").c_str())), longest + "-ipx-n");
  std::string too_long(128, 'A');
  EXPECT_STREQ(GetBusNameFromSubNetName((too_long + "-ipx-network").c_str()), "");
}

}  // namespace
