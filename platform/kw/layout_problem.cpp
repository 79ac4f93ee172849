/*
 * Holds the geometry the layout styles share: it turns a graph into arrays, splits them into
 * connected parts, packs parts into rows, spreads nodes apart and stretches the whole toward a
 * proportion. The constructor reads the graph once; after that only the arrays change, so the
 * caller has to write the results back. One index stands for the same node in every per-node
 * array. Positions are centres with y growing upward, and the functions that move nodes leave
 * their sizes alone.
 */
#include "layout_problem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"

KWLayoutProblem::KWLayoutProblem(KWDigraph& graph) {
    int count = static_cast<int>(graph.numberOfNodes());
    nodes.reserve(static_cast<std::size_t>(count));
    // Edges name their ends by pointer, so this map turns them into indexes. Both ends must be
    // nodes of this graph, because a lookup of an unknown pointer would add it with index 0.
    std::unordered_map<const KWNode*, int> indexOf;
    indexOf.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        KWNode* node = graph.nodeAt(static_cast<std::size_t>(index));
        nodes.push_back(node);
        indexOf.emplace(node, index);
        x.push_back(static_cast<double>(node->x()));
        y.push_back(static_cast<double>(node->y()));
        width.push_back(static_cast<double>(node->width()));
        height.push_back(static_cast<double>(node->height()));
    }
    neighbours.resize(static_cast<std::size_t>(count));
    successors.resize(static_cast<std::size_t>(count));
    for (std::size_t index = 0; index < graph.numberOfEdges(); ++index) {
        KWEdge* edge = graph.edgeAt(index);
        int first = indexOf[edge->pFirstNode()];
        int second = indexOf[edge->pSecondNode()];
        // No node is therefore its own neighbour. Parallel edges are kept, so a node can appear
        // several times in a neighbour list.
        if (first == second) continue;
        edges.emplace_back(first, second);
        neighbours[static_cast<std::size_t>(first)].push_back(second);
        successors[static_cast<std::size_t>(first)].push_back(second);
        neighbours[static_cast<std::size_t>(second)].push_back(first);
    }
}

// This is the diameter of the circle around the node's box: 30 by 40 gives 50.
double KWLayoutProblem::diagonal(int node) const {
    return std::hypot(width[static_cast<std::size_t>(node)], height[static_cast<std::size_t>(node)]);
}

KWPart KWLayoutProblem::allNodes() const {
    KWPart part(nodes.size());
    for (int index = 0; index < count(); ++index) part[static_cast<std::size_t>(index)] = index;
    return part;
}

std::vector<KWPart> KWLayoutProblem::connectedParts() const { return connectedParts(allNodes()); }

// The search doesn't cross nodes outside the given part, so two nodes linked only through an
// outside node end up in different results.
std::vector<KWPart> KWLayoutProblem::connectedParts(const KWPart& part) const {
    std::vector<char> inPart(nodes.size(), 0), seen(nodes.size(), 0);
    for (int node : part) inPart[static_cast<std::size_t>(node)] = 1;
    std::vector<KWPart> parts;
    for (int start : part) {
        if (seen[static_cast<std::size_t>(start)]) continue;
        KWPart found{start};
        seen[static_cast<std::size_t>(start)] = 1;
        for (std::size_t next = 0; next < found.size(); ++next) {
            for (int neighbour : neighbours[static_cast<std::size_t>(found[next])]) {
                auto slot = static_cast<std::size_t>(neighbour);
                if (!inPart[slot] || seen[slot]) continue;
                // Marked when queued and not when visited, so a node reachable by several edges
                // enters the list once.
                seen[slot] = 1;
                found.push_back(neighbour);
            }
        }
        // The search finds nodes in breadth-first order; sorting brings back node order.
        std::sort(found.begin(), found.end());
        parts.push_back(std::move(found));
    }
    return parts;
}

void KWLayoutProblem::bounds(const KWPart& part, double& left, double& bottom, double& right, double& top) const {
    // The limits start inverted so that the first node replaces them all. An empty part leaves
    // them inverted, so callers should pass at least one node.
    left = bottom = std::numeric_limits<double>::max();
    right = top = std::numeric_limits<double>::lowest();
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        left = std::min(left, x[slot] - width[slot] / 2);
        right = std::max(right, x[slot] + width[slot] / 2);
        bottom = std::min(bottom, y[slot] - height[slot] / 2);
        top = std::max(top, y[slot] + height[slot] / 2);
    }
}

