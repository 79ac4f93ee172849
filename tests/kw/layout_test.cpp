// Hierarchical and symmetric layouts, and what every style shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "kw/kw.h"
#include "layout_checks.h"
#include "network_graph.h"

namespace {

struct StyleCase {
    const char* name;
    int style;
    std::size_t nodes;
};

class EveryStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(EveryStyle, GivesEveryNodeAPlaceWithoutOverlapInsideTheFrame) {
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {GetParam().nodes, 6});
    // A second, separate piece and a lone node: parts are laid out and placed apart.
    KWNode* lone = graph.addNode();
    lone->resizeWithoutOcclude(20, 60);
    lone->pNameText()->pString("lone");
    KWNode* a = graph.addNode();
    KWNode* b = graph.addNode();
    a->resizeWithoutOcclude(32, 32);
    b->resizeWithoutOcclude(32, 32);
    a->pNameText()->pString("a");
    b->pNameText()->pString("b");
    graph.addEdge(a, b);
    graph.layoutStyle(GetParam().style);
    // Sizes are read before layout() runs, because a layout may stretch nodes and the check needs
    // the sizes they had.
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    EXPECT_FALSE(graph.needsRecalculation());
    // Edge ends lie on the outlines of their nodes (occlusion is on by default).
    for (std::size_t index = 0; index < graph.numberOfEdges(); ++index) {
        const KWEdge& edge = *graph.edgeAt(index);
        // This is a copy, so widening it by 2 units leaves the node itself alone. The margin lets
        // a pad right on the outline count as contained, and the rectangle of zero size below
        // stands for the pad's point.
        KWRect around = *edge.pFirstNode()->pRect();
        around.width(around.width() + 2);
        around.height(around.height() + 2);
        EXPECT_TRUE(around.contains(KWRect(edge.pFirstPad()->x(), edge.pFirstPad()->y(), 0, 0)));
    }
}

