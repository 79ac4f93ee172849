// Nodes placed on circles: the order around a circle, one circle with an optional node
// at its centre, or two circles around a hub.
#include "circle_rings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "kw/kwtailor.h"

namespace {

std::size_t slot(int node) { return static_cast<std::size_t>(node); }

// Distance between two circles of end nodes, in places along a circle.
constexpr double KW_RING_ROW_DISTANCE = 0.87;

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

}  // namespace

// Ring order: neighbours next to each other (depth-first from the node with most edges),
// or the angles of the present positions when the saved coordinates are to be kept.
KWPart kwRingOrder(const KWLayoutProblem& problem, KWPart ring, bool savedCoordinates) {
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
double kwPlaceRing(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap) {
    ring = kwRingOrder(problem, ring, tailor.useSavedCoordinates());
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
double kwPlaceAroundHub(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap) {
    ring = kwRingOrder(problem, ring, tailor.useSavedCoordinates());
    RingSpacing spacing = ringSpacing(problem, ring, tailor, nodeGap);
    double clearance = hubClearance(problem, hub, spacing, nodeGap);
    std::size_t inner = ring.size() / 2, outer = ring.size() - inner;
    double innerRadius = std::max(clearance, radiusFor(inner, spacing.step));
    double outerRadius = std::max(innerRadius + spacing.step * KW_RING_ROW_DISTANCE, radiusFor(outer, spacing.step));
    if (inner < 2 || outerRadius >= std::max(clearance, radiusFor(ring.size(), spacing.step)))
        return kwPlaceRing(problem, hub, ring, tailor, nodeGap);
    problem.x[slot(hub)] = 0;
    problem.y[slot(hub)] = 0;
    placeOnCircle(problem, ring, 0, inner, innerRadius, 0.0);
    placeOnCircle(problem, ring, inner, outer, outerRadius, 0.5);
    return outerRadius + std::max(spacing.widest, problem.diagonal(hub)) / 2 + KW_CIRCLE_ALLOWANCE;
}
