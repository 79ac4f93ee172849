// The circular layout: nodes gathered into groups, each group on its own circle,
// circles placed apart. A large group becomes its backbone with each backbone node's
// end nodes on a small circle around it.
#include <algorithm>
#include <cmath>
#include <map>

#include "backbone_circles.h"
#include "circle_rings.h"
#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"
#include "layout_engines.h"

namespace {

constexpr long KW_NO_ADDRESS = -1;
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
    double reach = kwPlaceRing(problem, hub, ring, tailor, nodeGap);
    return {-reach, -reach, reach, reach};
}

}  // namespace

int kwLayoutCircular(KWLayoutProblem& problem, KWCGraph& view, double nodeGap, double circleGap, double aspect) {
    std::vector<KWPart> groups = formGroups(problem, view);
    std::vector<KWBox> boxes;
    const KWCTailor& tailor = *view.pCTailor();
    for (const KWPart& group : groups) {
        boxes.emplace_back();
        if (group.size() > KW_LARGEST_PLAIN_RING && kwArrangeBackbone(problem, group, tailor, nodeGap, boxes.back()))
            continue;
        boxes.back() = arrangeCircle(problem, group, tailor, nodeGap);
    }
    kwPackParts(problem, groups, {circleGap, circleGap, 0, aspect}, boxes);
    return KW_OK;
}