// The last argument names each case after its name field. GoogleTest accepts only unique names of
// letters, digits and underscores there, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle,
                         ::testing::Values(StyleCase{"hierarchical", KW_STYLE_HIERARCHICAL, 60},
                                           StyleCase{"circular", KW_STYLE_CIRCULAR, 60},
                                           StyleCase{"symmetric", KW_STYLE_SYMMETRIC, 60},
                                           // Views large enough for folded levels, backbone
                                           // circles and the multilevel spring model.
                                           StyleCase{"hierarchicalLarge", KW_STYLE_HIERARCHICAL, 1000},
                                           StyleCase{"circularLarge", KW_STYLE_CIRCULAR, 1000},
                                           StyleCase{"symmetricLarge", KW_STYLE_SYMMETRIC, 800},
                                           StyleCase{"hierarchicalSingleNode", KW_STYLE_HIERARCHICAL, 1},
                                           StyleCase{"symmetricSingleNode", KW_STYLE_SYMMETRIC, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr long KW_CONSOLE_RANGE = 10000;

// Whether the straight line between the centres of from and to runs through the inside of
// other's rectangle (clipped against each of its four sides in turn).
bool lineCrosses(const KWNode& from, const KWNode& to, const KWNode& other) {
    // A point on the line is (x0 + t * dx, y0 + t * dy) with t from 0 to 1. Each side of the
    // rectangle narrows the range enter..leave in which the line is inside, and the line crosses
    // if some range is left after all four. From (0,0) to (100,0) past a rectangle with x 40..60
    // and y -10..10, the left side gives enter = 0.4, the right side gives leave = 0.6, and the
    // other two change nothing, so it crosses.
    double x0 = double(from.x()), y0 = double(from.y());
    double dx = double(to.x()) - x0, dy = double(to.y()) - y0;
    double enter = 0.0, leave = 1.0;
    // Keeps the part of the line where p * t < q.
    auto clip = [&](double p, double q) {
        // The line runs parallel to this side, so it is on the inner side for its whole length or
        // not at all. This also avoids dividing by zero. A line along the border itself has q = 0
        // and does not count as inside.
        if (p == 0.0) return q > 0.0;
        if (p < 0.0) enter = std::max(enter, q / p);
        else leave = std::min(leave, q / p);
        // The comparison is strict, so a line that only touches a corner, where enter equals
        // leave, is no crossing.
        return enter < leave;
    };
    // The && stops at the first side that leaves nothing. The y terms rely on top() being larger
    // than bottom(), as y grows upward in these layouts.
    return clip(-dx, x0 - double(other.left())) && clip(dx, double(other.right()) - x0) &&
           clip(-dy, y0 - double(other.bottom())) && clip(dy, double(other.top()) - y0);
}

// Spring models and circles of 1,000 elements stay inside the console's range; by levels every
// device hangs below its bus, on circles every device sits nearer its own bus than any other
// and the line to its bus (out to the outer of two rings too) passes no other icon.
TEST(LargeView, FitsTheConsoleAndKeepsDevicesByTheirBus) {
    for (int style : {KW_STYLE_HIERARCHICAL, KW_STYLE_SYMMETRIC, KW_STYLE_CIRCULAR}) {
        SCOPED_TRACE(style);
        KWDigraph graph;
        kwBuildNetworkGraph(graph, {1000});
        graph.layoutStyle(style);
        ASSERT_EQ(graph.layout(), KW_OK);
        // The layout by levels is not held to the console's range; only its vertical order is
        // checked below.
        if (style != KW_STYLE_HIERARCHICAL) {
            EXPECT_LE(graph.pBoundingRect()->width(), KW_CONSOLE_RANGE);
            EXPECT_LE(graph.pBoundingRect()->height(), KW_CONSOLE_RANGE);
        }
        std::vector<const KWNode*> buses;
        for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
            // Buses and devices are told apart by the "bus" and "host" prefixes of their names, so
            // the checks below depend on how the network builder names its nodes.
            if (std::string(graph.nodeAt(index)->pNameText()->pString()).starts_with("bus")) buses.push_back(graph.nodeAt(index));
        }
        auto distance = [](const KWNode* a, const KWNode* b) { return std::hypot(a->x() - b->x(), a->y() - b->y()); };
        // Counted afresh for each style. Only the circular style gets as far as adding to it, so
        // the final check holds trivially for the other two.
        int crossings = 0;
        for (std::size_t index = 0; index < graph.numberOfEdges(); ++index) {
            const KWNode* bus = graph.edgeAt(index)->pFirstNode();
            const KWNode* device = graph.edgeAt(index)->pSecondNode();
            // Edges are read as running from bus to device; an edge whose second node is not a
            // host, such as a link between other kinds of node, is passed over.
            if (!std::string(device->pNameText()->pString()).starts_with("host")) continue;
            if (style == KW_STYLE_HIERARCHICAL) {
                EXPECT_LT(device->y(), bus->y()) << device->pNameText()->pString();
            }
            if (style != KW_STYLE_CIRCULAR) continue;
            // The device's own bus is in this list too, which is why the comparison allows
            // equality.
            for (const KWNode* other : buses)
                EXPECT_LE(distance(device, bus), distance(device, other)) << device->pNameText()->pString();
            for (std::size_t other = 0; other < graph.numberOfNodes(); ++other) {
                const KWNode* icon = graph.nodeAt(other);
                // The line starts and ends at the centres of its own bus and device and so always
                // runs through both; they have to be left out.
                if (icon == bus || icon == device || !lineCrosses(*bus, *device, *icon)) continue;
                // Only the first five crossings are reported by name, to keep a bad layout of
                // 1,000 nodes readable. The total still shows in the check after the loop.
                if (++crossings <= 5)
                    ADD_FAILURE() << "the line to " << device->pNameText()->pString() << " crosses "
                                  << icon->pNameText()->pString();
            }
        }
        EXPECT_EQ(crossings, 0);
    }
}

TEST(Layout, OfAnEmptyGraphSucceedsAndOfAnUnknownStyleFails) {
    KWDigraph graph;
    EXPECT_EQ(graph.layout(), KW_OK);
    graph.addNode()->moveTo(5, 7);
    // No style has the number 7. The failed layout must leave the node at (5, 7), where it was put
    // before the call.
    graph.layoutStyle(7);
    EXPECT_EQ(graph.layout(), KW_FAILED);
    EXPECT_EQ(graph.nodeAt(0)->x(), 5);
    EXPECT_EQ(graph.nodeAt(0)->y(), 7);
}

// A directed chain with a branch: a -> b -> c, a -> d.
struct Chain {
    // The pointers refer to nodes of this graph, so they are valid only as long as the Chain
    // itself lives.
    KWDigraph graph;
    KWNode* a;
    KWNode* b;
    KWNode* c;
    KWNode* d;
    Chain() {
        a = add("a");
        b = add("b");
        c = add("c");
        d = add("d");
        // b -> c is added ahead of a -> b, so the order in which edges were added does not match
        // the order of the levels.
        graph.addEdge(b, c);
        graph.addEdge(a, b);
        graph.addEdge(a, d);
    }
    KWNode* add(const char* name) {
        KWNode* node = graph.addNode();
        node->resizeWithoutOcclude(30, 20);
        node->pNameText()->pString(name);
        return node;
    }
    // Settings made through this reference apply to the next graph.layout(), so tests change them
    // before that call.
    KWHTailor& tailor() { return *graph.pHGraph()->pHTailor(); }
};

TEST(Hierarchical, LevelsFollowEdgeDirectionTopToBottom) {
    Chain chain;
    ASSERT_EQ(chain.graph.layout(), KW_OK);
    // y grows upward, so a node on a higher level has the larger y. b and d are both one edge away
    // from a and share a level.
    EXPECT_GT(chain.a->y(), chain.b->y());
    EXPECT_GT(chain.b->y(), chain.c->y());
    EXPECT_GT(chain.a->y(), chain.d->y());
    EXPECT_EQ(chain.b->y(), chain.d->y());
}

TEST(Hierarchical, VerticalOrientationRunsLevelsLeftToRight) {
    Chain chain;
    chain.tailor().hlevelOrientation(1);
    ASSERT_EQ(chain.graph.layout(), KW_OK);
    EXPECT_LT(chain.a->x(), chain.b->x());
    EXPECT_LT(chain.b->x(), chain.c->x());
    // With levels running along x, nodes of one level share their x. b and d have equal sizes, so
    // their centres agree however the level is justified.
    EXPECT_EQ(chain.b->x(), chain.d->x());
}

TEST(Hierarchical, UndirectedGraphsAreOrientedFromTheirCentre) {
    // Edges point toward the hub; undirected, the hub at the centre still heads the levels.
    KWDigraph graph;
    KWNode* hub = graph.addNode();
    std::vector<KWNode*> leaves;
    for (int index = 0; index < 4; ++index) {
        leaves.push_back(graph.addNode());
        graph.addEdge(leaves.back(), hub);
    }
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) graph.nodeAt(index)->resizeWithoutOcclude(20, 20);
    graph.pHGraph()->pHTailor()->undirected(1);
    ASSERT_EQ(graph.layout(), KW_OK);
    // With directions ignored, the hub is the centre of the star and goes on top. Once they count
    // again, the four leaves are the sources of the edges and move above it.
    for (KWNode* leaf : leaves) EXPECT_LT(leaf->y(), hub->y());
    graph.pHGraph()->pHTailor()->undirected(0);
    ASSERT_EQ(graph.layout(), KW_OK);
    for (KWNode* leaf : leaves) EXPECT_GT(leaf->y(), hub->y());
}

