// Network-like graphs for tests and benchmarks: an internetwork of subnets, each with a
// bus, its components and a router joining it to the backbone.
#pragma once
#include <cstddef>

class KWDigraph;

struct KWNetworkShape {
    std::size_t nodes;
    // Components on each subnet's bus.
    std::size_t componentsPerSubnet = 18;
};

constexpr long KW_TEST_COMPONENT_SIZE = 32;
constexpr long KW_TEST_BUS_WIDTH = 48;
constexpr long KW_TEST_BUS_HEIGHT = 40;

// Fills graph (emptied first) with about shape.nodes nodes: routers in a chain, each with a
// stretchable bus and the bus's components. Routers and components carry addresses 192.x.y.k,
// the bus its network's own address 192.x.y.0: one class C network per subnet. Every node's
// name is unique.
void kwBuildNetworkGraph(KWDigraph& graph, const KWNetworkShape& shape);
