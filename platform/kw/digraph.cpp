/*
 * Owns the nodes and edges of a graph, links them to each other, and works out where edges meet
 * nodes and how much room the drawing takes. An edge sits in edges_ and also in the leaving list
 * of its first node and the entering list of its second, so adding and discarding must keep all
 * three in step. Pads are first put on node centres by positionPads and then moved to the outlines
 * by occlude. updateBounds measures the result, and resizeFrameBoundingRect derives the frame from
 * those bounds, so it has to run after it. Changes to the topology set needsRecalculation_.
 */
#include "kw/kwdigraph.h"

#include <cmath>
#include <unordered_map>

#include "kw/kwmodelfile.h"
#include "kw/kwpscontrol.h"

KWDigraph::KWDigraph(KWNavigator* navigator) : navigator_(navigator) {}

KWDigraph::~KWDigraph() { KWDigraph::emptyTopology(); }

// A null source or one of another type fails the cast and leaves this graph as it was.
void KWDigraph::vCopyConstructor(const KWObject* source) {
    if (auto graph = dynamic_cast<const KWDigraph*>(source)) memberwiseConstructorShared(*graph);
}

void KWDigraph::memberwiseConstructorShared(const KWDigraph& other) {
    // Without this test a self-copy would delete its own nodes and edges in emptyTopology before
    // copying them.
    if (this == &other) return;
    layoutStyle_ = other.layoutStyle_;
    hierarchical_.vCopyConstructor(&other.hierarchical_);
    circular_.vCopyConstructor(&other.circular_);
    circular_.copySubnetMaskDList(other.circular_);
    symmetric_.vCopyConstructor(&other.symmetric_);
    aspect_ = other.aspect_;
    // pPSControl() creates this graph's writer on demand, so there is a target to copy into; a
    // source without a writer leaves this graph's own as it is.
    if (other.psControl_ && pPSControl()) psControl_->vCopyConstructor(other.psControl_.get());
    if (other.intermediate_ && pDisconnectedIntermediateDigraph())
        intermediate_->pHGraph()->vCopyConstructor(other.intermediate_->pHGraph());
    emptyTopology();
    copyTopology(other);
    bounds_ = other.bounds_;
    frame_ = other.frame_;
    // Comes last because emptyTopology, addNode and addEdge each set the flag to 1, which would
    // overwrite the copied state.
    needsRecalculation_ = other.needsRecalculation_;
}

void KWDigraph::copyTopology(const KWDigraph& source) {
    // Maps each source node to its copy, so that the second loop can join the new edges to nodes
    // of this graph and not to those of the source.
    std::unordered_map<const KWNode*, KWNode*> copies;
    copies.reserve(source.numberOfNodes());
    for (std::size_t index = 0; index < source.numberOfNodes(); ++index) {
        KWNode* original = source.nodeAt(index);
        KWNode* copy = addNode();
        if (!copy) return;
        copy->vCopyConstructor(original);
        copies.emplace(original, copy);
    }
    for (std::size_t index = 0; index < source.numberOfEdges(); ++index) {
        KWEdge* original = source.edgeAt(index);
        // An end that is not in the map gives null, which addEdge refuses; copying then stops with
        // the edges made so far.
        KWEdge* copy = addEdge(copies[original->pFirstNode()], copies[original->pSecondNode()]);
        if (!copy) return;
        copy->vCopyConstructor(original);
    }
}

// Deletes the objects as well as the list entries. The nodes' own edge lists are not updated on
// the way, since the nodes go straight after the edges.
void KWDigraph::emptyTopology() {
    for (KWObject* edge : edges_) delete edge;
    edges_.removeAll();
    for (KWObject* node : nodes_) delete node;
    nodes_.removeAll();
    needsRecalculation_ = 1;
}

// The graph makes its parts through these functions. The caller takes over the new object and
// treats null as a failed creation.
KWEdge* KWDigraph::newEdge() { return new KWEdge(this); }
KWNode* KWDigraph::newNode() { return new KWNode(this); }
KWDigraph* KWDigraph::newDigraph() { return new KWDigraph; }
KWPSControl* KWDigraph::newPSControl() { return new KWPSControl; }
KWMasterModelFile* KWDigraph::newMasterModelFile() { return new KWMasterModelFile(this); }

int KWDigraph::writeModelFile(const char* path) {
    std::unique_ptr<KWMasterModelFile> file(newMasterModelFile());
    if (!file) return KW_NO_RESOURCE;
    return file->writeModelFile(path);
}

