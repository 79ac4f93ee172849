// Layout times of network-like graphs in each style, beside the same graph laid out by
// Graphviz directly, and the time to write the largest one as PostScript.
#include <graphviz/gvc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "kw/kw.h"
#include "network_graph.h"

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}

namespace {

// The two engines are linked in and handed to Graphviz by name through this table; the null entry
// ends it.
const lt_symlist_t engines[] = {{"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
                                {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
                                {nullptr, nullptr}};

// Keeps the fastest run, since other load on the machine can only add time. The work is repeated
// on the same objects, so it must stand being run again.
double secondsOf(const std::function<void()>& work, int runs) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Graphviz takes char* but copies these strings, so dropping const is harmless, and a temporary
// need only live until the call ends.
char* text(const std::string& value) { return const_cast<char*>(value.c_str()); }

// Graphviz measures sizes in inches of 72 points: 36 points become 0.500000. The floor of one
// point keeps an empty node from getting a zero size.
std::string inches(double points) { return std::to_string(std::max(points, 1.0) / 72.0); }

// The graph as Graphviz alone would be given it: the same boxes, edges and spacings.
void graphvizDirectly(GVC_t* context, const KWDigraph& graph, const char* engine) {
    bool hierarchical = std::string(engine) == "dot";
    Agraph_t* g = agopen(text("bench"), hierarchical ? Agdirected : Agundirected, nullptr);
    // An empty splines value turns edge routing off, so that work is not part of the time.
    agattr(g, AGRAPH, text("splines"), text(""));
    agattr(g, AGNODE, text("shape"), text("box"));
    // With a fixed size the box keeps the given width and height instead of growing to fit its
    // label.
    agattr(g, AGNODE, text("fixedsize"), text("true"));
    agattr(g, AGNODE, text("label"), text(""));
    // An attribute has to be declared with a default before agxset can give a single node or edge
    // its own value; the returned symbols serve for that.
    Agsym_t* width = agattr(g, AGNODE, text("width"), text("0.5"));
    Agsym_t* height = agattr(g, AGNODE, text("height"), text("0.5"));
    Agsym_t* length = agattr(g, AGEDGE, text("len"), text("1.0"));
    if (hierarchical) {
        agattr(g, AGRAPH, text("nodesep"), text(inches(32)));
        agattr(g, AGRAPH, text("ranksep"), text(inches(64)));
    } else {
        // A fixed seed gives neato the same starting positions in each run, so the runs repeat the
        // same work.
        agattr(g, AGRAPH, text("start"), text("1"));
        agattr(g, AGRAPH, text("epsilon"), text("0.0001"));
    }
    std::unordered_map<const KWNode*, Agnode_t*> handles;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWNode* node = graph.nodeAt(index);
        char name[24];
        std::snprintf(name, sizeof name, "n%zu", index);
        Agnode_t* handle = agnode(g, name, 1);
        agxset(handle, width, text(inches(double(node->width()))));
        agxset(handle, height, text(inches(double(node->height()))));
        handles[node] = handle;
    }
    for (std::size_t index = 0; index < graph.numberOfEdges(); ++index) {
        const KWEdge* edge = graph.edgeAt(index);
        // The null name with the create flag adds a new edge each time, so parallel edges between
        // two nodes are kept.
        Agedge_t* handle = agedge(g, handles[edge->pFirstNode()], handles[edge->pSecondNode()], nullptr, 1);
        agxset(handle, length, text(std::to_string(1.5)));
    }
    gvLayout(context, g, engine);
    // The layout data hangs on the graph, so it is freed before the graph is closed. Building and
    // closing the graph count in the measured time too.
    gvFreeLayout(context, g);
    agclose(g);
}

void configureAsTheLayoutAssistantDoes(KWDigraph& graph, int style) {
    graph.layoutStyle(style);
    graph.pHGraph()->pHTailor()->undirected(1);
    if (style == KW_STYLE_CIRCULAR) {
        graph.pCGraph()->pCTailor()->clusterByIPAddress(1);
        graph.pHGraph()->pHTailor()->hnodeSpacing(38);
        graph.pHGraph()->pHTailor()->hlevelSpacing(38);
    }
}

}  // namespace

int main() {
    // One context serves all the Graphviz runs, so loading the engines stays out of their times.
    std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContextPlugins(engines, 0), gvFreeContext);
    const char* styles[] = {"hierarchical", "circular", "symmetric"};
    // Both tables are indexed by the style number. The null marks the style that is timed without
    // a Graphviz counterpart, and its row shows dashes.
    const char* enginesByStyle[] = {"dot", nullptr, "neato"};
    std::printf("%-7s %-13s %12s %12s %7s\n", "nodes", "style", "library s", "graphviz s", "ratio");
    KWDigraph largest;
    for (std::size_t nodes : {100u, 1000u, 5000u}) {
        for (int style = 0; style < 3; ++style) {
            // The best of several runs: the machine is shared. The largest spring model runs once.
            int runs = nodes <= 100 ? 7 : nodes <= 1000 || style != KW_STYLE_SYMMETRIC ? 3 : 1;
            // A new graph for each style keeps one style's positions and settings from carrying
            // over into the next.
            KWDigraph graph;
            kwBuildNetworkGraph(graph, {nodes});
            configureAsTheLayoutAssistantDoes(graph, style);
            int result = 0;
            // Each run overwrites the result, so the check below sees the last run's code.
            double ours = secondsOf([&] { result = graph.layout(); }, runs);
            if (result != KW_OK) std::printf("layout failed: %d\n", result);
            if (!enginesByStyle[style]) {
                std::printf("%-7zu %-13s %12.4f %12s %7s\n", nodes, styles[style], ours, "-", "-");
            } else {
                double theirs = secondsOf([&] { graphvizDirectly(context.get(), graph, enginesByStyle[style]); }, runs);
                // A ratio above 1 means the library took longer: 0.30 s against 0.20 s prints
                // 1.50.
                std::printf("%-7zu %-13s %12.4f %12.4f %7.2f\n", nodes, styles[style], ours, theirs, ours / theirs);
            }
            std::fflush(stdout);
            // Taken after the layout, so the PostScript timing below works on a graph that has
            // been through it.
            if (nodes == 5000 && style == KW_STYLE_CIRCULAR) largest = graph;
        }
    }
    char directory[] = "/tmp/kw_bench_XXXXXX";
    if (!mkdtemp(directory)) return 1;
    std::string path = std::string(directory) + "/network.ps";
    int written = 0;
    double seconds = secondsOf([&] { written = largest.writePostScriptFile(path.c_str()); }, 3);
    std::printf("PostScript of %zu nodes: %.4f s (%s)\n", largest.numberOfNodes(), seconds, written == KW_OK ? "written" : "failed");
    // The file goes first because rmdir removes only an empty directory.
    unlink(path.c_str());
    rmdir(directory);
    return 0;
}
