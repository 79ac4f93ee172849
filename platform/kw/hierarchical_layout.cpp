// Levels by the dot engine, then the library's own level rules: justification,
// stretched nodes, staggered end nodes and the minimum slope. Wide levels are folded
// before the engine runs: the end nodes hanging from one node go into a block of
// staggered rows under it, so that the drawing keeps a readable shape.
#include <algorithm>
#include <cmath>
#include <map>

#include "graphviz_graph.h"
#include "kw/kwconstants.h"
#include "kw/kwnode.h"
#include "kw/kwtailor.h"
#include "layout_engines.h"

namespace {

// A folded drawing is aimed at this many times the room its nodes need, as levels and
// edges leave gaps.
constexpr double KW_FOLDED_AREA_ALLOWANCE = 4.0;
// Upper bound of the row search in foldWideLevels, which ends here even when the drawing is still
// wider than aimed at, for instance because one level holds many small blocks that further rows no
// longer narrow.
constexpr int KW_MOST_FOLDED_ROWS = 64;

}  // namespace

// The factor is the part's longest node side divided by 32, but not below 1, so small nodes don't
// pull the spacing together. A longest side of 80 gives 2.5, one of 20 gives 1. Zero for
// magnifiedSpacing turns the scaling off.
double kwSpacingMagnification(const KWLayoutProblem& problem, const KWPart& part, int magnifiedSpacing) {
    constexpr double KW_UNMAGNIFIED_NODE_SIZE = 32.0;
    if (!magnifiedSpacing) return 1.0;
    double largest = 0.0;
    for (int node : part) {
        auto slot = static_cast<std::size_t>(node);
        largest = std::max({largest, problem.width[slot], problem.height[slot]});
    }
    return std::max(1.0, largest / KW_UNMAGNIFIED_NODE_SIZE);
}

namespace {

// One part's coordinates with the level axis named: "across" runs from level to level,
// "along" runs within a level.
struct LevelFrame {
    // A reference: across, along and the two size accessors return references into the problem's
    // own arrays, so assigning through a frame moves or resizes the node itself.
    KWLayoutProblem& problem;
    // True when the levels are columns running from left to right, so that "across" is x. False
    // when they are rows from top to bottom, so that "across" is y.
    bool vertical;
    // +1 when the first level lies toward larger "across" values (levels as rows, top first).
    double towardFirst() const { return vertical ? -1.0 : 1.0; }
    double& across(int node) { return vertical ? problem.x[slot(node)] : problem.y[slot(node)]; }
    double& along(int node) { return vertical ? problem.y[slot(node)] : problem.x[slot(node)]; }
    double& sizeAcross(int node) { return vertical ? problem.width[slot(node)] : problem.height[slot(node)]; }
    double& sizeAlong(int node) { return vertical ? problem.height[slot(node)] : problem.width[slot(node)]; }
    static std::size_t slot(int node) { return static_cast<std::size_t>(node); }
};

// Whether a node's stretch runs along the level. With levels as columns that means growing in
// height, which a node must be invertible to do.
bool stretchesAlongLevel(const KWNode& node, bool vertical) {
    return node.pHNode()->stretchable() && (!vertical || node.pHNode()->invertible());
}

// Edge counts from root, indexed by problem node rather than by position in the part. Nodes that
// can't be reached keep -1, which also serves as the mark for "not visited yet".
std::vector<int> breadthFirstDepths(const KWLayoutProblem& problem, int root) {
    std::vector<int> depth(problem.nodes.size(), -1);
    std::vector<int> queue{root};
    depth[LevelFrame::slot(root)] = 0;
    // Goes by index because the queue grows inside the loop, which would invalidate iterators.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        int node = queue[next];
        for (int neighbour : problem.neighbours[LevelFrame::slot(node)]) {
            if (depth[LevelFrame::slot(neighbour)] >= 0) continue;
            depth[LevelFrame::slot(neighbour)] = depth[LevelFrame::slot(node)] + 1;
            queue.push_back(neighbour);
        }
    }
    return depth;
}