TEST(Hierarchical, UndirectedChainHangsFromItsMiddle) {
    KWDigraph graph;
    std::vector<KWNode*> chain;
    for (int index = 0; index < 7; ++index) {
        chain.push_back(graph.addNode());
        chain.back()->resizeWithoutOcclude(20, 20);
        if (index > 0) graph.addEdge(chain[std::size_t(index - 1)], chain.back());
    }
    graph.pHGraph()->pHTailor()->undirected(1);
    ASSERT_EQ(graph.layout(), KW_OK);
    std::set<long> levels;
    for (KWNode* node : chain) levels.insert(node->y());
    // The seven nodes lie 3, 2, 1, 0, 1, 2 and 3 edges from the middle one, which makes four
    // distinct levels. The set is sorted, so its last element is the topmost y, where chain[3]
    // belongs.
    EXPECT_EQ(levels.size(), 4u);
    EXPECT_EQ(chain[3]->y(), *levels.rbegin());
    EXPECT_EQ(chain[0]->y(), chain[6]->y());
}

TEST(Hierarchical, SpacingsActAsNamed) {
    Chain near, far;
    near.tailor().hnodeSpacing(10);
    near.tailor().hlevelSpacing(10);
    far.tailor().hnodeSpacing(100);
    far.tailor().hlevelSpacing(200);
    ASSERT_EQ(near.graph.layout(), KW_OK);
    ASSERT_EQ(far.graph.layout(), KW_OK);
    // Positions are centres, so a gap of 100 between two nodes 30 wide means at least 130 from
    // centre to centre. With the spacing of 10, the same pair must stay below that.
    EXPECT_GE(std::labs(far.b->x() - far.d->x()), 100 + 30);
    EXPECT_LT(std::labs(near.b->x() - near.d->x()), 100 + 30);
    // The space between levels is measured from the lower edge of a to the upper edge of b, so
    // node heights do not enter into it.
    EXPECT_GE(far.a->bottom() - far.b->top(), 200);
    EXPECT_LT(near.a->bottom() - near.b->top(), 200);
}

