// What the layout engines work on: a snapshot of the graph's nodes and edges by index.
#pragma once
#include <utility>
#include <vector>

class KWDigraph;
class KWNode;

using KWPart = std::vector<int>;

struct KWLayoutProblem {
    explicit KWLayoutProblem(KWDigraph& graph);

    std::vector<KWNode*> nodes;
    // Centres and sizes in world units.
    std::vector<double> x, y, width, height;
    // Edges in the graph's order, first end to second end, loops left out.
    std::vector<std::pair<int, int>> edges;
    // Both directions of every edge.
    std::vector<std::vector<int>> neighbours;
    // The second ends of the edges that leave each node.
    std::vector<std::vector<int>> successors;

    int count() const { return static_cast<int>(nodes.size()); }
    double diagonal(int node) const;
    // Sets of nodes joined by edges, each in node order, in the order of their first node.
    std::vector<KWPart> connectedParts() const;
    // Sets of nodes joined by edges inside part.
    std::vector<KWPart> connectedParts(const KWPart& part) const;
    void bounds(const KWPart& part, double& left, double& bottom, double& right, double& top) const;
    void translate(const KWPart& part, double dx, double dy);
    KWPart allNodes() const;
};

struct KWPackingSettings {
    double gapX;
    double gapY;
    // 0 rows centred on their middle, 1 aligned at their top, 2 at their bottom.
    int justification;
    // Width over height the arrangement aims for.
    double aspect;
};

struct KWBox {
    double left, bottom, right, top;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// Places the parts apart in rows so that no two of their boxes overlap; without boxes
// each part's box is the one around its nodes.
void kwPackParts(KWLayoutProblem& problem, const std::vector<KWPart>& parts, const KWPackingSettings& settings,
                 std::vector<KWBox> boxes = {});

// Spreads part's positions from their centre just enough that no two nodes, each grown by
// framePercent of its size, overlap. With a step percent the spreading grows in steps of
// that size. Returns the factor applied (1 when nothing overlapped).
double kwSpreadToRemoveOverlaps(KWLayoutProblem& problem, const KWPart& part, int framePercent, int stepPercent);

// Stretches positions along one axis so the layout's proportions approach width/height.
void kwStretchToAspect(KWLayoutProblem& problem, double targetWidth, double targetHeight);
