/*
 * Wraps a Graphviz graph for one layout run. The constructor opens the graph and declares node
 * attributes with their defaults; nodes, edges and further attributes are then added, and layout
 * runs the named engine over them. The graphs share one Graphviz context, which must outlive them
 * because the destructor needs it to free a layout.
 */
#include "graphviz_graph.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "kw/kwconstants.h"

// The two layout engines are linked in and registered directly, so no plugin
// configuration file is looked for at run time.
extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}

namespace {

// Each name is paired with the address of its library, and the null pair ends the table.
const lt_symlist_t builtinPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
    {nullptr, nullptr},
};

struct ContextRelease {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};

GVC_t* context() {
    // Built on the first call and freed at program exit. The 0 turns off loading plugins on
    // demand, leaving the two in the table.
    static std::unique_ptr<GVC_t, ContextRelease> shared(gvContextPlugins(builtinPlugins, 0));
    return shared.get();
}

char* mutableText(const char* text) { return const_cast<char*>(text); }

}  // namespace

std::string kwInches(double points) {
    char buffer[32];
    // Sizes below the minimum are raised to it first, so zero or negative sizes never reach an
    // engine.
    std::snprintf(buffer, sizeof buffer, "%.6f", std::max(points, KW_MIN_ENGINE_NODE_POINTS) / KW_POINTS_PER_INCH);
    return buffer;
}

KWGraphvizGraph::KWGraphvizGraph(bool directed) {
    if (!context()) return;
    graph_ = agopen(mutableText("layout"), directed ? Agdirected : Agundirected, nullptr);
    if (!graph_) return;
    agattr(graph_, AGNODE, mutableText("shape"), mutableText("box"));
    // With a fixed size and an empty label, the box keeps exactly the width and height set in
    // addNode.
    agattr(graph_, AGNODE, mutableText("fixedsize"), mutableText("true"));
    agattr(graph_, AGNODE, mutableText("label"), mutableText(""));
    width_ = agattr(graph_, AGNODE, mutableText("width"), mutableText("0.5"));
    height_ = agattr(graph_, AGNODE, mutableText("height"), mutableText("0.5"));
    // Edge ends are placed by the library: the engines need not route any.
    agattr(graph_, AGRAPH, mutableText("splines"), mutableText(""));
}

KWGraphvizGraph::~KWGraphvizGraph() {
    if (!graph_) return;
    // The layout data hangs on the graph, so it is freed before the graph is closed, and only if a
    // layout succeeded.
    if (laidOut_) gvFreeLayout(context(), graph_);
    agclose(graph_);
}

void KWGraphvizGraph::setGraphAttribute(const char* name, const std::string& value) {
    agattr(graph_, AGRAPH, mutableText(name), mutableText(value.c_str()));
}

Agsym_t* KWGraphvizGraph::nodeAttribute(const char* name, const char* initial) {
    return agattr(graph_, AGNODE, mutableText(name), mutableText(initial));
}

Agsym_t* KWGraphvizGraph::edgeAttribute(const char* name, const char* initial) {
    return agattr(graph_, AGEDGE, mutableText(name), mutableText(initial));
}

Agnode_t* KWGraphvizGraph::addNode(int index, double width, double height) {
    char name[24];
    std::snprintf(name, sizeof name, "n%d", index);
    // The name comes from the index, so a repeated index finds the existing node and overwrites
    // its size.
    Agnode_t* node = agnode(graph_, name, 1);
    if (!node) return nullptr;
    agxset(node, width_, mutableText(kwInches(width).c_str()));
    agxset(node, height_, mutableText(kwInches(height).c_str()));
    return node;
}

Agedge_t* KWGraphvizGraph::addEdge(Agnode_t* tail, Agnode_t* head) {
    // With no name given, a second edge between the same nodes is created as a separate one.
    return agedge(graph_, tail, head, nullptr, 1);
}

void KWGraphvizGraph::set(void* object, Agsym_t* attribute, const std::string& value) {
    agxset(object, attribute, mutableText(value.c_str()));
}

int KWGraphvizGraph::layout(const char* engine) {
    if (!graph_) return KW_FAILED;
    if (gvLayout(context(), graph_, engine) != 0) return KW_FAILED;
    laidOut_ = true;
    return KW_OK;
}