void KWLayoutProblem::translate(const KWPart& part, double dx, double dy) {
    for (int node : part) {
        x[static_cast<std::size_t>(node)] += dx;
        y[static_cast<std::size_t>(node)] += dy;
    }
}

void kwPackParts(KWLayoutProblem& problem, const std::vector<KWPart>& parts, const KWPackingSettings& settings,
                 std::vector<KWBox> boxes) {
    if (parts.size() < 2) return;
    // Boxes from the caller are used only when there is one for each part; otherwise they are
    // measured here.
    if (boxes.size() != parts.size()) {
        boxes.resize(parts.size());
        for (std::size_t index = 0; index < parts.size(); ++index)
            problem.bounds(parts[index], boxes[index].left, boxes[index].bottom, boxes[index].right, boxes[index].top);
    }
    double area = 0.0, widest = 0.0;
    std::vector<std::size_t> order(parts.size());
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // The gaps count as part of each box's area, so the row width estimate allows for them.
        area += (boxes[index].width() + settings.gapX) * (boxes[index].height() + settings.gapY);
        widest = std::max(widest, boxes[index].width());
        order[index] = index;
    }
    // Tallest first keeps rows even; equal heights keep the graph's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].height() > boxes[b].height(); });
    // An area of 20000 at aspect 2 gives rows 200 wide, for about 100 of height. The widest part
    // sets the minimum so that each part fits into a row, and the floor of 0.01 keeps the root's
    // argument from going negative.
    double rowWidth = std::max(widest, std::sqrt(area * std::max(settings.aspect, 0.01)));
    double cursorX = 0.0, rowTop = 0.0, rowHeight = 0.0;
    // Parts wait here with their left edges, because their vertical place depends on the row's
    // height, known only once the row is complete.
    std::vector<std::pair<std::size_t, double>> row;
    auto placeRow = [&]() {
        for (auto [index, left] : row) {
            const KWBox& box = boxes[index];
            double top = rowTop;
            // In a row 100 high with its top at 0, a box 40 high gets its top at -30 when centred,
            // at 0 for justification 1 and at -60 for 2.
            if (settings.justification == 0) top = rowTop - (rowHeight - box.height()) / 2;
            if (settings.justification == 2) top = rowTop - (rowHeight - box.height());
            // The move is the wanted corner minus the present one, so a part may start anywhere.
            problem.translate(parts[index], left - box.left, top - box.top);
        }
        rowTop -= rowHeight + settings.gapY;
        row.clear();
        cursorX = 0.0;
        rowHeight = 0.0;
    };
    for (std::size_t index : order) {
        // The first part of a row is accepted without a width check; otherwise an empty row could
        // be closed and leave a stray gap.
        if (!row.empty() && cursorX + boxes[index].width() > rowWidth) placeRow();
        row.emplace_back(index, cursorX);
        cursorX += boxes[index].width() + settings.gapX;
        rowHeight = std::max(rowHeight, boxes[index].height());
    }
    // The loop closes a row only when the next part doesn't fit, so the last one is still waiting.
    placeRow();
}

namespace {

// Distances two nodes' centres must keep on each axis; two spare units keep integer
// rounding of the centres from bringing them back into contact.
struct Extent {
    double halfWidth;
    double halfHeight;
};

constexpr double KW_ROUNDING_ALLOWANCE = 2.0;

}  // namespace

