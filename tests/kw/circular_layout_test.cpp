// The circular layout: groups on circles of their own, automatic group numbers, subnets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "kw/kw.h"
#include "layout_checks.h"
#include "network_graph.h"

namespace {

struct Circle {
    double x = 0, y = 0, radius = 0;
    std::size_t members = 0;
};

// Each group's circle: the centre of its members and the reach of the farthest one.
std::map<long, Circle> circlesBy(const KWDigraph& graph, const std::function<long(const KWNode&)>& groupOf) {
    std::map<long, Circle> circles;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWNode& node = *graph.nodeAt(index);
        Circle& circle = circles[groupOf(node)];
        circle.x += node.x();
        circle.y += node.y();
        ++circle.members;
    }
    for (auto& [group, circle] : circles) {
        circle.x /= double(circle.members);
        circle.y /= double(circle.members);
    }
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWNode& node = *graph.nodeAt(index);
        Circle& circle = circles[groupOf(node)];
        double reach = std::hypot(node.x() - circle.x, node.y() - circle.y) + std::hypot(node.width(), node.height()) / 2;
        circle.radius = std::max(circle.radius, reach);
    }
    return circles;
}

void expectCirclesApart(const std::map<long, Circle>& circles) {
    for (auto a = circles.begin(); a != circles.end(); ++a)
        for (auto b = std::next(a); b != circles.end(); ++b)
            EXPECT_GE(std::hypot(a->second.x - b->second.x, a->second.y - b->second.y),
                      a->second.radius + b->second.radius)
                << "groups " << a->first << " and " << b->first;
}

// Members of a ring all lie at one distance from its centre.
void expectOnOneCircle(const KWDigraph& graph, const std::function<long(const KWNode&)>& groupOf) {
    auto circles = circlesBy(graph, groupOf);
    std::map<long, std::pair<double, double>> spread;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWNode& node = *graph.nodeAt(index);
        const Circle& circle = circles[groupOf(node)];
        double distance = std::hypot(node.x() - circle.x, node.y() - circle.y);
        auto [found, added] = spread.emplace(groupOf(node), std::pair(distance, distance));
        found->second.first = std::min(found->second.first, distance);
        found->second.second = std::max(found->second.second, distance);
    }
    for (auto& [group, range] : spread) EXPECT_LE(range.second - range.first, 2.0) << "group " << group;
}

long groupNumber(const KWNode& node) { return node.pCNode()->groupID(); }

KWDigraph* circularNetwork(std::size_t nodes) {
    auto graph = new KWDigraph;
    kwBuildNetworkGraph(*graph, {nodes, 6});
    graph->layoutStyle(KW_STYLE_CIRCULAR);
    return graph;
}

TEST(Circular, ClustersByGroupNumberOnSeparateCircles) {
    std::unique_ptr<KWDigraph> graph(circularNetwork(40));
    for (std::size_t index = 0; index < graph->numberOfNodes(); ++index)
        graph->nodeAt(index)->pCNode()->groupID(static_cast<int>(index % 3) + 1);
    graph->pCGraph()->pCTailor()->clusterByGroupID(1);
    // A wide window places the circles side by side and leaves them round.
    graph->pAspectRatioTransform()->pDeviceRect()->width(1200);
    graph->pAspectRatioTransform()->pDeviceRect()->height(300);
    auto sizes = kwSizesOf(*graph);
    ASSERT_EQ(graph->layout(), KW_OK);
    kwExpectSoundLayout(*graph, sizes);
    auto circles = circlesBy(*graph, groupNumber);
    EXPECT_EQ(circles.size(), 3u);
    expectCirclesApart(circles);
    expectOnOneCircle(*graph, groupNumber);
    EXPECT_GT(graph->pBoundingRect()->width(), 2 * graph->pBoundingRect()->height());
}

TEST(Circular, ClustersBySubnetUnderTheListedMasks) {
    std::unique_ptr<KWDigraph> graph(circularNetwork(24));
    // Two subnets of one class B network, split by a listed mask.
    for (std::size_t index = 0; index < graph->numberOfNodes(); ++index) {
        std::string address = "172.16." + std::to_string(index % 2 ? 1 : 2) + "." + std::to_string(index + 1);
        graph->nodeAt(index)->pCNode()->pIPAddress()->setIPAddressFromString(address.c_str());
    }
    KWCGraph& view = *graph->pCGraph();
    view.pCTailor()->clusterByIPAddress(1);
    auto subnet = [](const KWNode& node) { return long(node.pCNode()->pIPAddress()->pIPOctet()->octetValue(2)); };
    // Under the class's own mask both are one network: one circle.
    auto sizes = kwSizesOf(*graph);
    ASSERT_EQ(graph->layout(), KW_OK);
    kwExpectSoundLayout(*graph, sizes);
    expectOnOneCircle(*graph, [](const KWNode&) { return 0L; });
    ASSERT_EQ(view.computeSubnetMaskDList(), KW_OK);
    ASSERT_EQ(view.pSubnetMaskDList()->count(), 1u);
    auto entry = static_cast<KWIPAddress*>(view.pSubnetMaskDList()->first());
    EXPECT_EQ(entry->ipAddressText(), "172.16.0.0");
    EXPECT_EQ(entry->subnetMaskText(), "255.255.0.0");
    // A listed narrower mask splits them.
    entry->pSubnetMask()->octetValue(2, 255);
    ASSERT_EQ(graph->layout(), KW_OK);
    auto circles = circlesBy(*graph, subnet);
    EXPECT_EQ(circles.size(), 2u);
    expectCirclesApart(circles);
    expectOnOneCircle(*graph, subnet);
}