// The same justification number means a different side in each orientation: 1 is top for rows and
// left for columns, 2 is bottom for rows and right for columns, and 0 centres in both.
struct JustificationCase {
    const char* name;
    int orientation;
    int justification;
    // Which edge of the level the two nodes of different sizes share.
    enum { Centre, Top, Bottom, Left, Right } shared;
};

class Justification : public ::testing::TestWithParam<JustificationCase> {};

TEST_P(Justification, LinesUpTheNodesOfALevel) {
    Chain chain;
    // d becomes 70 by 60 while b stays 30 by 20. With different sizes only one of top, centre and
    // bottom can agree: with equal tops, the centres lie 20 apart.
    chain.d->resizeWithoutOcclude(70, 60);
    chain.tailor().hlevelOrientation(GetParam().orientation);
    chain.tailor().hlevelJustification(GetParam().justification);
    ASSERT_EQ(chain.graph.layout(), KW_OK);
    switch (GetParam().shared) {
    case JustificationCase::Top:
        EXPECT_EQ(chain.b->top(), chain.d->top());
        break;
    case JustificationCase::Bottom:
        EXPECT_EQ(chain.b->bottom(), chain.d->bottom());
        break;
    case JustificationCase::Left:
        EXPECT_EQ(chain.b->left(), chain.d->left());
        break;
    case JustificationCase::Right:
        EXPECT_EQ(chain.b->right(), chain.d->right());
        break;
    case JustificationCase::Centre:
        // Nodes of a level share x when the levels run sideways and y when they run from top to
        // bottom.
        EXPECT_EQ(GetParam().orientation ? chain.b->x() : chain.b->y(), GetParam().orientation ? chain.d->x() : chain.d->y());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Justification,
                         ::testing::Values(JustificationCase{"centre", 0, 0, JustificationCase::Centre},
                                           JustificationCase{"top", 0, 1, JustificationCase::Top},
                                           JustificationCase{"bottom", 0, 2, JustificationCase::Bottom},
                                           JustificationCase{"verticalCentre", 1, 0, JustificationCase::Centre},
                                           JustificationCase{"verticalLeft", 1, 1, JustificationCase::Left},
                                           JustificationCase{"verticalRight", 1, 2, JustificationCase::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StretchCase {
    const char* name;
    int orientation;
    int invertible;
    bool wider;  // stretched sideways, else up and down
};

class Stretching : public ::testing::TestWithParam<StretchCase> {};

// A stretchable node normally grows in width. Only when levels run sideways and the node is
// invertible does it grow in height instead; the "columns" case, which is not invertible, still
// expects a wider node.
TEST_P(Stretching, FollowsTheLevelForInvertibleNodesOnly) {
    KWDigraph graph;
    KWNode* bus = graph.addNode();
    bus->resizeWithoutOcclude(40, 40);
    bus->pHNode()->stretchable(1);
    bus->pHNode()->invertible(GetParam().invertible);
    KWNode* parent = graph.addNode();
    parent->resizeWithoutOcclude(20, 20);
    graph.addEdge(parent, bus);
    for (int index = 0; index < 5; ++index) {
        KWNode* leaf = graph.addNode();
        leaf->resizeWithoutOcclude(20, 20);
        graph.addEdge(bus, leaf);
    }
    graph.pHGraph()->pHTailor()->hlevelOrientation(GetParam().orientation);
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    if (GetParam().wider) {
        EXPECT_GT(bus->width(), 40);
    } else {
        EXPECT_GT(bus->height(), 40);
        // A node that was turned must grow along the level only, so its width stays at the
        // original 40.
        EXPECT_EQ(bus->width(), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, Stretching,
                         ::testing::Values(StretchCase{"rowsInvertible", 0, 1, true}, StretchCase{"rows", 0, 0, true},
                                           StretchCase{"columnsInvertible", 1, 1, false},
                                           StretchCase{"columns", 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hierarchical, StretchableNodeSpansItsNeighboursWithoutOverlap) {
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {12, 10});
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    // This relies on the builder adding a bus as its second node. The assertion below stops the
    // test if that order changes, before the checks run on some other node.
    KWNode* bus = graph.nodeAt(1);
    ASSERT_TRUE(bus->pHNode()->stretchable());
    long lowest = 0, highest = 0;
    // The flag makes the first neighbour set both bounds. Starting from 0 alone would be wrong
    // when all neighbours lie on one side of x = 0.
    bool first = true;
    for (KWObject* object : *bus->pLeavingEdgeDList()) {
        long x = static_cast<KWEdge*>(object)->pSecondNode()->x();
        lowest = first ? x : std::min(lowest, x);
        highest = first ? x : std::max(highest, x);
        first = false;
    }
    EXPECT_LE(bus->left(), lowest);
    EXPECT_GE(bus->right(), highest);
    // Spanning the neighbours could also happen by chance with few of them close together; growing
    // past the starting width shows that the bus was really stretched.
    EXPECT_GT(bus->width(), KW_TEST_BUS_WIDTH);
}

TEST(Hierarchical, StaggeredEndNodesAlternateDepth) {
    KWDigraph graph;
    KWNode* root = graph.addNode();
    root->resizeWithoutOcclude(20, 20);
    for (int index = 0; index < 6; ++index) {
        KWNode* leaf = graph.addNode();
        leaf->resizeWithoutOcclude(20, 20);
        graph.addEdge(root, leaf);
    }
    KWHTailor& tailor = *graph.pHGraph()->pHTailor();
    tailor.staggerEndNodes(1);
    tailor.staggerEndNodesBy(40);
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    std::set<long> depths;
    // Index 0 is the root, which has a level of its own and would add a third depth.
    for (std::size_t index = 1; index < graph.numberOfNodes(); ++index) depths.insert(graph.nodeAt(index)->y());
    ASSERT_EQ(depths.size(), 2u);
    // The leaves all have the same height, so the stagger of 40 shows up exactly as the difference
    // between the two y values.
    EXPECT_EQ(*depths.rbegin() - *depths.begin(), 40);
}

TEST(Hierarchical, MinimumSlopeSpreadsTheLevels) {
    KWDigraph graph;
    KWNode* root = graph.addNode();
    root->resizeWithoutOcclude(20, 20);
    for (int index = 0; index < 8; ++index) {
        KWNode* leaf = graph.addNode();
        leaf->resizeWithoutOcclude(20, 20);
        graph.addEdge(root, leaf);
    }
    // At 100 percent an edge must drop at least as far as it runs sideways, that is, at 45 degrees
    // or steeper.
    graph.pHGraph()->pHTailor()->minimumSlopePercent(100);
    ASSERT_EQ(graph.layout(), KW_OK);
    for (std::size_t index = 1; index < graph.numberOfNodes(); ++index) {
        const KWNode& leaf = *graph.nodeAt(index);
        // The 1 allows for rounding to whole coordinates: a leaf 105 to the side of the root must
        // lie at least 104 below it.
        EXPECT_GE(root->y() - leaf.y() + 1, std::labs(root->x() - leaf.x())) << index;
    }
}

TEST(Hierarchical, AspectTargetWidensTheLayout) {
    Chain plain, wide;
    // Only the shape of the device rectangle is of interest here, ten times as wide as high; the
    // plain graph keeps its default.
    wide.graph.pAspectRatioTransform()->pDeviceRect()->width(1000);
    wide.graph.pAspectRatioTransform()->pDeviceRect()->height(100);
    ASSERT_EQ(plain.graph.layout(), KW_OK);
    ASSERT_EQ(wide.graph.layout(), KW_OK);
    // The cast comes before the division, since dividing two integers would cut the ratio down to
    // a whole number.
    double plainRatio = double(plain.graph.pBoundingRect()->width()) / plain.graph.pBoundingRect()->height();
    double wideRatio = double(wide.graph.pBoundingRect()->width()) / wide.graph.pBoundingRect()->height();
    EXPECT_GT(wideRatio, plainRatio * 1.5);
}

TEST(Hierarchical, SeparatePartsArePlacedByTheIntermediateGraphsSpacing) {
    KWDigraph graph;
    KWNode* left = graph.addNode();
    KWNode* right = graph.addNode();
    left->resizeWithoutOcclude(40, 40);
    right->resizeWithoutOcclude(40, 40);
    // The gap between unconnected parts comes from the intermediate graph's own tailor. The
    // graph's own node spacing, left alone here, applies within a part.
    graph.pDisconnectedIntermediateDigraph()->pHGraph()->pHTailor()->hnodeSpacing(96);
    // A wide target puts the two parts side by side.
    graph.pAspectRatioTransform()->pDeviceRect()->width(1000);
    graph.pAspectRatioTransform()->pDeviceRect()->height(100);
    ASSERT_EQ(graph.layout(), KW_OK);
    EXPECT_EQ(left->y(), right->y());
    // Both nodes are 40 wide, so a gap of 96 puts their centres at least 136 apart.
    EXPECT_GE(std::labs(left->x() - right->x()), 96 + 40);
}

TEST(Symmetric, SameSeedGivesTheSameLayout) {
    // Small views by stress majorization, large ones by the multilevel engine.
    for (std::size_t nodes : {40u, 700u}) {
        SCOPED_TRACE(nodes);
        // Each call builds a new graph, so equal results must come from the seed and not from
        // positions left by an earlier layout.
        auto layoutWithSeed = [nodes](int seed) {
            KWDigraph graph;
            kwBuildNetworkGraph(graph, {nodes, 5});
            graph.layoutStyle(KW_STYLE_SYMMETRIC);
            graph.pSGraph()->pSTailor()->randomSeed(seed);
            EXPECT_EQ(graph.layout(), KW_OK);
            std::vector<std::pair<long, long>> centres;
            for (std::size_t index = 0; index < graph.numberOfNodes(); ++index)
                centres.emplace_back(graph.nodeAt(index)->x(), graph.nodeAt(index)->y());
            return centres;
        };
        auto first = layoutWithSeed(3);
        // Another layout in between leaves the seed's layout as it was.
        EXPECT_NE(layoutWithSeed(4), first);
        EXPECT_EQ(layoutWithSeed(3), first);
    }
}

TEST(Symmetric, NodeFrameKeepsRoomAroundEveryNode) {
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {30, 8});
    graph.layoutStyle(KW_STYLE_SYMMETRIC);
    graph.pSGraph()->pSTailor()->regularNodeFramePercent(100);
    ASSERT_EQ(graph.layout(), KW_OK);
    // With a frame as large as the node itself, nodes keep a node's size apart on one axis.
    for (std::size_t i = 0; i < graph.numberOfNodes(); ++i) {
        for (std::size_t j = i + 1; j < graph.numberOfNodes(); ++j) {
            const KWNode& a = *graph.nodeAt(i);
            const KWNode& b = *graph.nodeAt(j);
            // Without a frame, half of each width would be enough. The 100 percent frame doubles
            // that to the two full widths: two nodes 32 wide must have centres 64 apart, or 63
            // with the 1 allowed for rounding.
            bool apartX = std::labs(a.x() - b.x()) >= (a.width() + b.width()) - 1;
            bool apartY = std::labs(a.y() - b.y()) >= (a.height() + b.height()) - 1;
            EXPECT_TRUE(apartX || apartY) << i << " " << j;
        }
    }
}

TEST(Symmetric, RandomizeStoresTheSeedItUsed) {
    KWDigraph graph;
    kwBuildNetworkGraph(graph, {10, 4});
    graph.layoutStyle(KW_STYLE_SYMMETRIC);
    KWSTailor& tailor = *graph.pSGraph()->pSTailor();
    tailor.randomize(1);
    // -1 lies outside the range checked below, so the test passes only if the layout has replaced
    // it with a seed of its own.
    tailor.randomSeed(-1);
    ASSERT_EQ(graph.layout(), KW_OK);
    EXPECT_GE(tailor.randomSeed(), 0);
    EXPECT_LE(tailor.randomSeed(), 100);
}

}  // namespace

namespace {

// A hub with many leaves: the springs alone pile the leaves onto each other.
void buildStar(KWDigraph& graph, int leaves, long size) {
    // The hub is added first and so has index 0, with the leaves from index 1 on. The spacing test
    // below picks its two leaves by those indices.
    KWNode* hub = graph.addNode();
    hub->resizeWithoutOcclude(size, size);
    for (int index = 0; index < leaves; ++index) {
        KWNode* leaf = graph.addNode();
        leaf->resizeWithoutOcclude(size, size);
        graph.addEdge(hub, leaf);
    }
}

TEST(Symmetric, CoarserSpreadingStepsNeverGiveASmallerLayout) {
    auto widthWithStep = [](int percent) {
        KWDigraph graph;
        buildStar(graph, 40, 32);
        graph.layoutStyle(KW_STYLE_SYMMETRIC);
        graph.pSGraph()->pSTailor()->shrinkagePercent(percent);
        auto sizes = kwSizesOf(graph);
        EXPECT_EQ(graph.layout(), KW_OK);
        kwExpectSoundLayout(graph, sizes);
        return graph.pBoundingRect()->width();
    };
    // Equality is allowed: a coarser step may end at the same size, but never at a smaller one.
    EXPECT_GE(widthWithStep(100), widthWithStep(0));
}

TEST(Hierarchical, MagnifiedSpacingGrowsWithTheLargestNode) {
    auto gapBetweenLeaves = [](int magnified) {
        KWDigraph graph;
        buildStar(graph, 2, 128);
        graph.pHGraph()->pHTailor()->magnifiedSpacing(magnified);
        EXPECT_EQ(graph.layout(), KW_OK);
        // Taking one node size of 128 off the distance between centres leaves the free space
        // between the two leaves.
        return std::labs(graph.nodeAt(1)->x() - graph.nodeAt(2)->x()) - 128;
    };
    // The 2 allows for rounding in the gaps: if the plain gap is 30, the magnified one must be at
    // least 118.
    EXPECT_GE(gapBetweenLeaves(1), 4 * gapBetweenLeaves(0) - 2);
}

TEST(Circular, SavedCoordinatesKeepTheNodesOrderAroundTheCircle) {
    // Gives the node indices in order of their angle around the mean of all positions. Reading
    // starts at the smallest index, so a layout that is merely rotated gives the same list, while
    // a mirrored one does not.
    auto angularOrder = [](const KWDigraph& graph) {
        double cx = 0, cy = 0;
        for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
            cx += graph.nodeAt(index)->x();
            cy += graph.nodeAt(index)->y();
        }
        cx /= double(graph.numberOfNodes());
        cy /= double(graph.numberOfNodes());
        std::vector<std::pair<double, std::size_t>> angles;
        for (std::size_t index = 0; index < graph.numberOfNodes(); ++index)
            angles.emplace_back(std::atan2(graph.nodeAt(index)->y() - cy, graph.nodeAt(index)->x() - cx), index);
        std::sort(angles.begin(), angles.end());
        // The order read from the node with the smallest index on.
        std::vector<std::size_t> order;
        auto first = std::min_element(angles.begin(), angles.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
        // The modulo wraps past the end of the sorted angles. For the placement below these run 3,
        // 5, 0, 2, 4, 1 from -120 to 180 degrees, and reading from node 0 gives 0, 2, 4, 1, 3, 5.
        for (std::size_t step = 0; step < angles.size(); ++step)
            order.push_back(angles[(std::size_t(first - angles.begin()) + step) % angles.size()].second);
        return order;
    };
    KWDigraph graph;
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    // Entry i is the place of node i in steps of 60 degrees. Neighbours along the chain are kept
    // apart: node 1 starts at place 3, directly opposite node 0.
    const int placement[] = {0, 3, 1, 4, 2, 5};
    for (int index = 0; index < 6; ++index) {
        KWNode* node = graph.addNode();
        node->resizeWithoutOcclude(20, 20);
        node->pCNode()->groupID(1);
        double angle = placement[index] * 3.14159265 / 3;
        node->moveTo(std::lround(500 * std::cos(angle)), std::lround(500 * std::sin(angle)));
    }
    for (int index = 1; index < 6; ++index) graph.addEdge(graph.nodeAt(std::size_t(index - 1)), graph.nodeAt(std::size_t(index)));
    KWCTailor& tailor = *graph.pCGraph()->pCTailor();
    tailor.clusterByGroupID(1);
    // The order has to be read before layout(), which moves the nodes.
    auto before = angularOrder(graph);
    tailor.useSavedCoordinates(1);
    ASSERT_EQ(graph.layout(), KW_OK);
    EXPECT_EQ(angularOrder(graph), before);
    // Without them, neighbours along the chain sit next to each other instead.
    tailor.useSavedCoordinates(0);
    ASSERT_EQ(graph.layout(), KW_OK);
    EXPECT_NE(angularOrder(graph), before);
}

}  // namespace
