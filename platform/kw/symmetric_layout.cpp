// A spring model by the neato engine; the library then spreads the nodes until none
// overlaps another with its frame.
#include <cmath>
#include <cstdio>

#include "graphviz_graph.h"
#include "kw/kwconstants.h"
#include "kw/kwtailor.h"
#include "layout_engines.h"

namespace {

// The tailor's threshold 0.5 gives the engine its usual convergence threshold.
constexpr double KW_EPSILON_TO_ENGINE = 0.0002;

// Fixed notation with six decimals, without an exponent: 0.0001 becomes 0.000100, and values below
// half a millionth become zero.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

}  // namespace

// The coordinates in problem change only after the engine succeeds, so a KW_FAILED return leaves
// them as they were. A part of one node keeps its position.
int kwLayoutSymmetric(KWLayoutProblem& problem, const KWPart& part, const KWSTailor& tailor, double spacing) {
    if (part.size() == 1) return KW_OK;
    double magnify = kwSpacingMagnification(problem, part, tailor.magnifiedSpacing());
    KWGraphvizGraph graph(false);
    if (!graph.isOpen()) return KW_FAILED;
    graph.setGraphAttribute("start", std::to_string(tailor.randomSeed()));
    // A negative threshold counts as zero; 0.5 gives 0.5 * 0.0002 = 0.0001.
    graph.setGraphAttribute("epsilon", number(std::max(tailor.epsilon(), 0.0) * KW_EPSILON_TO_ENGINE));
    // Lets the engine leave overlaps in place, since kwSpreadToRemoveOverlaps deals with them at
    // the end.
    graph.setGraphAttribute("overlap", "true");
    // Makes the engine read the saved positions as points instead of inches.
    graph.setGraphAttribute("inputscale", "72");
    Agsym_t* position = tailor.useSavedCoordinates() ? graph.nodeAttribute("pos", "") : nullptr;
    Agsym_t* length = graph.edgeAttribute("len", "1.0");

    // Indexed by node number over the whole problem, so nodes outside this part stay null.
    // Successors therefore have to belong to the part as well.
    std::vector<Agnode_t*> handles(problem.nodes.size(), nullptr);
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        handles[slot] = graph.addNode(node, problem.width[slot], problem.height[slot]);
        if (!handles[slot]) return KW_FAILED;
        if (position) graph.set(handles[slot], position, number(problem.x[slot]) + "," + number(problem.y[slot]));
    }
    for (int node : part) {
        for (int successor : problem.successors[static_cast<std::size_t>(node)]) {
            Agedge_t* edge = graph.addEdge(handles[static_cast<std::size_t>(node)], handles[static_cast<std::size_t>(successor)]);
            if (!edge) return KW_FAILED;
            // Distance between centres: half of each diagonal plus the gap. Diagonals 50 and 30
            // with a magnified gap of 32 give 72 points, which are then converted to inches.
            double reach = (problem.diagonal(node) + problem.diagonal(successor)) / 2 + spacing * magnify;
            graph.set(edge, length, number(reach / KW_POINTS_PER_INCH));
        }
    }
    if (graph.layout("neato") != KW_OK) return KW_FAILED;
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        problem.x[slot] = KWGraphvizGraph::centreX(handles[slot]);
        problem.y[slot] = KWGraphvizGraph::centreY(handles[slot]);
    }
    kwSpreadToRemoveOverlaps(problem, part, tailor.regularNodeFramePercent(), tailor.shrinkagePercent());
    return KW_OK;
}
