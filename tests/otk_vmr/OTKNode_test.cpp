// Element node rules that need no database: group trailers, the positioned
// test, address runs and bus label anchors.
#include <gtest/gtest.h>

#include <string>

#include "OTKDigraph.h"
#include "OTKNode.h"
#include "vmr_results.h"

namespace {

// One text with the outcome of both operations on it, reading the number and stripping the
// trailer, since the two can disagree about what counts as a trailer.
struct GroupCase {
  std::string text;
  int group;        // the number it reads as
  std::string stripped;
};

class GroupTrailer : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupTrailer, ReadsAndStrips) {
  EXPECT_EQ(group_number_of(GetParam().text), GetParam().group);
  // stripGroupId changes its argument in place, so it gets a copy of the constant parameter.
  std::string text = GetParam().text;
  OTKNode::stripGroupId(text);
  EXPECT_EQ(text, GetParam().stripped);
}

// A trailer of four digits counts, while "x--12345--" with five gives 0 and stays whole. In
// "a--x1--" the number is 0, yet the trailer is still cut off. With "a--1--2--" the last trailer
// alone is read and removed, which leaves "a--1". Four dashes with nothing between them are
// ordinary text.
INSTANTIATE_TEST_SUITE_P(Texts, GroupTrailer,
                         ::testing::Values(GroupCase{"Router A--12--", 12, "Router A"},
                                           GroupCase{"Router A", 0, "Router A"},
                                           GroupCase{"x--12345--", 0, "x--12345--"},
                                           GroupCase{"x--1234--", 1234, "x"},
                                           GroupCase{"--3--", 3, ""},
                                           GroupCase{"a--x1--", 0, "a"},
                                           GroupCase{"a--1--2--", 2, "a--1"},
                                           GroupCase{"", 0, ""}, GroupCase{"----", 0, "----"}));

// The property's text before the call, the node's group number, and the text expected afterwards.
struct WriteCase {
  std::string stored;
  int group;
  std::string written;
};

class GroupWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(GroupWrite, AppendsTheTrailerToTheCutText) {
  // The style matters: under a hierarchical layout the property would be left as it stands, as the
  // test further down shows.
  OTKDigraph graph(KW_STYLE_CIRCULAR);
  auto *node = OTKNodeCastDown(graph.addNode());
  node->pOTKDigraph(&graph);
  node->pCNode()->groupID(GetParam().group);
  otkdb_buffer buf;
  ASSERT_TRUE(otkdb_init_buffer("node", "component.x", buf));
  // The property has to be in the buffer beforehand, because writeOTKGroupID changes an existing
  // one and does not add it.
  ASSERT_TRUE(otkdb_set_property(buf, "_groupId_Layout", GetParam().stored.c_str()));
  node->writeOTKGroupID(nullptr, buf);
  EXPECT_STREQ(otkdb_get_property(buf, "_groupId_Layout", nullptr).value.text, GetParam().written.c_str());
}

// These lengths lie above, at and below the 72 characters that are kept in front of a new trailer.
const std::string k80(80, 'a');
const std::string k72(72, 'b');
const std::string k60(60, 'c');

// An old trailer is removed before the new one is added, so "Router A--12--" with group 7 becomes
// "Router A--7--", and group 0 just removes it. Eighty characters with group 5 are cut to 72 and
// then get "--5--", 77 in total. Five digits are no trailer, so "x--12345--" is kept and the new
// one follows it directly.
INSTANTIATE_TEST_SUITE_P(Values, GroupWrite,
                         ::testing::Values(WriteCase{"Router A--12--", 7, "Router A--7--"},
                                           WriteCase{"Router A--12--", 0, "Router A"},
                                           WriteCase{k80, 5, k80.substr(0, 72) + "--5--"},
                                           WriteCase{k72, 5, k72 + "--5--"},
                                           WriteCase{k60, 0, k60},
                                           WriteCase{"x--12345--", 3, "x--12345----3--"}));

TEST(GroupWrite, NothingWithoutThePropertyOrOutsideCircularLayouts) {
  for (int style : {KW_STYLE_CIRCULAR, KW_STYLE_HIERARCHICAL}) {
    OTKDigraph graph(style);
    auto *node = OTKNodeCastDown(graph.addNode());
    node->pOTKDigraph(&graph);
    node->pCNode()->groupID(4);
    otkdb_buffer buf;
    ASSERT_TRUE(otkdb_init_buffer("node", "component.x", buf));
    // Just the hierarchical round gets the property. That way each round has a single reason for
    // nothing being written: no property in the first, the wrong style in the second.
    if (style == KW_STYLE_HIERARCHICAL) otkdb_set_property(buf, "_groupId_Layout", "kept");
    node->writeOTKGroupID(nullptr, buf);
    const char *value = otkdb_get_property(buf, "_groupId_Layout", nullptr).value.text;
    // A missing property has a null text; "(none)" stands in for it, so that it cannot be confused
    // with a property that exists but is empty.
    EXPECT_STREQ(value ? value : "(none)", style == KW_STYLE_CIRCULAR ? "(none)" : "kept");
  }
}

