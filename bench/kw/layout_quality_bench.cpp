// How readable each layout style's drawings of bus networks are, beside the same graph
// laid out by Graphviz's own engines: overlapping icon pairs, edge crossings, drawing
// size, elements beyond the console's range and time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphviz_graph.h"
#include "kw/kw.h"

namespace {

constexpr long KW_ICON_SIDE = 64;
constexpr long KW_BUS_WIDTH = 48;
constexpr long KW_BUS_HEIGHT = 16;
// The table heading in main spells this limit out as >10000, so the two have to change together.
constexpr long KW_CONSOLE_RANGE = 10000;
constexpr unsigned KW_NETWORK_SEED = 14;
// Engines whose run time grows with the square of the size are left out above this.
constexpr std::size_t KW_LARGEST_QUADRATIC_RUN = 1000;

// x and y are the centre, and y grows upwards, so top() is the larger value.
struct Box {
    double x, y, width, height;
    double left() const { return x - width / 2; }
    double right() const { return x + width / 2; }
    double bottom() const { return y - height / 2; }
    double top() const { return y + height / 2; }
};

// Edges hold indices into boxes, so the order of boxes must not change once edges exist.
struct Drawing {
    std::vector<Box> boxes;
    std::vector<std::pair<int, int>> edges;
};

struct Figures {
    long overlaps = 0;
    long crossings = 0;
    double width = 0, height = 0;
    long beyondRange = 0;
    double seconds = 0;
};

// A bus network: buses of 5 to 30 devices (mostly workstations, some servers), each
// joined to the backbone by a router to an earlier bus; every eighth router joins a
// third bus, so the backbone has cycles.
void buildBusNetwork(KWDigraph& graph, std::size_t elements) {
    // The fixed seed gives every style and engine the same network. Raw generator output is
    // reduced with % because a library distribution may give other results with another standard
    // library. Adding, removing or reordering a call to random() changes what follows it in the
    // network.
    std::mt19937 random(KW_NETWORK_SEED);
    graph.emptyTopology();
    std::vector<KWNode*> buses;
    auto add = [&](const std::string& name, long width, long height) {
        KWNode* node = graph.addNode();
        node->resizeWithoutOcclude(width, height);
        node->pNameText()->pString(name.c_str());
        return node;
    };
    std::size_t routers = 0;
    // The size is checked before a bus but not before its router, so the network can end one node
    // above elements: at 199 of 200, a bus and its router make 201.
    while (graph.numberOfNodes() < elements) {
        KWNode* bus = add("bus" + std::to_string(buses.size()), KW_BUS_WIDTH, KW_BUS_HEIGHT);
        bus->pHNode()->stretchable(1);
        bus->pHNode()->invertible(1);
        if (!buses.empty()) {
            KWNode* router = add("router" + std::to_string(routers), KW_ICON_SIDE, KW_ICON_SIDE);
            // The new bus joins the list only after its router is wired, so this draw cannot pick
            // the new bus itself.
            graph.addEdge(router, buses[random() % buses.size()]);
            graph.addEdge(router, bus);
            if (++routers % 8 == 0 && buses.size() > 2) graph.addEdge(router, buses[random() % buses.size()]);
        }
        buses.push_back(bus);
        std::size_t devices = 5 + random() % 26;
        for (std::size_t device = 0; device < devices && graph.numberOfNodes() < elements; ++device) {
            bool server = random() % 6 == 0;
            KWNode* node = add((server ? "server" : "ws") + std::to_string(graph.numberOfNodes()), KW_ICON_SIDE,
                               KW_ICON_SIDE);
            graph.addEdge(bus, node);
        }
    }
}

Drawing drawingOf(const KWDigraph& graph) {
    Drawing drawing;
    std::vector<const KWNode*> nodes;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWNode* node = graph.nodeAt(index);
        nodes.push_back(node);
        drawing.boxes.push_back({double(node->x()), double(node->y()), double(node->width()), double(node->height())});
    }
    for (std::size_t index = 0; index < graph.numberOfEdges(); ++index) {
        const KWEdge* edge = graph.edgeAt(index);
        auto first = std::find(nodes.begin(), nodes.end(), edge->pFirstNode()) - nodes.begin();
        auto second = std::find(nodes.begin(), nodes.end(), edge->pSecondNode()) - nodes.begin();
        drawing.edges.emplace_back(int(first), int(second));
    }
    return drawing;
}