// The first node of greatest depth, so ties go to the earlier one in the part and the result is
// repeatable. The part must not be empty.
int deepest(const KWPart& part, const std::vector<int>& depth) {
    int found = part.front();
    for (int node : part)
        if (depth[LevelFrame::slot(node)] > depth[LevelFrame::slot(found)]) found = node;
    return found;
}

// Undirected edges point away from the part's centre: the middle of its longest path
// (found by two breadth-first passes), so that the levels are as few as they can be.
std::vector<int> depthsFromCentre(const KWLayoutProblem& problem, const KWPart& part) {
    // In a tree the node farthest from an arbitrary start is one end of a longest path, and the
    // node farthest from that end is the other.
    int end = deepest(part, breadthFirstDepths(problem, part.front()));
    std::vector<int> fromEnd = breadthFirstDepths(problem, end);
    int otherEnd = deepest(part, fromEnd);
    std::vector<int> fromOtherEnd = breadthFirstDepths(problem, otherEnd);
    int length = fromEnd[LevelFrame::slot(otherEnd)];
    int centre = otherEnd;
    for (int node : part) {
        auto slot = LevelFrame::slot(node);
        // The two distances add up to the length just for nodes on a shortest path between the
        // ends; the second test picks the middle one. With length 4 it is two edges from either
        // end; with length 3 the division rounds down and it is one edge from otherEnd.
        if (fromEnd[slot] + fromOtherEnd[slot] == length && fromOtherEnd[slot] == length / 2) {
            centre = node;
            break;
        }
    }
    return breadthFirstDepths(problem, centre);
}

// Lines up the facing sides of a level's nodes: 1 for the side toward the first level, 2 for the
// opposite one. Other values keep the engine's positions.
void justifyLevels(LevelFrame& frame, const std::map<int, std::vector<int>>& levels, int justification) {
    if (justification != 1 && justification != 2) return;
    double toward = justification == 1 ? frame.towardFirst() : -frame.towardFirst();
    for (const auto& [rank, members] : levels) {
        // Multiplying by toward turns either side into a search for a maximum. With toward 1 and
        // nodes of size 20 and 40 centred at 100, the extreme is 120 and the centres become 110
        // and 100. Starting from a member rather than 0 matters because the products may be
        // negative.
        double extreme = toward * frame.across(members.front()) + frame.sizeAcross(members.front()) / 2;
        for (int node : members) extreme = std::max(extreme, toward * frame.across(node) + frame.sizeAcross(node) / 2);
        for (int node : members) frame.across(node) = toward * (extreme - frame.sizeAcross(node) / 2);
    }
}

// A stretchable node grows along its level over the centres of its neighbours, stopping
// short of any node beside it.
void stretchNode(LevelFrame& frame, const KWPart& part, int node, double gap) {
    // Works out the grown extent from the node's own one, so it can widen but not shrink. A node
    // with extent 40 to 60, neighbours centred at 0 and 100, and another node ending at 20 with
    // gap 5 ends up from 25 to 100: centre 62.5, size 75.
    const auto& neighbours = frame.problem.neighbours[LevelFrame::slot(node)];
    if (neighbours.empty()) return;
    double ownLow = frame.along(node) - frame.sizeAlong(node) / 2;
    double ownHigh = frame.along(node) + frame.sizeAlong(node) / 2;
    double low = ownLow, high = ownHigh;
    for (int neighbour : neighbours) {
        low = std::min(low, frame.along(neighbour));
        high = std::max(high, frame.along(neighbour));
    }
    double acrossLow = frame.across(node) - frame.sizeAcross(node) / 2;
    double acrossHigh = frame.across(node) + frame.sizeAcross(node) / 2;
    for (int other : part) {
        if (other == node) continue;
        double otherAcrossLow = frame.across(other) - frame.sizeAcross(other) / 2;
        double otherAcrossHigh = frame.across(other) + frame.sizeAcross(other) / 2;
        // Nodes that share no "across" range with this one lie on other levels and can't be in its
        // way; touching sides don't count as sharing.
        if (otherAcrossHigh <= acrossLow || otherAcrossLow >= acrossHigh) continue;
        double otherLow = frame.along(other) - frame.sizeAlong(other) / 2;
        double otherHigh = frame.along(other) + frame.sizeAlong(other) / 2;
        // The inner min and max keep the node's original extent even when a node beside it is
        // already nearer than the gap.
        if (otherHigh <= ownLow) low = std::max(low, std::min(otherHigh + gap, ownLow));
        if (otherLow >= ownHigh) high = std::min(high, std::max(otherLow - gap, ownHigh));
    }
    frame.along(node) = (low + high) / 2;
    frame.sizeAlong(node) = high - low;
}

