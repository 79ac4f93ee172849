/*
 * Builds a synthetic internetwork one subnet at a time: a router linked to the previous router, a
 * bus linked to the router, then hosts linked to the bus. The node count is checked before each
 * new node, so the last subnet may end after its router, its bus or some hosts.
 */
#include "network_graph.h"

#include <string>

#include "kw/kwdigraph.h"

namespace {

KWNode* addSizedNode(KWDigraph& graph, const std::string& name, long width, long height) {
    KWNode* node = graph.addNode();
    node->resizeWithoutOcclude(width, height);
    node->pNameText()->pString(name.c_str());
    return node;
}

// Subnet numbers carry from the third octet into the second: subnet 300 gives 300 / 256 = 1 and
// 300 % 256 = 44, so 192.169.44.host.
std::string subnetAddress(std::size_t subnet, std::size_t host) {
    return "192." + std::to_string(168 + subnet / 256) + "." + std::to_string(subnet % 256) + "." + std::to_string(host);
}

}  // namespace

void kwBuildNetworkGraph(KWDigraph& graph, const KWNetworkShape& shape) {
    graph.emptyTopology();
    std::size_t perSubnet = shape.componentsPerSubnet + 2;
    // Rounds up so that a remainder gets a partial subnet: 50 nodes with 18 components make 20 per
    // subnet, hence two full subnets and a third of 10.
    std::size_t subnets = shape.nodes / perSubnet + (shape.nodes % perSubnet ? 1 : 0);
    KWNode* previousRouter = nullptr;
    for (std::size_t subnet = 0; subnet < subnets && graph.numberOfNodes() < shape.nodes; ++subnet) {
        std::string id = std::to_string(subnet);
        KWNode* router = addSizedNode(graph, "router" + id, KW_TEST_COMPONENT_SIZE, KW_TEST_COMPONENT_SIZE);
        router->pCNode()->pIPAddress()->setIPAddressFromString(subnetAddress(subnet, 1).c_str());
        if (previousRouter) graph.addEdge(previousRouter, router);
        previousRouter = router;
        if (graph.numberOfNodes() >= shape.nodes) break;
        KWNode* bus = addSizedNode(graph, "bus" + id, KW_TEST_BUS_WIDTH, KW_TEST_BUS_HEIGHT);
        bus->pHNode()->stretchable(1);
        bus->pHNode()->invertible(1);
        bus->pCNode()->pIPAddress()->setIPAddressFromString(subnetAddress(subnet, 0).c_str());
        graph.addEdge(router, bus);
        for (std::size_t host = 0; host < shape.componentsPerSubnet && graph.numberOfNodes() < shape.nodes; ++host) {
            KWNode* component = addSizedNode(graph, "host" + id + "." + std::to_string(host), KW_TEST_COMPONENT_SIZE,
                                             KW_TEST_COMPONENT_SIZE);
            // Hosts start at 2 because 0 is the bus's network address and 1 is the router.
            component->pCNode()->pIPAddress()->setIPAddressFromString(subnetAddress(subnet, host + 2).c_str());
            graph.addEdge(bus, component);
        }
    }
}