// Sweeps the boxes from left to right. Once a box starts at or beyond a.right(), so do all later
// ones, and the inner loop can stop. Strict comparisons leave out boxes that only touch: two
// 64-wide icons at x = 0 and x = 64 meet at 32 and do not count, while at 63 they do if their
// heights overlap as well.
long overlappingPairs(const std::vector<Box>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left() < boxes[b].left(); });
    long pairs = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Box& a = boxes[order[i]];
        for (std::size_t j = i + 1; j < order.size() && boxes[order[j]].left() < a.right(); ++j) {
            const Box& b = boxes[order[j]];
            if (b.bottom() < a.top() && a.bottom() < b.top()) ++pairs;
        }
    }
    return pairs;
}

// Cross product whose sign tells on which side of the line the point lies, with 0 meaning on the
// line. From (0,0) to (10,0), the point (5,3) gives 30, a positive value for the left side.
double side(const Box& from, const Box& to, const Box& point) {
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
}

// Pairs of straight edges between centres that cross; edges sharing an end never count.
long crossingPairs(const Drawing& drawing) {
    const auto& edges = drawing.edges;
    const auto& at = drawing.boxes;
    std::vector<std::size_t> order(edges.size());
    auto low = [&](std::size_t e) { return std::min(at[edges[e].first].x, at[edges[e].second].x); };
    auto high = [&](std::size_t e) { return std::max(at[edges[e].first].x, at[edges[e].second].x); };
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    long pairs = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [a1, a2] = edges[order[i]];
        for (std::size_t j = i + 1; j < order.size() && low(order[j]) <= high(order[i]); ++j) {
            auto [b1, b2] = edges[order[j]];
            if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2) continue;
            double s1 = side(at[a1], at[a2], at[b1]), s2 = side(at[a1], at[a2], at[b2]);
            double s3 = side(at[b1], at[b2], at[a1]), s4 = side(at[b1], at[b2], at[a2]);
            // Each edge must have its ends strictly on opposite sides of the other. The diagonals
            // (0,0)-(10,10) and (0,10)-(10,0) give 100, -100, -100 and 100 and count; an end lying
            // exactly on the other edge gives 0 and does not.
            if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0))) ++pairs;
        }
    }
    return pairs;
}

Figures measure(const Drawing& drawing, double seconds) {
    Figures figures;
    figures.seconds = seconds;
    // Without boxes the extents below would keep their 1e300 start values and yield a meaningless
    // size.
    if (drawing.boxes.empty()) return figures;
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const Box& box : drawing.boxes) {
        left = std::min(left, box.left());
        right = std::max(right, box.right());
        bottom = std::min(bottom, box.bottom());
        top = std::max(top, box.top());
    }
    figures.width = right - left;
    figures.height = top - bottom;
    // Distances run from the top left corner of the drawing, so this needs the full extents from
    // the loop above. With left at 0, a 64-wide icon centred at x = 9980 ends at 10012 and counts.
    for (const Box& box : drawing.boxes)
        if (box.right() - left > KW_CONSOLE_RANGE || top - box.bottom() > KW_CONSOLE_RANGE) ++figures.beyondRange;
    figures.overlaps = overlappingPairs(drawing.boxes);
    figures.crossings = crossingPairs(drawing);
    return figures;
}

