// checkIfEdgesCross over the whole 32-bit coordinate range.
#include <gtest/gtest.h>

#include <climits>

#include "kw/kw.h"

namespace {

// One row of the table below: lineBetween turns a and b into edges of a scratch graph, and name
// becomes the end of the test's name. x and y are compared just where crosses is not zero, so rows
// without a crossing carry 0, 0.
struct CrossCase {
    const char* name;
    long a[4];  // first edge: x1 y1 x2 y2
    long b[4];
    int crosses;
    long x, y;
};

class EdgesCross : public ::testing::TestWithParam<CrossCase> {};

// Gives each line two nodes of its own, so the edges under test never share a node.
KWEdge* lineBetween(KWDigraph& graph, const long (&ends)[4]) {
    KWNode* first = graph.addNode();
    KWNode* second = graph.addNode();
    first->moveTo(ends[0], ends[1]);
    second->moveTo(ends[2], ends[3]);
    return graph.addEdge(first, second);
}

TEST_P(EdgesCross, ReportsTheExactCrossing) {
    const CrossCase& test = GetParam();
    KWDigraph scratch;
    scratch.layoutStyle(KW_STYLE_CIRCULAR);
    KWEdge* first = lineBetween(scratch, test.a);
    KWEdge* second = lineBetween(scratch, test.b);
    // No row expects these start values, so a crossing reported without its coordinates being
    // written fails.
    long x = 12345, y = 54321;
    EXPECT_EQ(scratch.pCGraph()->checkIfEdgesCross(first, second, x, y) != 0, test.crosses != 0);
    if (!test.crosses) return;
    EXPECT_EQ(x, test.x);
    EXPECT_EQ(y, test.y);
    // The order of the two edges does not matter.
    EXPECT_NE(scratch.pCGraph()->checkIfEdgesCross(second, first, x, y), 0);
    EXPECT_EQ(x, test.x);
    EXPECT_EQ(y, test.y);
}

// MAX32 - MIN32 is 4294967295, and the product of two such differences exceeds a signed 64-bit
// integer, so plain 64-bit cross products would overflow on the full-range rows.
constexpr long MIN32 = INT_MIN;
constexpr long MAX32 = INT_MAX;

// Coordinates are rounded down, not toward zero: the full diagonals meet at (-0.5, -0.5) and give
// (-1, -1). Touching at an end counts as a crossing, a collinear overlap does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, EdgesCross,
    ::testing::Values(
        // A bus from (0,-100) to (400,-100) and a test line straight down from an icon centre.
        CrossCase{"downToBus", {0, -100, 400, -100}, {216, 0, 216, MIN32}, 1, 216, -100},
        CrossCase{"acrossToBus", {300, 0, 300, -400}, {0, -116, MAX32, -116}, 1, 300, -116},
        CrossCase{"missesBusEnd", {0, -100, 400, -100}, {401, 0, 401, MIN32}, 0, 0, 0},
        CrossCase{"touchesBusEnd", {0, -100, 400, -100}, {400, 0, 400, MIN32}, 1, 400, -100},
        CrossCase{"parallel", {0, 0, 10, 10}, {0, 1, 10, 11}, 0, 0, 0},
        CrossCase{"collinearOverlap", {0, 0, 10, 0}, {5, 0, 20, 0}, 0, 0, 0},
        CrossCase{"diagonalsOfFullRange", {MIN32, MIN32, MAX32, MAX32}, {MIN32, MAX32, MAX32, MIN32}, 1, -1, -1},
        // 2^31-1 is odd: the exact crossing lies between integers and is rounded down.
        CrossCase{"fullRangeSlanted", {0, MIN32, 0, MAX32}, {MIN32, 0, MAX32, 1}, 1, 0, 0},
        CrossCase{"extremeCorner", {MAX32, MIN32, MAX32, 0}, {0, MIN32, MAX32, MIN32}, 1, MAX32, MIN32},
        CrossCase{"nearlyParallelFar", {MIN32, 0, MAX32, 1}, {MIN32, 1, MAX32, 0}, 1, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An edge without nodes has no line to cross; it and a null edge are both answered with 0.
TEST(EdgesCrossing, IsNoneForEdgesWithoutNodes) {
    KWDigraph graph;
    KWEdge loose;
    long x = 0, y = 0;
    EXPECT_EQ(graph.pCGraph()->checkIfEdgesCross(&loose, &loose, x, y), 0);
    EXPECT_EQ(graph.pCGraph()->checkIfEdgesCross(nullptr, &loose, x, y), 0);
}

}  // namespace