// Moves every second end node of a level, counted in order along it, away from the first level.
// The caller widens the level distance by the same amount to make room.
void staggerEndNodes(LevelFrame& frame, const std::map<int, std::vector<int>>& levels, double by) {
    for (const auto& [rank, members] : levels) {
        std::vector<int> ends;
        for (int node : members)
            if (frame.problem.neighbours[LevelFrame::slot(node)].size() == 1) ends.push_back(node);
        std::sort(ends.begin(), ends.end(), [&](int a, int b) { return frame.along(a) < frame.along(b); });
        for (std::size_t index = 1; index < ends.size(); index += 2) frame.across(ends[index]) -= frame.towardFirst() * by;
    }
}

// Spreads the levels apart until every edge between levels rises at least by the slope.
void enforceMinimumSlope(LevelFrame& frame, const KWPart& part, const std::vector<int>& rankOf, int percent) {
    // Finds the one factor that satisfies the flattest edge and applies it to the whole part. At
    // 50 percent, an edge with run 200 and rise 40 needs 0.5 * 200 / 40 = 2.5.
    if (percent <= 0) return;
    double slope = percent / 100.0, factor = 1.0;
    for (int node : part) {
        for (int successor : frame.problem.successors[LevelFrame::slot(node)]) {
            // Edges within a level can't be made steeper by moving levels apart, and a small rise
            // left by justification or staggering would demand a huge factor.
            if (rankOf[LevelFrame::slot(node)] == rankOf[LevelFrame::slot(successor)]) continue;
            double rise = std::fabs(frame.across(node) - frame.across(successor));
            double run = std::fabs(frame.along(node) - frame.along(successor));
            if (rise > 0) factor = std::max(factor, slope * run / rise);
        }
    }
    // The cap keeps a long, flat edge from blowing up the drawing; such an edge may then stay
    // below the requested slope.
    factor = std::min(factor, KW_MAX_AXIS_STRETCH);
    if (factor <= 1.0) return;
    double first = frame.across(part.front());
    for (int node : part) frame.across(node) = first + (frame.across(node) - first) * factor;
}

// An edge in the direction the engine is to see it, which for undirected layouts may be the
// reverse of the stored one.
struct LevelEdge {
    int tail;
    int head;
};

// End nodes hanging from one node, folded into rows of a block under it. Odd rows are
// set off by half a cell so that edges to lower rows pass between the nodes above.
struct FoldedBlock {
    int tail;
    std::vector<int> members;
    int rows = 1;
    int columns = 1;
    // Cell sizes come from the largest member plus the node gap, so members of different sizes fit
    // the same grid.
    double cellAlong = 0.0;
    double cellAcross = 0.0;
    // The single box that stands for the whole block in the engine's graph. It belongs to that
    // graph, so it can be used only while the graph exists.
    Agnode_t* handle = nullptr;
    // With more than one row, the odd rows' shift takes another half cell: 4 columns in 3 rows
    // need 4.5 cells.
    double sizeAlong() const { return columns * cellAlong + (rows > 1 ? cellAlong / 2 : 0.0); }
    double sizeAcross() const { return rows * cellAcross; }
};

