// The circular layout: nodes gathered into groups, each group on its own circle,
// circles placed apart. A large group becomes its backbone with each backbone node's
// end nodes on a small circle around it.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"
#include "layout_engines.h"

namespace {

constexpr long KW_NO_ADDRESS = -1;
// Spare room on a circle so that integer centres never bring two nodes into contact.
constexpr double KW_CIRCLE_ALLOWANCE = 2.0;
// A group larger than this is drawn as its backbone with small circles of end nodes.
constexpr std::size_t KW_LARGEST_PLAIN_RING = 60;
// Distance between two circles of end nodes, in places along a circle.
constexpr double KW_RING_ROW_DISTANCE = 0.87;
// Places tried around a disc for the next one.
constexpr int KW_DISC_SPOT_STEPS = 64;
// Places tried around a disc for the room its own neighbours will need.
constexpr int KW_DISC_ROOM_STEPS = 12;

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

// Room along a circle per node: the widest node's diameter times the multiplier.
struct RingSpacing {
    double widest = 0.0;
    double step = 0.0;
};

RingSpacing ringSpacing(const KWLayoutProblem& problem, const KWPart& ring, const KWCTailor& tailor, double nodeGap) {
    RingSpacing spacing;
    for (int node : ring) spacing.widest = std::max(spacing.widest, problem.diagonal(node));
    spacing.step = spacing.widest * std::max(tailor.nodeSpacingMultiplier(), 1.0) + nodeGap + KW_CIRCLE_ALLOWANCE;
    return spacing;
}

double radiusFor(std::size_t count, double step) {
    return count > 1 ? step / (2 * std::sin(std::numbers::pi / static_cast<double>(count))) : 0.0;
}

// Sets count nodes of ring from first on on a circle around (0, 0), clockwise from the
// top, turned on by offset of a place.
void placeOnCircle(KWLayoutProblem& problem, const KWPart& ring, std::size_t first, std::size_t count, double radius,
                   double offset) {
    for (std::size_t index = 0; index < count; ++index) {
        double angle = std::numbers::pi / 2 -
                       2 * std::numbers::pi * (static_cast<double>(index) + offset) / static_cast<double>(count);
        problem.x[slot(ring[first + index])] = radius * std::cos(angle);
        problem.y[slot(ring[first + index])] = radius * std::sin(angle);
    }
}

double hubClearance(const KWLayoutProblem& problem, int hub, const RingSpacing& spacing, double nodeGap) {
    return (problem.diagonal(hub) + spacing.widest) / 2 + nodeGap + KW_CIRCLE_ALLOWANCE;
}

// Places ring on a circle around (0, 0), hub (when not negative) at the centre, and
// returns the circle's reach.
double placeRing(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap) {
    ring = ringOrder(problem, ring, tailor.useSavedCoordinates());
    RingSpacing spacing = ringSpacing(problem, ring, tailor, nodeGap);
    double radius = radiusFor(ring.size(), spacing.step);
    if (hub >= 0) {
        radius = std::max(radius, hubClearance(problem, hub, spacing, nodeGap));
        problem.x[slot(hub)] = 0;
        problem.y[slot(hub)] = 0;
    }
    placeOnCircle(problem, ring, 0, ring.size(), radius, 0.0);
    return radius + std::max(spacing.widest, hub >= 0 ? problem.diagonal(hub) : 0.0) / 2 + KW_CIRCLE_ALLOWANCE;
}

// Places the end nodes hanging from hub around it: on one circle, or on two where that
// takes less room, the outer one's nodes between the inner one's so that the edges to
// them pass between. Returns the reach.
double placeAroundHub(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap) {
    ring = ringOrder(problem, ring, tailor.useSavedCoordinates());
    RingSpacing spacing = ringSpacing(problem, ring, tailor, nodeGap);
    double clearance = hubClearance(problem, hub, spacing, nodeGap);
    std::size_t inner = ring.size() / 2, outer = ring.size() - inner;
    double innerRadius = std::max(clearance, radiusFor(inner, spacing.step));
    double outerRadius = std::max(innerRadius + spacing.step * KW_RING_ROW_DISTANCE, radiusFor(outer, spacing.step));
    if (inner < 2 || outerRadius >= std::max(clearance, radiusFor(ring.size(), spacing.step)))
        return placeRing(problem, hub, ring, tailor, nodeGap);
    problem.x[slot(hub)] = 0;
    problem.y[slot(hub)] = 0;
    placeOnCircle(problem, ring, 0, inner, innerRadius, 0.0);
    placeOnCircle(problem, ring, inner, outer, outerRadius, 0.5);
    return outerRadius + std::max(spacing.widest, problem.diagonal(hub)) / 2 + KW_CIRCLE_ALLOWANCE;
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

struct Disc {
    double x = 0, y = 0, radius = 0;
    bool placed = false;
};

// How one disc is joined to another: directly, or through a connector (a router between
// two buses) that sits in the gap between them.
struct Link {
    std::size_t to;
    std::ptrdiff_t via;
};

// Discs grow out from the first one, each set down touching the disc it is joined to.
class DiscGrowth {
public:
    DiscGrowth(std::vector<Disc>& discs, double gap) : discs_(discs), gap_(gap) {}

    void placeFirst(std::size_t disc, double x, double y) { discs_[disc] = {x, y, discs_[disc].radius, true}; }

    // Sets disc down beside, with via in the gap between them, where it comes nearest to
    // (towardX, towardY), leaving room beyond it where it can; with no room beside, next
    // to the placed disc that brings it nearest to beside, and via beside beside.
    void place(std::size_t disc, std::size_t beside, std::ptrdiff_t via, double towardX, double towardY, double room) {
        Spot best = nearestSpotBeside(disc, beside, via, towardX, towardY, room);
        if (!best.found && room > 0) best = nearestSpotBeside(disc, beside, via, towardX, towardY);
        if (best.found) {
            set(disc, best.x, best.y);
            if (via >= 0) set(static_cast<std::size_t>(via), best.viaX, best.viaY);
            return;
        }
        best = nearestSpotNear(disc, beside);
        set(disc, best.x, best.y);
        if (via < 0) return;
        best = nearestSpotBeside(static_cast<std::size_t>(via), beside, -1, best.x, best.y);
        if (!best.found) best = nearestSpotNear(static_cast<std::size_t>(via), beside);
        set(static_cast<std::size_t>(via), best.x, best.y);
    }

private:
    struct Spot {
        bool found = false;
        double x = 0, y = 0, distance = 0;
        double viaX = 0, viaY = 0;
    };

    void set(std::size_t disc, double x, double y) {
        discs_[disc].x = x;
        discs_[disc].y = y;
        discs_[disc].placed = true;
    }

    // The free spot beside any placed disc that comes nearest to near; beside the
    // outermost one there is always room.
    Spot nearestSpotNear(std::size_t disc, std::size_t near) const {
        Spot best;
        for (std::size_t other = 0; other < discs_.size(); ++other) {
            if (!discs_[other].placed) continue;
            Spot spot = nearestSpotBeside(disc, other, -1, discs_[near].x, discs_[near].y);
            if (spot.found && (!best.found || spot.distance < best.distance)) best = spot;
        }
        return best;
    }

    bool hasRoomBeside(double radius, double x, double y, double room) const {
        double distance = radius + room + gap_ + KW_CIRCLE_ALLOWANCE;
        for (int step = 0; step < KW_DISC_ROOM_STEPS; ++step) {
            double angle = 2 * std::numbers::pi * step / KW_DISC_ROOM_STEPS;
            if (isFree(room, x + distance * std::cos(angle), y + distance * std::sin(angle))) return true;
        }
        return false;
    }

    bool isFree(double radius, double x, double y) const {
        for (const Disc& other : discs_) {
            if (!other.placed) continue;
            double room = radius + other.radius + gap_;
            if ((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) < room * room) return false;
        }
        return true;
    }

    // With room, the spot also leaves a free place for a disc of that radius beside it.
    Spot nearestSpotBeside(std::size_t disc, std::size_t beside, std::ptrdiff_t via, double towardX, double towardY,
                           double room = 0.0) const {
        Spot best;
        const Disc& base = discs_[beside];
        double viaRoom = via < 0 ? 0.0 : 2 * discs_[static_cast<std::size_t>(via)].radius + gap_;
        double distance = discs_[disc].radius + base.radius + gap_ + viaRoom + KW_CIRCLE_ALLOWANCE;
        double viaDistance = base.radius + gap_ + viaRoom / 2;
        for (int step = 0; step < KW_DISC_SPOT_STEPS; ++step) {
            double angle = 2 * std::numbers::pi * step / KW_DISC_SPOT_STEPS;
            double ux = std::cos(angle), uy = std::sin(angle);
            double x = base.x + distance * ux, y = base.y + distance * uy;
            double away = std::hypot(x - towardX, y - towardY);
            double radius = discs_[disc].radius;
            if ((best.found && away >= best.distance) || !isFree(radius, x, y)) continue;
            if (room > 0 && !hasRoomBeside(radius, x, y, room)) continue;
            double viaX = base.x + viaDistance * ux, viaY = base.y + viaDistance * uy;
            if (via >= 0 && !isFree(discs_[static_cast<std::size_t>(via)].radius, viaX, viaY)) continue;
            best = {true, x, y, away, viaX, viaY};
        }
        return best;
    }

    std::vector<Disc>& discs_;
    double gap_;
};

// A large group: every backbone node with its end nodes on small circles around it
// (discs), grown out from one disc breadth first, all of a disc's neighbours at once, each
// touching it where it comes nearest the middle (or, keeping saved coordinates, its old
// place) and leaves room for its own neighbours; a connector (a node joined to exactly
// two discs and nothing else) sits in the gap between its two. Joined discs thus sit side
// by side and few edges cross a disc. Growth is tried from the busiest disc and from the
// middle of the backbone, and the more compact result is kept.
class ClusterArrangement {
public:
    ClusterArrangement(KWLayoutProblem& problem, const Backbone& backbone, const KWCTailor& tailor, double nodeGap)
        : problem_(problem), backbone_(backbone), nodeGap_(nodeGap), saved_(tailor.useSavedCoordinates()) {
        std::size_t count = backbone.members.size();
        discOf_.assign(problem.nodes.size(), -1);
        discs_.resize(count);
        for (std::size_t index = 0; index < count; ++index) {
            int hub = backbone.members[index];
            discOf_[slot(hub)] = static_cast<int>(index);
            savedX_.push_back(problem.x[slot(hub)]);
            savedY_.push_back(problem.y[slot(hub)]);
            discs_[index].radius = backbone.hanging[index].empty()
                                       ? problem.diagonal(hub) / 2 + KW_CIRCLE_ALLOWANCE
                                       : placeAroundHub(problem, hub, backbone.hanging[index], tailor, nodeGap);
        }
        for (std::size_t index = 0; index < count; ++index)
            connector_.push_back(backbone.hanging[index].empty() && isConnector(backbone.members[index]));
        for (std::size_t index = 0; index < count; ++index) links_.push_back(findLinks(index));
    }

    void arrange(const KWPart& group, KWBox& box) {
        std::vector<std::size_t> starts = startsByEdges();
        if (starts.empty()) return;
        std::vector<Disc> best;
        double bestScore = 0.0;
        for (std::size_t first : {starts.front(), middleOf(starts)}) {
            std::vector<Disc> grown = growFrom(first, starts);
            double score = arrangementScore(grown);
            if (best.empty() || score < bestScore) best = std::move(grown), bestScore = score;
        }
        for (std::size_t index = 0; index < best.size(); ++index) {
            KWPart cluster = backbone_.hanging[index];
            cluster.push_back(backbone_.members[index]);
            problem_.translate(cluster, best[index].x, best[index].y);
        }
        problem_.bounds(group, box.left, box.bottom, box.right, box.top);
    }

private:
    bool isConnector(int node) const {
        const auto& next = problem_.neighbours[slot(node)];
        return next.size() == 2 && next[0] != next[1] && discOf_[slot(next[0])] >= 0 && discOf_[slot(next[1])] >= 0;
    }

    std::vector<Link> findLinks(std::size_t disc) const {
        std::vector<Link> links;
        if (connector_[disc]) return links;
        for (int neighbour : problem_.neighbours[slot(backbone_.members[disc])]) {
            if (discOf_[slot(neighbour)] < 0) continue;
            auto next = static_cast<std::size_t>(discOf_[slot(neighbour)]);
            if (!connector_[next]) {
                links.push_back({next, -1});
                continue;
            }
            const auto& ends = problem_.neighbours[slot(neighbour)];
            int other = ends[0] == backbone_.members[disc] ? ends[1] : ends[0];
            links.push_back({static_cast<std::size_t>(discOf_[slot(other)]), static_cast<std::ptrdiff_t>(next)});
        }
        return links;
    }

    std::vector<std::size_t> startsByEdges() const {
        std::vector<std::size_t> starts;
        for (std::size_t index = 0; index < discs_.size(); ++index)
            if (!connector_[index]) starts.push_back(index);
        auto edgesOf = [&](std::size_t index) { return problem_.neighbours[slot(backbone_.members[index])].size(); };
        std::stable_sort(starts.begin(), starts.end(), [&](std::size_t a, std::size_t b) { return edgesOf(a) > edgesOf(b); });
        return starts;
    }

    std::vector<int> hopsFrom(std::size_t from) const {
        std::vector<int> hops(discs_.size(), -1);
        std::vector<std::size_t> queue{from};
        hops[from] = 0;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            for (const Link& link : links_[queue[next]]) {
                if (hops[link.to] >= 0) continue;
                hops[link.to] = hops[queue[next]] + 1;
                queue.push_back(link.to);
            }
        }
        return hops;
    }

    // The disc of the first start's part that is fewest links from every other one.
    std::size_t middleOf(const std::vector<std::size_t>& starts) const {
        auto farthest = [](const std::vector<int>& hops) {
            return static_cast<std::size_t>(std::max_element(hops.begin(), hops.end()) - hops.begin());
        };
        std::vector<int> fromEnd = hopsFrom(farthest(hopsFrom(starts.front())));
        std::vector<int> fromOtherEnd = hopsFrom(farthest(fromEnd));
        std::size_t middle = starts.front();
        for (std::size_t index : starts)
            if (fromEnd[index] >= 0 && std::max(fromEnd[index], fromOtherEnd[index]) <
                                           std::max(fromEnd[middle], fromOtherEnd[middle]))
                middle = index;
        return middle;
    }

    // Where a disc would rather be: the middle, its old place, or toward the placed discs
    // it is joined to other than the one it is set beside (a cycle of the backbone).
    void preferredPlace(const std::vector<Disc>& discs, std::size_t disc, std::size_t parent, std::size_t first,
                        double& x, double& y) const {
        x = saved_ ? savedX_[disc] - savedX_[first] : 0.0;
        y = saved_ ? savedY_[disc] - savedY_[first] : 0.0;
        double sumX = 0, sumY = 0;
        int found = 0;
        for (const Link& link : links_[disc]) {
            if (link.to == parent || !discs[link.to].placed) continue;
            sumX += discs[link.to].x;
            sumY += discs[link.to].y;
            ++found;
        }
        if (found == 0) return;
        x = sumX / found;
        y = sumY / found;
    }

    std::vector<Disc> growFrom(std::size_t first, const std::vector<std::size_t>& starts) const {
        std::vector<Disc> discs = discs_;
        DiscGrowth growth(discs, nodeGap_);
        std::vector<char> queued(discs.size(), 0);
        std::size_t lastPlaced = first;
        std::vector<std::size_t> order{first};
        order.insert(order.end(), starts.begin(), starts.end());
        for (std::size_t start : order) {
            if (queued[start]) continue;
            queued[start] = 1;
            double x, y;
            preferredPlace(discs, start, start, first, x, y);
            if (start == first) growth.placeFirst(start, 0.0, 0.0);
            else growth.place(start, lastPlaced, -1, x, y, 0.0);
            std::vector<std::size_t> queue{start};
            for (std::size_t next = 0; next < queue.size(); ++next) {
                std::size_t disc = queue[next];
                std::vector<Link> children;
                for (const Link& link : links_[disc]) {
                    if (queued[link.to] || (link.via >= 0 && queued[static_cast<std::size_t>(link.via)])) continue;
                    queued[link.to] = 1;
                    if (link.via >= 0) queued[static_cast<std::size_t>(link.via)] = 1;
                    children.push_back(link);
                }
                // The largest first, while the most room is left beside their parent.
                std::stable_sort(children.begin(), children.end(),
                                 [&](const Link& a, const Link& b) { return discs[a.to].radius > discs[b.to].radius; });
                for (const Link& child : children) {
                    double room = 0.0;
                    for (const Link& link : links_[child.to])
                        if (!queued[link.to]) room = std::max(room, discs[link.to].radius);
                    preferredPlace(discs, child.to, disc, first, x, y);
                    growth.place(child.to, disc, child.via, x, y, room);
                    queue.push_back(child.to);
                }
                lastPlaced = disc;
            }
        }
        // Connectors whose two discs were joined another way first.
        for (std::size_t index = 0; index < discs.size(); ++index) {
            if (queued[index]) continue;
            auto end = static_cast<std::size_t>(discOf_[slot(problem_.neighbours[slot(backbone_.members[index])].front())]);
            growth.place(index, end, -1, discs[end].x, discs[end].y, 0.0);
        }
        return discs;
    }

    // Width and height of the arrangement and how far joined discs lie beyond touching,
    // which is where edges cross other discs.
    double arrangementScore(const std::vector<Disc>& discs) const {
        double left = discs.front().x, right = left, bottom = discs.front().y, top = bottom, stretch = 0.0;
        for (std::size_t index = 0; index < discs.size(); ++index) {
            const Disc& disc = discs[index];
            left = std::min(left, disc.x - disc.radius);
            right = std::max(right, disc.x + disc.radius);
            bottom = std::min(bottom, disc.y - disc.radius);
            top = std::max(top, disc.y + disc.radius);
            for (const Link& link : links_[index]) {
                const Disc& other = discs[link.to];
                double touching = disc.radius + other.radius + nodeGap_ +
                                  (link.via >= 0 ? 2 * discs[static_cast<std::size_t>(link.via)].radius + nodeGap_ : 0.0);
                stretch += std::max(0.0, std::hypot(disc.x - other.x, disc.y - other.y) - touching - KW_CIRCLE_ALLOWANCE);
            }
        }
        return (right - left) + (top - bottom) + stretch;
    }

    KWLayoutProblem& problem_;
    const Backbone& backbone_;
    double nodeGap_;
    bool saved_;
    std::vector<int> discOf_;
    std::vector<Disc> discs_;
    std::vector<double> savedX_, savedY_;
    std::vector<char> connector_;
    std::vector<std::vector<Link>> links_;
};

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
        ClusterArrangement(problem, backbone, tailor, nodeGap).arrange(group, boxes.back());
    }
    kwPackParts(problem, groups, {circleGap, circleGap, 0, aspect}, boxes);
    return KW_OK;
}
