// The circular layout: nodes gathered into groups, each group on its own circle,
// circles placed apart. A large group becomes its backbone with each backbone node's
// end nodes on a small circle around it.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "graphviz_graph.h"
#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"
#include "layout_engines.h"

namespace {

constexpr long KW_NO_ADDRESS = -1;
// Spare room on a circle so that integer centres never bring two nodes into contact.
constexpr double KW_CIRCLE_ALLOWANCE = 2.0;
// A group larger than this is drawn as its backbone with small circles of end nodes.
constexpr std::size_t KW_LARGEST_PLAIN_RING = 60;

std::size_t slot(int node) { return static_cast<std::size_t>(node); }

// The subnet a node's address falls in under the mask listed for its network.
long subnetKey(const KWCGraph& view, const KWNode& node) {
    const KWIPAddress& address = *node.pCNode()->pIPAddress();
    if (!address.isValid()) return KW_NO_ADDRESS;
    const KWIPAddress* entry = view.findSubnetEntry(address);
    std::uint32_t mask = entry ? entry->pSubnetMask()->value() : address.defaultMaskValue();
    return static_cast<long>(address.pIPOctet()->value() & mask);
}

// Members by key, groups in the order their first member comes.
std::vector<KWPart> groupByKey(const KWPart& nodes, const std::vector<long>& key) {
    std::map<long, std::size_t> groupOf;
    std::vector<KWPart> groups;
    for (int node : nodes) {
        auto [found, added] = groupOf.emplace(key[slot(node)], groups.size());
        if (added) groups.emplace_back();
        groups[found->second].push_back(node);
    }
    return groups;
}

// Gives ungrouped nodes new group numbers above the highest in use: one per subnet when
// clustering by address as well, else one per connected set of ungrouped nodes.
void numberUngroupedNodes(KWLayoutProblem& problem, const KWCGraph& view) {
    int highest = 0;
    KWPart ungrouped;
    for (int node = 0; node < problem.count(); ++node) {
        int group = problem.nodes[slot(node)]->pCNode()->groupID();
        highest = std::max(highest, group);
        if (group == 0) ungrouped.push_back(node);
    }
    std::vector<KWPart> sets;
    if (view.pCTailor()->clusterByIPAddress()) {
        std::vector<long> key(problem.nodes.size(), KW_NO_ADDRESS);
        KWPart addressed;
        for (int node : ungrouped) {
            key[slot(node)] = subnetKey(view, *problem.nodes[slot(node)]);
            if (key[slot(node)] != KW_NO_ADDRESS) addressed.push_back(node);
        }
        sets = groupByKey(addressed, key);
    } else {
        sets = problem.connectedParts(ungrouped);
    }
    for (const KWPart& set : sets) {
        ++highest;
        for (int node : set) problem.nodes[slot(node)]->pCNode()->groupID(highest);
    }
}

std::vector<KWPart> formGroups(KWLayoutProblem& problem, const KWCGraph& view) {
    const KWCTailor& tailor = *view.pCTailor();
    KWPart all = problem.allNodes();
    std::vector<long> key(problem.nodes.size(), 0);
    if (tailor.clusterByGroupID()) {
        if (tailor.automateGroupIDs()) numberUngroupedNodes(problem, view);
        for (int node : all) key[slot(node)] = problem.nodes[slot(node)]->pCNode()->groupID();
        return groupByKey(all, key);
    }
    std::vector<KWPart> groups;
    if (tailor.clusterByIPAddress()) {
        for (int node : all) key[slot(node)] = subnetKey(view, *problem.nodes[slot(node)]);
        groups = groupByKey(all, key);
    } else {
        groups = problem.connectedParts();
    }
    if (!tailor.automateGroupIDs()) return groups;
    // Numbers follow the circles: by subnet from 1, nodes without an address 0; without
    // clustering every number is cleared.
    int number = 0;
    for (const KWPart& group : groups) {
        bool numbered = tailor.clusterByIPAddress() && key[slot(group.front())] != KW_NO_ADDRESS;
        if (numbered) ++number;
        for (int node : group) problem.nodes[slot(node)]->pCNode()->groupID(numbered ? number : 0);
    }
    return groups;
}

// Ring order: neighbours next to each other (depth-first from the node with most edges),
// or the angles of the present positions when the saved coordinates are to be kept.
KWPart ringOrder(const KWLayoutProblem& problem, KWPart ring, bool savedCoordinates) {
    if (savedCoordinates) {
        double cx = 0, cy = 0;
        for (int node : ring) cx += problem.x[slot(node)], cy += problem.y[slot(node)];
        cx /= static_cast<double>(ring.size());
        cy /= static_cast<double>(ring.size());
        std::stable_sort(ring.begin(), ring.end(), [&](int a, int b) {
            return std::atan2(problem.y[slot(a)] - cy, problem.x[slot(a)] - cx) >
                   std::atan2(problem.y[slot(b)] - cy, problem.x[slot(b)] - cx);
        });
        return ring;
    }
    std::map<int, char> pending;
    for (int node : ring) pending[node] = 1;
    KWPart starts = ring;
    std::stable_sort(starts.begin(), starts.end(), [&](int a, int b) {
        return problem.neighbours[slot(a)].size() > problem.neighbours[slot(b)].size();
    });
    KWPart order;
    for (int start : starts) {
        if (!pending[start]) continue;
        std::vector<int> stack{start};
        while (!stack.empty()) {
            int node = stack.back();
            stack.pop_back();
            if (!pending[node]) continue;
            pending[node] = 0;
            order.push_back(node);
            const auto& next = problem.neighbours[slot(node)];
            for (auto it = next.rbegin(); it != next.rend(); ++it) {
                auto found = pending.find(*it);
                if (found != pending.end() && found->second) stack.push_back(*it);
            }
        }
    }
    return order;
}

// Places ring on a circle around (0, 0), hub (when not negative) at the centre, and
// returns the circle's reach.
double placeRing(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap) {
    ring = ringOrder(problem, ring, tailor.useSavedCoordinates());
    double widest = 0.0;
    for (int node : ring) widest = std::max(widest, problem.diagonal(node));
    double step = widest * std::max(tailor.nodeSpacingMultiplier(), 1.0) + nodeGap + KW_CIRCLE_ALLOWANCE;
    double count = static_cast<double>(ring.size());
    double radius = ring.size() > 1 ? step / (2 * std::sin(std::numbers::pi / count)) : 0.0;
    if (hub >= 0) {
        radius = std::max(radius, (problem.diagonal(hub) + widest) / 2 + nodeGap + KW_CIRCLE_ALLOWANCE);
        problem.x[slot(hub)] = 0;
        problem.y[slot(hub)] = 0;
    }
    for (std::size_t index = 0; index < ring.size(); ++index) {
        double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(index) / count;
        problem.x[slot(ring[index])] = radius * std::cos(angle);
        problem.y[slot(ring[index])] = radius * std::sin(angle);
    }
    return radius + std::max(widest, hub >= 0 ? problem.diagonal(hub) : 0.0) / 2 + KW_CIRCLE_ALLOWANCE;
}

// One circle for the whole group, the node with enough edges at its centre.
KWBox arrangeCircle(KWLayoutProblem& problem, const KWPart& group, const KWCTailor& tailor, double nodeGap) {
    KWPart ring = group;
    int hub = -1;
    if (tailor.edgeDegree() > 0 && ring.size() >= 3) {
        auto busiest = std::max_element(ring.begin(), ring.end(), [&](int a, int b) {
            return problem.neighbours[slot(a)].size() < problem.neighbours[slot(b)].size();
        });
        if (problem.neighbours[slot(*busiest)].size() >= static_cast<std::size_t>(tailor.edgeDegree())) {
            hub = *busiest;
            ring.erase(busiest);
        }
    }
    double reach = placeRing(problem, hub, ring, tailor, nodeGap);
    return {-reach, -reach, reach, reach};
}

// The group's end nodes, each listed under the one node it hangs from; the nodes with
// more edges (routers, buses) form the backbone.
struct Backbone {
    KWPart members;
    std::vector<KWPart> hanging;
};

Backbone backboneOf(const KWLayoutProblem& problem, const KWPart& group) {
    std::vector<int> indexOf(problem.nodes.size(), -1);
    Backbone backbone;
    auto isEnd = [&](int node) { return problem.neighbours[slot(node)].size() == 1; };
    for (int node : group) {
        if (isEnd(node)) continue;
        indexOf[slot(node)] = static_cast<int>(backbone.members.size());
        backbone.members.push_back(node);
    }
    backbone.hanging.resize(backbone.members.size());
    for (int node : group) {
        if (!isEnd(node)) continue;
        int on = indexOf[slot(problem.neighbours[slot(node)].front())];
        if (on < 0) {
            indexOf[slot(node)] = static_cast<int>(backbone.members.size());
            backbone.members.push_back(node);
            backbone.hanging.emplace_back();
        } else {
            backbone.hanging[static_cast<std::size_t>(on)].push_back(node);
        }
    }
    return backbone;
}

// A large group: every backbone node with its end nodes on a small circle around it,
// and the backbone laid out by the spring model with each small circle as one disc,
// overlaps removed locally, so that a bus's devices stay near it and the drawing stays compact.
int arrangeClusters(KWLayoutProblem& problem, const KWPart& group, const Backbone& backbone, const KWCTailor& tailor,
                    double nodeGap, KWBox& box) {
    KWGraphvizGraph graph(false);
    if (!graph.isOpen()) return KW_FAILED;
    graph.setGraphAttribute("overlap", "prism");
    // The edge lengths already hold the discs apart: the removal need not scale the drawing first.
    graph.setGraphAttribute("overlap_scaling", "0");
    graph.setGraphAttribute("start", "1");
    graph.setGraphAttribute("inputscale", "72");
    Agsym_t* position = tailor.useSavedCoordinates() ? graph.nodeAttribute("pos", "") : nullptr;
    Agsym_t* length = graph.edgeAttribute("len", "1.0");
    std::vector<double> reach(backbone.members.size()), reachOf(problem.nodes.size(), 0.0);
    std::vector<Agnode_t*> handles(problem.nodes.size(), nullptr);
    for (std::size_t index = 0; index < backbone.members.size(); ++index) {
        int hub = backbone.members[index];
        std::string saved = std::to_string(problem.x[slot(hub)]) + "," + std::to_string(problem.y[slot(hub)]);
        reach[index] = backbone.hanging[index].empty() ? problem.diagonal(hub) / 2 + KW_CIRCLE_ALLOWANCE
                                                       : placeRing(problem, hub, backbone.hanging[index], tailor, nodeGap);
        reachOf[slot(hub)] = reach[index];
        double side = 2 * reach[index] + nodeGap;
        handles[slot(hub)] = graph.addNode(hub, side, side);
        if (!handles[slot(hub)]) return KW_FAILED;
        if (position) graph.set(handles[slot(hub)], position, saved);
    }
    for (std::size_t index = 0; index < backbone.members.size(); ++index) {
        int hub = backbone.members[index];
        for (int successor : problem.successors[slot(hub)]) {
            if (!handles[slot(successor)]) continue;
            Agedge_t* edge = graph.addEdge(handles[slot(hub)], handles[slot(successor)]);
            if (!edge) return KW_FAILED;
            graph.set(edge, length, kwInches(std::max(reach[index], reachOf[slot(successor)])));
        }
    }
    if (graph.layout("neato") != KW_OK) return KW_FAILED;
    for (std::size_t index = 0; index < backbone.members.size(); ++index) {
        int hub = backbone.members[index];
        KWPart cluster = backbone.hanging[index];
        cluster.push_back(hub);
        problem.translate(cluster, KWGraphvizGraph::centreX(handles[slot(hub)]), KWGraphvizGraph::centreY(handles[slot(hub)]));
    }
    problem.bounds(group, box.left, box.bottom, box.right, box.top);
    return KW_OK;
}

}  // namespace

int kwLayoutCircular(KWLayoutProblem& problem, KWCGraph& view, double nodeGap, double circleGap, double aspect) {
    std::vector<KWPart> groups = formGroups(problem, view);
    std::vector<KWBox> boxes;
    const KWCTailor& tailor = *view.pCTailor();
    for (const KWPart& group : groups) {
        Backbone backbone;
        if (group.size() > KW_LARGEST_PLAIN_RING) backbone = backboneOf(problem, group);
        if (backbone.members.size() < 2) {
            boxes.push_back(arrangeCircle(problem, group, tailor, nodeGap));
            continue;
        }
        boxes.emplace_back();
        if (arrangeClusters(problem, group, backbone, tailor, nodeGap, boxes.back()) != KW_OK) return KW_FAILED;
    }
    kwPackParts(problem, groups, {circleGap, circleGap, 0, aspect}, boxes);
    return KW_OK;
}
