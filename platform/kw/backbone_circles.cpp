// A large group of the circular layout drawn as its backbone: every backbone node with
// its end nodes on small circles around it, the circles grown out side by side.
#include "backbone_circles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "circle_rings.h"
#include "kw/kwtailor.h"

namespace {

// Places tried around a disc for the next one.
constexpr int KW_DISC_SPOT_STEPS = 64;
// Places tried around a disc for the room its own neighbours will need.
constexpr int KW_DISC_ROOM_STEPS = 12;

std::size_t slot(int node) { return static_cast<std::size_t>(node); }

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

    // The free spot beside any placed disc that comes nearest to near; past the right of
    // them all when every place beside them is taken.
    Spot nearestSpotNear(std::size_t disc, std::size_t near) const {
        Spot best;
        double right = discs_[near].x;
        for (std::size_t other = 0; other < discs_.size(); ++other) {
            if (!discs_[other].placed) continue;
            right = std::max(right, discs_[other].x + discs_[other].radius);
            Spot spot = nearestSpotBeside(disc, other, -1, discs_[near].x, discs_[near].y);
            if (spot.found && (!best.found || spot.distance < best.distance)) best = spot;
        }
        if (!best.found) best = {true, right + gap_ + discs_[disc].radius + KW_CIRCLE_ALLOWANCE, discs_[near].y};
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
                                       : kwPlaceAroundHub(problem, hub, backbone.hanging[index], tailor, nodeGap);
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

bool kwArrangeBackbone(KWLayoutProblem& problem, const KWPart& group, const KWCTailor& tailor, double nodeGap,
                       KWBox& box) {
    Backbone backbone = backboneOf(problem, group);
    if (backbone.members.size() < 2) return false;
    ClusterArrangement(problem, backbone, tailor, nodeGap).arrange(group, box);
    return true;
}
