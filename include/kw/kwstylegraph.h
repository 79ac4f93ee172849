// The per-style views of a graph: each holds its style's settings and what the style adds.
#pragma once
#include "kw/kwdlist.h"
#include "kw/kwtailor.h"

class KWDigraph;
class KWEdge;
class KWIPAddress;
class KWNode;

class KWStyleGraph : public KWObject {
public:
    explicit KWStyleGraph(KWDigraph* graph) : graph_(graph) {}
    KWStyleGraph(const KWStyleGraph&) = delete;
    KWStyleGraph& operator=(const KWStyleGraph&) = delete;
    KWDigraph* pDigraph() const { return graph_; }
    virtual KWTailor* pTailor() = 0;
    // Readies the view's own state for drawing a graph as it stands; 0.
    virtual int prepareForDrawing() { return 0; }

private:
    KWDigraph* graph_;
};

class KWHGraph : public KWStyleGraph {
public:
    explicit KWHGraph(KWDigraph* graph) : KWStyleGraph(graph) {}
    // Copies the settings of another hierarchical view.
    void vCopyConstructor(const KWObject* source) override;
    KWTailor* pTailor() override { return &tailor_; }
    KWHTailor* pHTailor() { return &tailor_; }
    const KWHTailor* pHTailor() const { return &tailor_; }

private:
    KWHTailor tailor_;
};

class KWCGraph : public KWStyleGraph {
public:
    explicit KWCGraph(KWDigraph* graph) : KWStyleGraph(graph) {}
    ~KWCGraph() override;
    // Copies the settings of another circular view. The subnet list stays: its masks are
    // the user's, and only a whole graph copy takes them along (copySubnetMaskDList).
    void vCopyConstructor(const KWObject* source) override;
    // The list becomes a copy of source's, each entry made by its own factory.
    void copySubnetMaskDList(const KWCGraph& source);
    KWTailor* pTailor() override { return &tailor_; }
    KWCTailor* pCTailor() { return &tailor_; }
    const KWCTailor* pCTailor() const { return &tailor_; }

    // Owned KWIPAddress entries, one per IP network, each with the mask of its subnets.
    KWDList* pSubnetMaskDList() { return &subnets_; }
    const KWDList* pSubnetMaskDList() const { return &subnets_; }
    // Rebuilds the subnet list from the nodes' valid addresses: one entry per IP network,
    // in the order the nodes first name it, keeping the mask the list already had for a
    // network and giving a new one its class's natural mask. 0, or 1 when no node has one.
    int computeSubnetMaskDList();
    // The entry of the network that address belongs to, or null.
    const KWIPAddress* findSubnetEntry(const KWIPAddress& address) const;
    // Adds entry (taking it over) or, for a network already listed, takes its mask and
    // deletes it.
    void addSubnetEntry(KWIPAddress* entry);

    // Non-zero when the straight lines between the two edges' end-node centres cross or
    // touch; x and y receive the crossing point, rounded toward minus infinity. Exact over
    // the whole range of 32-bit coordinates. Collinear edges report no crossing.
    int checkIfEdgesCross(const KWEdge* first, const KWEdge* second, long& x, long& y) const;

private:
    KWCTailor tailor_;
    KWDList subnets_;
};

class KWSGraph : public KWStyleGraph {
public:
    explicit KWSGraph(KWDigraph* graph) : KWStyleGraph(graph) {}
    void vCopyConstructor(const KWObject* source) override;
    KWTailor* pTailor() override { return &tailor_; }
    KWSTailor* pSTailor() { return &tailor_; }
    const KWSTailor* pSTailor() const { return &tailor_; }

private:
    KWSTailor tailor_;
};