// Each node's level as the engine will about give it: its distance along the edges from
// the nearest node no edge enters.
std::vector<int> levelsFromSources(const KWLayoutProblem& problem, const KWPart& part, const std::vector<LevelEdge>& edges) {
    // An estimate, as the shortest way counts: with edges a to b, b to c and a to c, c gets level
    // 1 here, while the engine places it below b at 2.
    std::vector<std::vector<int>> heads(problem.nodes.size());
    std::vector<char> entered(problem.nodes.size(), 0);
    for (const LevelEdge& edge : edges) {
        heads[LevelFrame::slot(edge.tail)].push_back(edge.head);
        entered[LevelFrame::slot(edge.head)] = 1;
    }
    std::vector<int> level(problem.nodes.size(), -1);
    std::vector<int> queue;
    for (int node : part)
        if (!entered[LevelFrame::slot(node)]) level[LevelFrame::slot(node)] = 0, queue.push_back(node);
    // When every node is entered, as in a cycle, there is no source and the first node has to
    // serve as one. Nodes not reached from any start keep -1.
    if (queue.empty()) level[LevelFrame::slot(part.front())] = 0, queue.push_back(part.front());
    for (std::size_t next = 0; next < queue.size(); ++next) {
        for (int head : heads[LevelFrame::slot(queue[next])]) {
            if (level[LevelFrame::slot(head)] >= 0) continue;
            level[LevelFrame::slot(head)] = level[LevelFrame::slot(queue[next])] + 1;
            queue.push_back(head);
        }
    }
    return level;
}

// Folds the end nodes hanging from each node into the fewest rows that make each level's
// blocks, side by side, no wider than the part, drawn as wide as it is deep times aspect,
// should be.
std::vector<FoldedBlock> foldWideLevels(LevelFrame& frame, const KWPart& part, const std::vector<LevelEdge>& edges,
                                        double nodeGap, double levelGap, double aspect) {
    std::vector<int> blockOf(frame.problem.nodes.size(), -1);
    std::vector<FoldedBlock> blocks;
    for (const LevelEdge& edge : edges) {
        // Only an end node at the head of its edge can be folded, since the block goes on the
        // level after the tail.
        if (frame.problem.neighbours[LevelFrame::slot(edge.head)].size() != 1) continue;
        int& block = blockOf[LevelFrame::slot(edge.tail)];
        if (block < 0) {
            block = static_cast<int>(blocks.size());
            blocks.push_back({edge.tail, {}});
        }
        // Taken after the push_back above, which may move the blocks in memory.
        FoldedBlock& folded = blocks[static_cast<std::size_t>(block)];
        folded.members.push_back(edge.head);
        folded.cellAlong = std::max(folded.cellAlong, frame.sizeAlong(edge.head) + nodeGap);
        folded.cellAcross = std::max(folded.cellAcross, frame.sizeAcross(edge.head) + nodeGap);
    }
    double area = 0.0;
    for (int node : part) area += (frame.sizeAlong(node) + nodeGap) * (frame.sizeAcross(node) + levelGap);
    // Solves width = aspect * depth together with width * depth = allowance * area. A hundred
    // nodes taking 50 by 50 with their gaps have an area of 250000, which at aspect 1 gives a
    // width of 1000. The lower limit on aspect keeps the width above zero.
    double foldedWidth = std::sqrt(KW_FOLDED_AREA_ALLOWANCE * std::max(aspect, 0.01) * area);
    std::vector<int> level = levelsFromSources(frame.problem, part, edges);
    // Sets rows and columns of the blocks for a row limit and returns the widest level's width.
    // Blocks whose tails share a level stand side by side, so their widths add up. Ten members in
    // 3 rows get (10 + 2) / 3 = 4 columns.
    auto foldInto = [&](int rows) {
        std::map<int, double> widths;
        double widest = 0.0;
        for (FoldedBlock& block : blocks) {
            int count = static_cast<int>(block.members.size());
            block.rows = std::min(rows, count);
            block.columns = (count + block.rows - 1) / block.rows;
            double& width = widths[level[LevelFrame::slot(block.tail)]];
            width += block.sizeAlong() + nodeGap;
            widest = std::max(widest, width);
        }
        return widest;
    };
    // The last call leaves its rows and columns in the blocks, so they match the limit at which
    // the search ends.
    int rows = 1;
    while (foldInto(rows) > foldedWidth && rows < KW_MOST_FOLDED_ROWS) ++rows;
    // Blocks of a single row gain nothing from folding; they are dropped and their members go to
    // the engine as ordinary nodes.
    std::vector<FoldedBlock> folded;
    for (FoldedBlock& block : blocks)
        if (block.rows > 1) folded.push_back(std::move(block));
    return folded;
}