struct AutomaticCase {
    const char* name;
    int byGroup;
    int byAddress;
    // Group numbers expected for: a grouped node (5), an ungrouped node of subnet A,
    // another of subnet A, one of subnet B, one without an address.
    std::array<int, 5> expected;
};

class AutomaticGroups : public ::testing::TestWithParam<AutomaticCase> {};

TEST_P(AutomaticGroups, AreAssignedWhereTheSettingsAskForThem) {
    KWDigraph graph;
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    const char* addresses[] = {"10.0.0.1", "192.168.1.2", "192.168.1.3", "192.168.2.4", ""};
    for (int index = 0; index < 5; ++index) {
        KWNode* node = graph.addNode();
        node->resizeWithoutOcclude(20, 20);
        node->pCNode()->pIPAddress()->setIPAddressFromString(addresses[index]);
    }
    graph.nodeAt(0)->pCNode()->groupID(5);
    graph.addEdge(graph.nodeAt(1), graph.nodeAt(3));
    KWCTailor& tailor = *graph.pCGraph()->pCTailor();
    tailor.automateGroupIDs(1);
    tailor.clusterByGroupID(GetParam().byGroup);
    tailor.clusterByIPAddress(GetParam().byAddress);
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(graph.nodeAt(std::size_t(index))->pCNode()->groupID(), GetParam().expected[std::size_t(index)])
            << "node " << index;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AutomaticGroups,
    ::testing::Values(
        // Ungrouped nodes get new numbers above the highest: one per subnet.
        AutomaticCase{"groupAndAddress", 1, 1, {5, 6, 6, 7, 0}},
        // One per connected set of ungrouped nodes (1 and 3 are joined).
        AutomaticCase{"groupOnly", 1, 0, {5, 6, 7, 6, 8}},
        // Without group clustering every node takes its circle's number by subnet.
        AutomaticCase{"addressOnly", 0, 1, {1, 2, 2, 3, 0}},
        // Nothing to cluster by: the numbers are reset.
        AutomaticCase{"neither", 0, 0, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Circular, NodeWithEnoughEdgesSitsAtTheCentre) {
    KWDigraph graph;
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    KWNode* hub = graph.addNode();
    hub->resizeWithoutOcclude(40, 40);
    for (int index = 0; index < 6; ++index) {
        KWNode* leaf = graph.addNode();
        leaf->resizeWithoutOcclude(20, 20);
        graph.addEdge(hub, leaf);
    }
    graph.pCGraph()->pCTailor()->edgeDegree(6);
    auto sizes = kwSizesOf(graph);
    ASSERT_EQ(graph.layout(), KW_OK);
    kwExpectSoundLayout(graph, sizes);
    double cx = 0, cy = 0;
    for (std::size_t index = 1; index < graph.numberOfNodes(); ++index) {
        cx += graph.nodeAt(index)->x();
        cy += graph.nodeAt(index)->y();
    }
    EXPECT_NEAR(cx / 6, hub->x(), 1.0);
    EXPECT_NEAR(cy / 6, hub->y(), 1.0);
    // With a higher threshold the hub joins the ring.
    graph.pCGraph()->pCTailor()->edgeDegree(7);
    ASSERT_EQ(graph.layout(), KW_OK);
    expectOnOneCircle(graph, [](const KWNode&) { return 0L; });
}

TEST(Circular, LargerSpacingMultiplierGivesALargerCircle) {
    auto radiusWith = [](double multiplier) {
        std::unique_ptr<KWDigraph> graph(circularNetwork(20));
        graph->pCGraph()->pCTailor()->nodeSpacingMultiplier(multiplier);
        EXPECT_EQ(graph->layout(), KW_OK);
        return graph->pBoundingRect()->width();
    };
    EXPECT_GT(radiusWith(3.0), radiusWith(1.5) * 1.5);
}

}  // namespace
