// The graph: nodes and edges made through virtual factories, three layout styles,
// bounds, model files and the PostScript writer.
#pragma once
#include <memory>
#include "kw/kwconstants.h"
#include "kw/kwedge.h"
#include "kw/kwnode.h"
#include "kw/kwstylegraph.h"
#include "kw/kwtransform.h"

class KWMasterModelFile;
class KWPSControl;

class KWDigraph : public KWObject {
public:
    explicit KWDigraph(KWNavigator* navigator = nullptr);
    // A graph copy needs the derived factories, which a constructor cannot reach: copy
    // with newDigraph and vCopyConstructor, or assign.
    KWDigraph(const KWDigraph&) = delete;
    KWDigraph& operator=(const KWDigraph& other) {
        if (this != &other) memberwiseConstructorShared(other);
        return *this;
    }

    // Virtual operations in the order derived graphs override them.
    ~KWDigraph() override;
    // Deep copy of another graph: settings, writer settings, subnet list and bounds, then
    // every node and edge, each made through this graph's factories and handed its
    // source to its own vCopyConstructor. A null source does nothing.
    void vCopyConstructor(const KWObject* source) override;
    // Discards every node and edge.
    virtual void emptyTopology();
    virtual KWEdge* newEdge();
    virtual KWNode* newNode();
    // Writes the settings model file; 0, or 2 when it cannot be written.
    virtual int writeModelFile(const char* path);
    // Writes the graph as PostScript through pPSControl; 0, or the writer's failure.
    virtual int writePostScriptFile(const char* path);
    virtual KWDigraph* newDigraph();
    virtual KWPSControl* newPSControl();
    virtual KWMasterModelFile* newMasterModelFile();

    void memberwiseConstructorShared(const KWDigraph& other);
    KWNavigator* pNavigator() const override { return navigator_; }

    int layoutStyle() const { return layoutStyle_; }
    void layoutStyle(int style) { layoutStyle_ = style; }
    // The current style's settings (the hierarchical ones for an unknown style).
    KWTailor* pTailor();
    KWStyleGraph* pStyleGraph();
    KWHGraph* pHGraph() { return &hierarchical_; }
    KWCGraph* pCGraph() { return &circular_; }
    KWSGraph* pSGraph() { return &symmetric_; }
    const KWHGraph* pHGraph() const { return &hierarchical_; }
    const KWCGraph* pCGraph() const { return &circular_; }
    const KWSGraph* pSGraph() const { return &symmetric_; }

    // A new node through newNode, or null when the factory gives none.
    KWNode* addNode();
    // A new edge from first to second through newEdge; null when either node is not in
    // this graph or the factory gives none.
    KWEdge* addEdge(KWNode* first, KWNode* second);
    // Destroys the node and every edge at it; 1 when it is not in this graph.
    int discardNode(KWNode* node);
    // 1 when it is not in this graph.
    int discardEdge(KWEdge* edge);
    // Nodes and edges in the order they were added.
    const KWDList* pNodeDList() const { return &nodes_; }
    const KWDList* pEdgeDList() const { return &edges_; }
    KWNode* nodeAt(std::size_t index) const;
    KWEdge* edgeAt(std::size_t index) const;
    std::size_t numberOfNodes() const { return nodes_.count(); }
    std::size_t numberOfEdges() const { return edges_.count(); }

    // Lays the graph out in its style: every node gets a centre and keeps its size, no two
    // nodes overlap, edge ends are placed, the bounds and the frame follow. 0, or 2 when
    // the layout failed (the nodes then keep where they were).
    int layout();
    KWRect* pBoundingRect() { return &bounds_; }
    KWRect* pFrameBoundingRect() { return &frame_; }
    // Recomputes the bounding rectangle from the nodes and edge ends when fromScratch is 1;
    // otherwise grows it over them. 0.
    int updateBounds(int fromScratch);
    // The frame is the bounding rectangle with the current style's digraph spacing around it.
    int resizeFrameBoundingRect();
    // Puts both ends of every edge at the centres of its nodes.
    int positionPads();
    // Cuts every edge end back to where the edge leaves its node's outline.
    int occlude();
    // Cuts back the ends of node's edges at node only.
    void occludeNode(KWNode* node);
    // Set when geometry changed since the bounds were computed.
    int needsRecalculation() const { return needsRecalculation_; }
    void needsRecalculation(int value) { needsRecalculation_ = value; }
    // Its device rectangle's width and height, when both are above 0, set the proportions
    // the layout aims for.
    KWTransform* pAspectRatioTransform() { return &aspect_; }
    // Separate parts of a graph are laid out alone and then placed by this graph's
    // hierarchical settings: node spacing between parts, level spacing between rows of
    // parts, level justification within a row.
    KWDigraph* pDisconnectedIntermediateDigraph();

    int readModelFile(const char* path);
    KWPSControl* pPSControl();

private:
    void unlinkEdge(KWEdge* edge);
    void copyTopology(const KWDigraph& source);

    KWNavigator* navigator_;
    int layoutStyle_ = KW_STYLE_HIERARCHICAL;
    KWHGraph hierarchical_{this};
    KWCGraph circular_{this};
    KWSGraph symmetric_{this};
    KWDList nodes_;
    KWDList edges_;
    KWRect bounds_;
    KWRect frame_;
    KWTransform aspect_;
    int needsRecalculation_ = 1;
    std::unique_ptr<KWDigraph> intermediate_;
    std::unique_ptr<KWPSControl> psControl_;
};