// Spreads the members over the box the engine placed, row by row, starting with the row nearest
// the tail. Three rows of 30 lie at +30, 0 and -30 from the box's centre, measured toward the
// first level.
void placeFoldedBlock(LevelFrame& frame, const FoldedBlock& block) {
    double alongLow = (frame.vertical ? KWGraphvizGraph::centreY(block.handle) : KWGraphvizGraph::centreX(block.handle)) -
                      block.sizeAlong() / 2;
    double acrossCentre = frame.vertical ? KWGraphvizGraph::centreX(block.handle) : KWGraphvizGraph::centreY(block.handle);
    double firstRow = acrossCentre + frame.towardFirst() * (block.sizeAcross() / 2 - block.cellAcross / 2);
    for (std::size_t index = 0; index < block.members.size(); ++index) {
        int row = static_cast<int>(index) / block.columns, column = static_cast<int>(index) % block.columns;
        int node = block.members[index];
        // The 0.5 takes the centre of the cell. With 4 columns, index 5 is row 1, column 1, and
        // lies 1 + 0.5 + 0.5 = 2 cells from the low side.
        frame.along(node) = alongLow + (column + 0.5 + (row % 2) * 0.5) * block.cellAlong;
        frame.across(node) = firstRow - frame.towardFirst() * row * block.cellAcross;
    }
}

}  // namespace