// Finds the smallest common factor that separates every overlapping pair, then scales all
// positions about the part's centre. A common factor of at least 1 keeps the arrangement's shape
// and never brings two centres closer.
double kwSpreadToRemoveOverlaps(KWLayoutProblem& problem, const KWPart& part, int framePercent, int stepPercent) {
    if (part.size() < 2) return 1.0;
    double grow = 1.0 + std::max(framePercent, 0) / 100.0;
    std::vector<Extent> extents;
    std::vector<std::size_t> order(part.size());
    for (std::size_t index = 0; index < part.size(); ++index) {
        auto slot = static_cast<std::size_t>(part[index]);
        // A frame of 20 percent turns a width of 100 into a half width of 60.
        extents.push_back({problem.width[slot] * grow / 2, problem.height[slot] * grow / 2});
        order[index] = index;
    }
    auto at = [&](std::size_t index) { return static_cast<std::size_t>(part[index]); };
    // Nodes on the same spot cannot be spread apart: they are set side by side first.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(problem.x[at(a)], problem.y[at(a)]) < std::pair(problem.x[at(b)], problem.y[at(b)]);
    });
    for (std::size_t index = 1; index < order.size(); ++index) {
        std::size_t previous = at(order[index - 1]), current = at(order[index]);
        if (problem.x[current] == problem.x[previous] && problem.y[current] == problem.y[previous])
            problem.x[current] += extents[order[index - 1]].halfWidth + extents[order[index]].halfWidth +
                                  KW_ROUNDING_ALLOWANCE;
    }
    // Sorting by left edge lets the inner loop stop at the first node that starts beyond the reach
    // of the current one, as the rest start no further left.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return problem.x[at(a)] - extents[a].halfWidth < problem.x[at(b)] - extents[b].halfWidth;
    });
    double factor = 1.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::size_t a = order[i];
        double reach = problem.x[at(a)] + extents[a].halfWidth + KW_ROUNDING_ALLOWANCE;
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            std::size_t b = order[j];
            if (problem.x[at(b)] - extents[b].halfWidth > reach) break;
            double needX = extents[a].halfWidth + extents[b].halfWidth + KW_ROUNDING_ALLOWANCE;
            double needY = extents[a].halfHeight + extents[b].halfHeight + KW_ROUNDING_ALLOWANCE;
            double dx = std::fabs(problem.x[at(a)] - problem.x[at(b)]);
            double dy = std::fabs(problem.y[at(a)] - problem.y[at(b)]);
            // Enough distance on one axis is enough, whatever the other one shows.
            if (dx >= needX || dy >= needY) continue;
            // With centres level on one axis, scaling can't part them there, so the largest double
            // leaves the choice to the other axis.
            double byX = dx > 0 ? needX / dx : std::numeric_limits<double>::max();
            double byY = dy > 0 ? needY / dy : std::numeric_limits<double>::max();
            // Each pair takes its cheaper axis and the costliest pair decides. Needs of 52 and 32
            // against distances of 26 and 20 give 2 and 1.6, so this pair asks for 1.6.
            factor = std::max(factor, std::min(byX, byY));
        }
    }
    if (factor <= 1.0) return 1.0;
    if (stepPercent > 0) {
        double step = 1.0 + stepPercent / 100.0;
        // Rounds up to a whole power of the step: a factor of 1.3 in steps of 10 percent becomes
        // 1.1 cubed, 1.331. The tiny subtraction keeps an exact power from being pushed to the
        // next one by floating-point error.
        factor = std::pow(step, std::ceil(std::log(factor) / std::log(step) - 1e-12));
    }
    double left, bottom, right, top;
    problem.bounds(part, left, bottom, right, top);
    double centreX = (left + right) / 2, centreY = (bottom + top) / 2;
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        problem.x[slot] = centreX + (problem.x[slot] - centreX) * factor;
        problem.y[slot] = centreY + (problem.y[slot] - centreY) * factor;
    }
    return factor;
}

// One axis is stretched and the other left alone, so nothing shrinks. A layout of 200 by 200 with
// a target of 400 by 200 has its x positions doubled, if the cap allows it. Sizes don't grow, so
// the proportions only come near the target.
void kwStretchToAspect(KWLayoutProblem& problem, double targetWidth, double targetHeight) {
    if (targetWidth <= 0 || targetHeight <= 0 || problem.count() < 2) return;
    KWPart all = problem.allNodes();
    double left, bottom, right, top;
    problem.bounds(all, left, bottom, right, top);
    double width = right - left, height = top - bottom;
    // Guards the divisions below, since a flat layout has no usable proportion.
    if (width <= 0 || height <= 0) return;
    double wanted = targetWidth / targetHeight, actual = width / height;
    bool wider = actual < wanted;
    double factor = std::min(wider ? wanted / actual : actual / wanted, KW_MAX_AXIS_STRETCH);
    double centre = wider ? (left + right) / 2 : (bottom + top) / 2;
    std::vector<double>& axis = wider ? problem.x : problem.y;
    for (double& value : axis) value = centre + (value - centre) * factor;
}
