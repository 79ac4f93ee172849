// A Graphviz graph for one engine run, released with everything the run allocated.
#pragma once
#include <graphviz/gvc.h>

#include <string>
#include <vector>

class KWGraphvizGraph {
public:
    explicit KWGraphvizGraph(bool directed);
    ~KWGraphvizGraph();
    KWGraphvizGraph(const KWGraphvizGraph&) = delete;
    KWGraphvizGraph& operator=(const KWGraphvizGraph&) = delete;

    bool isOpen() const { return graph_ != nullptr; }
    void setGraphAttribute(const char* name, const std::string& value);
    // Declares a node or edge attribute with its default; the handle sets it per object.
    Agsym_t* nodeAttribute(const char* name, const char* initial);
    Agsym_t* edgeAttribute(const char* name, const char* initial);
    // A fixed-size box node of the given size in world units (points).
    Agnode_t* addNode(int index, double width, double height);
    Agedge_t* addEdge(Agnode_t* tail, Agnode_t* head);
    void set(void* object, Agsym_t* attribute, const std::string& value);
    // Runs engine ("dot", "neato"); 0 laid out.
    int layout(const char* engine);
    // A node's centre in points after the layout.
    static double centreX(Agnode_t* node) { return ND_coord(node).x; }
    static double centreY(Agnode_t* node) { return ND_coord(node).y; }
    static int rank(Agnode_t* node) { return ND_rank(node); }

private:
    Agraph_t* graph_ = nullptr;
    Agsym_t* width_ = nullptr;
    Agsym_t* height_ = nullptr;
    bool laidOut_ = false;
};

// Inches with enough digits for a point-exact size.
std::string kwInches(double points);