struct PositionCase {
  int x, y, z;
  int positioned;
};

class Positioned : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Positioned, FollowsTheConsoleRange) {
  OTKNode node;
  node.xOTK(GetParam().x);
  node.yOTK(GetParam().y);
  node.zOTK(GetParam().z);
  EXPECT_EQ(node.isPositioned(), GetParam().positioned);
}

// The mark of an unplaced element is the whole triple 0, 0, -1: with z at 0, or with x at 1, the
// node counts as positioned. For x and y, 10000 is still inside the range and 10001 is outside,
// while a negative x such as -5 is accepted.
INSTANTIATE_TEST_SUITE_P(Positions, Positioned,
                         ::testing::Values(PositionCase{0, 0, -1, 0}, PositionCase{0, 0, 0, 1},
                                           PositionCase{-5, 20, 0, 1}, PositionCase{10001, 0, 0, 0},
                                           PositionCase{0, 10001, 0, 0}, PositionCase{10000, 10000, 0, 1},
                                           PositionCase{1, 0, -1, 1}));

struct AddressCase {
  const char *text;
  const char *run;
};

class AddressRun : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressRun, TakesTheFirstDottedNumber) { EXPECT_EQ(ip_address_run(GetParam().text), GetParam().run); }

// The run is made of digits and dots and may begin with a dot, as in ".5.6". Text before it is
// skipped, the first other character ends it, so "/24" is dropped, and a text without a run gives
// an empty string.
INSTANTIATE_TEST_SUITE_P(Texts, AddressRun,
                         ::testing::Values(AddressCase{"10.1.2.3", "10.1.2.3"},
                                           AddressCase{"Subnet 129.146.1.0", "129.146.1.0"},
                                           AddressCase{".5.6 x", ".5.6"}, AddressCase{"10.1.2.3/24", "10.1.2.3"},
                                           AddressCase{"no address", ""}, AddressCase{"", ""}));

// The ends are console coordinates, the expected anchor is in world coordinates, where y has the
// opposite sign.
struct AnchorCase {
  int x, y, x1, y1;
  long anchor_x, anchor_y;
};

class BusLabel : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(BusLabel, SitsAtTheLeftOrUpperEnd) {
  OTKNode bus;
  bus.xOTK(GetParam().x);
  bus.yOTK(GetParam().y);
  bus.x1OTK(GetParam().x1);
  bus.y1OTK(GetParam().y1);
  // The rectangle and the placement start with values the call must replace, so a call that did
  // nothing would fail.
  KWRect anchor(0, 0, 40, 40);
  int where = -1;
  bus.whereisBusLabel(&where, &anchor);
  EXPECT_EQ(where, kLabelBelow);
  EXPECT_EQ(std::vector<long>({anchor.x(), anchor.y(), anchor.width(), anchor.height()}),
            std::vector<long>({GetParam().anchor_x, GetParam().anchor_y, 2, 2}));
}

// The order in which the ends are stored does not matter. From (90, 5) to (10, 7) the left end is
// (10, 7), which gives the anchor (10, -7). When both x are equal, the end with the larger console
// y is taken: 300 gives -300 in either order.
INSTANTIATE_TEST_SUITE_P(Ends, BusLabel,
                         ::testing::Values(AnchorCase{10, 5, 90, 5, 10, -5}, AnchorCase{90, 5, 10, 7, 10, -7},
                                           AnchorCase{50, 10, 50, 300, 50, -300},
                                           AnchorCase{50, 300, 50, 10, 50, -300}));

TEST(Label, WithoutFontHasNoSizeAndOtherPlacementsAreRefused) {
  OTKNode node;
  node.pNameText()->pString("name");
  KWRect anchor(10, 20, 32, 32), label(1, 1, 1, 1);
  // Placement 1 is refused, and the label keeps its old position.
  EXPECT_EQ(node.initOTKDisplayLabel(nullptr, &anchor, &label, 1), kVmrBadArgument);
  EXPECT_EQ(label.x(), 1);
  EXPECT_EQ(node.initOTKDisplayLabel(nullptr, &anchor, &label, kLabelBelow), kVmrOk);
  // Without a font the label has no width or height but is still placed. A rectangle's x and y are
  // its centre, so the lower edge of the anchor is 20 - 32 / 2 = 4.
  EXPECT_EQ(std::vector<long>({label.x(), label.y(), label.width(), label.height()}),
            std::vector<long>({10, 4, 0, 0}));
}

}  // namespace