int KWDigraph::readModelFile(const char* path) {
    std::unique_ptr<KWMasterModelFile> file(newMasterModelFile());
    if (!file) return KW_NO_RESOURCE;
    return file->readModelFile(path);
}

int KWDigraph::writePostScriptFile(const char* path) {
    KWPSControl* writer = pPSControl();
    if (!writer) return KW_NO_RESOURCE;
    return writer->writePostScriptFile(this, path);
}

// Made on first use and then kept by the graph, so settings made on it last from one PostScript
// file to the next.
KWPSControl* KWDigraph::pPSControl() {
    if (!psControl_) psControl_.reset(newPSControl());
    return psControl_.get();
}

KWDigraph* KWDigraph::pDisconnectedIntermediateDigraph() {
    if (!intermediate_) intermediate_.reset(newDigraph());
    return intermediate_.get();
}

KWTailor* KWDigraph::pTailor() { return pStyleGraph()->pTailor(); }

// Any style value other than circular or symmetric selects the hierarchical graph. The result
// points at a member and is never null, which pTailor relies on.
KWStyleGraph* KWDigraph::pStyleGraph() {
    if (layoutStyle_ == KW_STYLE_CIRCULAR) return &circular_;
    if (layoutStyle_ == KW_STYLE_SYMMETRIC) return &symmetric_;
    return &hierarchical_;
}

// The lists hold plain KWObject pointers; the unchecked casts are valid because addNode and
// addEdge append only what newNode and newEdge return.
KWNode* KWDigraph::nodeAt(std::size_t index) const { return static_cast<KWNode*>(nodes_.at(index)); }
KWEdge* KWDigraph::edgeAt(std::size_t index) const { return static_cast<KWEdge*>(edges_.at(index)); }

KWNode* KWDigraph::addNode() {
    KWNode* node = newNode();
    if (!node) return nullptr;
    node->pDigraph(this);
    nodes_.append(node);
    needsRecalculation_ = 1;
    return node;
}

KWEdge* KWDigraph::addEdge(KWNode* first, KWNode* second) {
    // Both ends must already belong to this graph; otherwise discarding the edge would have to
    // change lists of nodes in another graph.
    if (!first || !second || first->pDigraph() != this || second->pDigraph() != this) return nullptr;
    KWEdge* edge = newEdge();
    if (!edge) return nullptr;
    edge->pDigraph(this);
    edge->pFirstPad()->pNode(first);
    edge->pFirstPad()->moveTo(first->x(), first->y());
    edge->pSecondPad()->pNode(second);
    edge->pSecondPad()->moveTo(second->x(), second->y());
    // For a loop, where first and second are the same node, the edge enters both lists of that
    // node.
    first->pLeavingEdgeDList()->append(edge);
    second->pEnteringEdgeDList()->append(edge);
    edges_.append(edge);
    needsRecalculation_ = 1;
    return edge;
}

void KWDigraph::unlinkEdge(KWEdge* edge) {
    if (KWNode* first = edge->pFirstNode()) first->pLeavingEdgeDList()->remove(edge);
    if (KWNode* second = edge->pSecondNode()) second->pEnteringEdgeDList()->remove(edge);
}

int KWDigraph::discardEdge(KWEdge* edge) {
    // The list is asked first so that a stale pointer is never followed.
    if (!edge || edges_.remove(edge) != KW_OK) return KW_NOTHING_DONE;
    // Must precede the delete, or the end nodes would keep a pointer to a freed edge.
    unlinkEdge(edge);
    delete edge;
    needsRecalculation_ = 1;
    return KW_OK;
}

int KWDigraph::discardNode(KWNode* node) {
    if (!node || nodes_.remove(node) != KW_OK) return KW_NOTHING_DONE;
    // Works on a copy because discardEdge takes edges out of the very node lists that would
    // otherwise be walked. A loop is in both lists but is gathered once.
    KWDList doomed;
    doomed.copyDList(*node->pLeavingEdgeDList());
    for (KWObject* edge : *node->pEnteringEdgeDList())
        if (!doomed.contains(edge)) doomed.append(edge);
    for (KWObject* edge : doomed) discardEdge(static_cast<KWEdge*>(edge));
    // The node goes after its edges, since unlinkEdge still changes the node's lists.
    delete node;
    needsRecalculation_ = 1;
    return KW_OK;
}