// Node positions are written only once the engine has succeeded, so KW_FAILED leaves the
// coordinates as they were.
int kwLayoutHierarchical(KWLayoutProblem& problem, const KWPart& part, const KWHTailor& tailor, double aspect) {
    bool vertical = tailor.hlevelOrientation() == 1;
    LevelFrame frame{problem, vertical};
    double magnify = kwSpacingMagnification(problem, part, tailor.magnifiedSpacing());
    double stagger = tailor.staggerEndNodes() ? std::max(tailor.staggerEndNodesBy(), 0) : 0;
    KWGraphvizGraph graph(true);
    if (!graph.isOpen()) return KW_FAILED;
    graph.setGraphAttribute("rankdir", vertical ? "LR" : "TB");
    graph.setGraphAttribute("nodesep", kwInches(tailor.hnodeSpacing() * magnify));
    // The stagger is added so that end nodes moved out of their level still keep the level spacing
    // to the next.
    graph.setGraphAttribute("ranksep", kwInches(tailor.hlevelSpacing() * magnify + stagger));

    // Indexed by problem node; entries for folded nodes and for nodes outside the part stay null.
    std::vector<Agnode_t*> handles(problem.nodes.size(), nullptr);
    // These nodes enter folding and the engine at their base size, so that no room is kept for an
    // earlier stretch; stretchNode lengthens them afterwards.
    for (int node : part)
        if (stretchesAlongLevel(*problem.nodes[LevelFrame::slot(node)], vertical))
            frame.sizeAlong(node) = std::max(tailor.stretchableSize(), 1);
    std::vector<int> depth;
    if (tailor.undirected()) depth = depthsFromCentre(problem, part);
    std::vector<LevelEdge> edges;
    for (int node : part) {
        for (int successor : problem.successors[LevelFrame::slot(node)]) {
            int tail = node, head = successor;
            if (!depth.empty()) {
                int tailDepth = depth[LevelFrame::slot(tail)], headDepth = depth[LevelFrame::slot(head)];
                // Edges run from smaller to greater depth, and between equal depths from the
                // smaller index to the larger. This is a strict order, so the redirected edges
                // can't form a cycle.
                if (headDepth < tailDepth || (headDepth == tailDepth && head < tail)) std::swap(tail, head);
            }
            edges.push_back({tail, head});
        }
    }
    double nodeGap = tailor.hnodeSpacing() * magnify;
    // The aspect for folding is the extent along a level over the extent across levels. With
    // levels as columns that is height over width, hence the inverse: 2 becomes 0.5.
    double levelAspect = vertical ? 1.0 / std::max(aspect, 0.01) : aspect;
    std::vector<FoldedBlock> blocks =
        foldWideLevels(frame, part, edges, nodeGap, tailor.hlevelSpacing() * magnify + stagger, levelAspect);
    std::vector<char> folded(problem.nodes.size(), 0);
    for (const FoldedBlock& block : blocks)
        for (int node : block.members) folded[LevelFrame::slot(node)] = 1;
    for (int node : part) {
        if (folded[LevelFrame::slot(node)]) continue;
        handles[LevelFrame::slot(node)] = graph.addNode(node, problem.width[LevelFrame::slot(node)],
                                                        problem.height[LevelFrame::slot(node)]);
        if (!handles[LevelFrame::slot(node)]) return KW_FAILED;
    }
    for (FoldedBlock& block : blocks) {
        double width = vertical ? block.sizeAcross() : block.sizeAlong();
        double height = vertical ? block.sizeAlong() : block.sizeAcross();
        // Counting on from the problem's node count keeps the box's index apart from those of real
        // nodes, and one block per tail keeps it unique among boxes.
        block.handle = graph.addNode(problem.count() + block.tail, width, height);
        if (!block.handle || !graph.addEdge(handles[LevelFrame::slot(block.tail)], block.handle)) return KW_FAILED;
    }
    for (const LevelEdge& edge : edges) {
        // The edge from the tail to the block's box already stands for these.
        if (folded[LevelFrame::slot(edge.head)]) continue;
        if (!graph.addEdge(handles[LevelFrame::slot(edge.tail)], handles[LevelFrame::slot(edge.head)])) return KW_FAILED;
    }
    if (graph.layout("dot") != KW_OK) return KW_FAILED;

    std::vector<int> rankOf(problem.nodes.size(), 0);
    std::map<int, std::vector<int>> levels;
    // Folded nodes get a rank, which the slope rule needs, but stay out of levels: justification
    // or staggering would pull their rows apart.
    for (const FoldedBlock& block : blocks) {
        placeFoldedBlock(frame, block);
        for (int node : block.members) rankOf[LevelFrame::slot(node)] = KWGraphvizGraph::rank(block.handle);
    }
    for (int node : part) {
        if (folded[LevelFrame::slot(node)]) continue;
        Agnode_t* handle = handles[LevelFrame::slot(node)];
        problem.x[LevelFrame::slot(node)] = KWGraphvizGraph::centreX(handle);
        problem.y[LevelFrame::slot(node)] = KWGraphvizGraph::centreY(handle);
        rankOf[LevelFrame::slot(node)] = KWGraphvizGraph::rank(handle);
        levels[rankOf[LevelFrame::slot(node)]].push_back(node);
    }
    // The order matters. Justification sets a level's "across" positions anew and would undo
    // staggering, so it comes first; the slope is measured last, on the positions the other steps
    // leave.
    justifyLevels(frame, levels, tailor.hlevelJustification());
    for (int node : part) {
        const KWHNode& levelPart = *problem.nodes[LevelFrame::slot(node)]->pHNode();
        if (!levelPart.stretchable()) continue;
        // With levels as columns, a stretchable node that isn't invertible still grows in width,
        // so it gets a frame whose "along" is x.
        LevelFrame stretchFrame{problem, vertical && levelPart.invertible()};
        stretchNode(stretchFrame, part, node, tailor.hnodeSpacing() * magnify / 2);
    }
    if (stagger > 0) staggerEndNodes(frame, levels, stagger);
    enforceMinimumSlope(frame, part, rankOf, tailor.minimumSlopePercent());
    return KW_OK;
}