// The result of the work comes back through done. Call this in a statement of its own before
// reading done, as main does, since the order in which the arguments of one call are evaluated is
// not fixed.
double secondsOf(const std::function<bool()>& work, bool& done) {
    auto start = std::chrono::steady_clock::now();
    done = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct EngineRun {
    const char* name;
    const char* engine;
    bool directed;
    const char* overlap;
};

// The drawing's graph through one Graphviz engine with its own defaults, beside
// overlap removal where named; positions replace the drawing's.
bool runGraphviz(Drawing& drawing, const EngineRun& run) {
    KWGraphvizGraph graph(run.directed);
    if (!graph.isOpen()) return false;
    if (run.overlap) graph.setGraphAttribute("overlap", run.overlap);
    std::vector<Agnode_t*> handles;
    for (std::size_t index = 0; index < drawing.boxes.size(); ++index)
        handles.push_back(graph.addNode(int(index), drawing.boxes[index].width, drawing.boxes[index].height));
    for (auto [first, second] : drawing.edges) graph.addEdge(handles[std::size_t(first)], handles[std::size_t(second)]);
    // Returning here leaves the old positions in the drawing; main still measures them, but
    // printRow drops the figures of a failed run.
    if (graph.layout(run.engine) != KW_OK) return false;
    // Handles were added in box order, so one index pairs each node with its box. Only the centres
    // are copied back; the sizes stay as they were.
    for (std::size_t index = 0; index < handles.size(); ++index) {
        drawing.boxes[index].x = KWGraphvizGraph::centreX(handles[index]);
        drawing.boxes[index].y = KWGraphvizGraph::centreY(handles[index]);
    }
    return true;
}

void printRow(std::size_t elements, const char* name, const Figures& figures, bool done) {
    if (!done) {
        std::printf("%-6zu %-22s failed\n", elements, name);
        return;
    }
    std::printf("%-6zu %-22s %8ld %9ld %8.0f x %-8.0f %7ld %9.3f\n", elements, name, figures.overlaps,
                figures.crossings, figures.width, figures.height, figures.beyondRange, figures.seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int index = 1; index < argc; ++index) sizes.push_back(std::strtoul(argv[index], nullptr, 10));
    if (sizes.empty()) sizes = {200, 1000, 5000};
    // The position of a name is the number passed to layoutStyle, so the order here has to follow
    // those style numbers.
    const char* styles[] = {"hierarchical", "circular", "symmetric"};
    const EngineRun engines[] = {{"graphviz neato+prism", "neato", false, "prism"},
                                {"graphviz sfdp+prism", "sfdp", false, "prism"},
                                {"graphviz circo", "circo", false, nullptr},
                                {"graphviz dot", "dot", true, nullptr}};
    std::printf("%-6s %-22s %8s %9s %19s %7s %9s\n", "nodes", "layout", "overlaps", "crossings", "drawing (px)",
                ">10000", "seconds");
    for (std::size_t elements : sizes) {
        KWDigraph graph;
        for (int style = 0; style < 3; ++style) {
            // Each style starts from the generated network: a layout may stretch buses.
            buildBusNetwork(graph, elements);
            graph.layoutStyle(style);
            bool done = false;
            // Only layout() is timed here, while the time of a Graphviz run also takes in building
            // its graph and reading the positions back.
            double seconds = secondsOf([&] { return graph.layout() == KW_OK; }, done);
            printRow(elements, styles[style], measure(drawingOf(graph), seconds), done);
        }
        // One rebuild, which discards the last style's layout, serves all the engines, as each
        // works on its own Drawing taken from the graph.
        buildBusNetwork(graph, elements);
        for (const EngineRun& run : engines) {
            bool quadratic = std::string(run.engine) == "neato" || std::string(run.engine) == "circo";
            // With the default sizes this leaves neato and circo out at 5000 only; a size of
            // exactly 1000 still runs.
            if (quadratic && elements > KW_LARGEST_QUADRATIC_RUN) continue;
            Drawing drawing = drawingOf(graph);
            bool done = false;
            double seconds = secondsOf([&] { return runGraphviz(drawing, run); }, done);
            printRow(elements, run.name, measure(drawing, seconds), done);
        }
    }
    return 0;
}