int KWDigraph::updateBounds(int fromScratch) {
    // When fromScratch is zero the present bounds count as a start and can only grow; otherwise
    // the first rectangle replaces them. An empty graph measured from scratch ends with a default
    // KWRect.
    bool started = !fromScratch;
    auto grow = [&](const KWRect& rect) {
        if (started) {
            bounds_.updateBounds(rect);
        } else {
            bounds_ = rect;
            started = true;
        }
    };
    for (KWObject* object : nodes_) grow(*static_cast<KWNode*>(object)->pRect());
    for (KWObject* object : edges_) {
        auto edge = static_cast<KWEdge*>(object);
        // Pads count as points of no size, so edge ends that lie outside the nodes still widen the
        // bounds.
        grow(KWRect(edge->pFirstPad()->x(), edge->pFirstPad()->y(), 0, 0));
        grow(KWRect(edge->pSecondPad()->x(), edge->pSecondPad()->y(), 0, 0));
    }
    if (!started) bounds_ = KWRect();
    return KW_OK;
}

int KWDigraph::resizeFrameBoundingRect() {
    // The y axis points up, so the margin is added to the top and taken from the bottom. With a
    // margin of 10, bounds of left 0, right 100, top 50 and bottom 0 give a frame of -10, 110, 60
    // and -10.
    long margin = pTailor()->digraphSpacing();
    frame_ = KWRect();
    frame_.left(bounds_.left() - margin);
    frame_.right(bounds_.right() + margin);
    frame_.top(bounds_.top() + margin);
    frame_.bottom(bounds_.bottom() - margin);
    return KW_OK;
}

int KWDigraph::positionPads() {
    for (KWObject* object : edges_) {
        auto edge = static_cast<KWEdge*>(object);
        edge->pFirstPad()->moveTo(edge->pFirstNode()->x(), edge->pFirstNode()->y());
        edge->pSecondPad()->moveTo(edge->pSecondNode()->x(), edge->pSecondNode()->y());
    }
    needsRecalculation_ = 1;
    return KW_OK;
}

// Where the line from node's centre toward (towardX, towardY) leaves the node's outline;
// a point inside the outline is its own answer.
static void outlinePoint(const KWNode& node, long towardX, long towardY, KWPad& pad) {
    double dx = static_cast<double>(towardX) - node.x();
    double dy = static_cast<double>(towardY) - node.y();
    double halfWidth = node.width() / 2.0;
    double halfHeight = node.height() / 2.0;
    // The share of the way to the target at which the nearer pair of sides is met, at most 1 so
    // that the pad never passes the target. For a node 40 by 20 at (0, 0) and a target at (100,
    // 20), the shares are 0.2 across and 0.5 upward; 0.2 wins and the pad goes to (20, 4). The
    // zero tests avoid a division by zero, and equal centres leave the pad on the centre.
    double reach = 1.0;
    if (dx != 0.0) reach = std::min(reach, halfWidth / std::fabs(dx));
    if (dy != 0.0) reach = std::min(reach, halfHeight / std::fabs(dy));
    pad.moveTo(node.x() + std::lround(dx * reach), node.y() + std::lround(dy * reach));
}

static void occludeEdge(KWEdge& edge) {
    const KWNode& first = *edge.pFirstNode();
    const KWNode& second = *edge.pSecondNode();
    // Each end aims at the other node's centre, not at its pad, so neither the order of the two
    // calls nor a repeated run changes the result.
    outlinePoint(first, second.x(), second.y(), *edge.pFirstPad());
    outlinePoint(second, first.x(), first.y(), *edge.pSecondPad());
}

int KWDigraph::occlude() {
    for (KWObject* object : edges_) occludeEdge(*static_cast<KWEdge*>(object));
    needsRecalculation_ = 1;
    return KW_OK;
}

// Moves only the pads that lie at this node; the pads at its neighbours stay where they are.
void KWDigraph::occludeNode(KWNode* node) {
    for (KWObject* edge : *node->pLeavingEdgeDList()) {
        auto link = static_cast<KWEdge*>(edge);
        outlinePoint(*node, link->pSecondNode()->x(), link->pSecondNode()->y(), *link->pFirstPad());
    }
    for (KWObject* edge : *node->pEnteringEdgeDList()) {
        auto link = static_cast<KWEdge*>(edge);
        outlinePoint(*node, link->pFirstNode()->x(), link->pFirstNode()->y(), *link->pSecondPad());
    }
}
