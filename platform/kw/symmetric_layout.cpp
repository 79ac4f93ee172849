// A spring model: the neato engine's stress majorization for small parts, the multilevel
// sfdp engine for large ones, both followed by Graphviz's prism overlap removal, which
// moves nodes locally and keeps the drawing compact. Each node is given to the engine
// with its frame, so no two frames overlap afterwards.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphviz_graph.h"
#include "kw/kwconstants.h"
#include "kw/kwtailor.h"
#include "layout_engines.h"

namespace {

// The tailor's threshold 0.5 gives the engine its usual convergence threshold.
constexpr double KW_EPSILON_TO_ENGINE = 0.0002;
// Stress majorization runs in time growing with the square of the part; above this size
// the multilevel engine takes over.
constexpr std::size_t KW_LARGEST_STRESS_PART = 600;

// Fixed notation with six decimals, without an exponent: 0.0001 becomes 0.000100, and values below
// half a millionth become zero.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

double averageDiagonal(const KWLayoutProblem& problem, const KWPart& part) {
    double sum = 0.0;
    for (int node : part) sum += problem.diagonal(node);
    return sum / static_cast<double>(part.size());
}

}  // namespace

int kwLayoutSymmetric(KWLayoutProblem& problem, const KWPart& part, const KWSTailor& tailor, double spacing) {
    if (part.size() == 1) return KW_OK;
    double magnify = kwSpacingMagnification(problem, part, tailor.magnifiedSpacing());
    KWGraphvizGraph graph(false);
    if (!graph.isOpen()) return KW_FAILED;
    graph.setGraphAttribute("start", std::to_string(tailor.randomSeed()));
    graph.setGraphAttribute("epsilon", number(std::max(tailor.epsilon(), 0.0) * KW_EPSILON_TO_ENGINE));
    bool large = part.size() > KW_LARGEST_STRESS_PART;
    double grow = 1.0 + std::max(tailor.regularNodeFramePercent(), 0) / 100.0;
    graph.setGraphAttribute("overlap", "prism");
    if (large) graph.setGraphAttribute("K", number(averageDiagonal(problem, part) * grow / KW_POINTS_PER_INCH));
    graph.setGraphAttribute("inputscale", "72");
    Agsym_t* position = tailor.useSavedCoordinates() ? graph.nodeAttribute("pos", "") : nullptr;
    Agsym_t* length = graph.edgeAttribute("len", "1.0");

    std::vector<Agnode_t*> handles(problem.nodes.size(), nullptr);
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        handles[slot] = graph.addNode(node, problem.width[slot] * grow, problem.height[slot] * grow);
        if (!handles[slot]) return KW_FAILED;
        if (position) graph.set(handles[slot], position, number(problem.x[slot]) + "," + number(problem.y[slot]));
    }
    for (int node : part) {
        for (int successor : problem.successors[static_cast<std::size_t>(node)]) {
            Agedge_t* edge = graph.addEdge(handles[static_cast<std::size_t>(node)], handles[static_cast<std::size_t>(successor)]);
            if (!edge) return KW_FAILED;
            double reach = (problem.diagonal(node) + problem.diagonal(successor)) / 2 + spacing * magnify;
            graph.set(edge, length, number(reach / KW_POINTS_PER_INCH));
        }
    }
    // The multilevel engine draws from the C library's random numbers without seeding
    // them from the start seed; seeding them here makes the same seed give the same layout.
    if (large) {
        std::srand(static_cast<unsigned>(tailor.randomSeed()));
        srand48(tailor.randomSeed());
    }
    if (graph.layout(large ? "sfdp" : "neato") != KW_OK) return KW_FAILED;
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        problem.x[slot] = KWGraphvizGraph::centreX(handles[slot]);
        problem.y[slot] = KWGraphvizGraph::centreY(handles[slot]);
    }
    // Whatever overlap the removal left is spread away in the tailor's steps.
    kwSpreadToRemoveOverlaps(problem, part, tailor.regularNodeFramePercent(), tailor.shrinkagePercent());
    return KW_OK;
}
