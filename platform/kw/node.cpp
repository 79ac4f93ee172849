/*
 * Copies, moves and resizes the parts of a graph: nodes with their layout data, edges, and the
 * pads at an edge's two ends. The vCopyConstructor methods check the source's type and then call
 * memberwiseConstructorShared, which copies values but not the links between nodes and edges.
 * Moving or resizing a node marks its graph for recalculation, so the bounds can be worked out
 * once after many changes.
 */
#include "kw/kwdigraph.h"

// A null source or one of another type leaves the node unchanged, because dynamic_cast then yields
// null.
void KWHNode::vCopyConstructor(const KWObject* source) {
    if (auto part = dynamic_cast<const KWHNode*>(source)) memberwiseConstructorShared(*part);
}

void KWHNode::memberwiseConstructorShared(const KWHNode& other) {
    stretchable_ = other.stretchable_;
    invertible_ = other.invertible_;
}

void KWCNode::vCopyConstructor(const KWObject* source) {
    if (auto part = dynamic_cast<const KWCNode*>(source)) memberwiseConstructorShared(*part);
}

void KWCNode::memberwiseConstructorShared(const KWCNode& other) {
    groupID_ = other.groupID_;
    address_ = other.address_;
}

KWNode::~KWNode() = default;

void KWNode::vCopyConstructor(const KWObject* source) {
    if (auto node = dynamic_cast<const KWNode*>(source)) KWNode::memberwiseConstructorShared(*node);
}

// The edge lists and the graph are left out, so the source's edges stay with the source.
void KWNode::memberwiseConstructorShared(const KWNode& other) {
    rect_ = other.rect_;
    name_ = other.name_;
    hierarchical_ = other.hierarchical_;
    circular_ = other.circular_;
}

// Edge ends sit at the node's centre or on its outline: both move with the node.
void KWNode::moveTo(long x, long y) {
    // The offsets must be taken before rect_ changes. Going from (10, 20) to (15, 18) gives 5 and
    // -2, so a pad at (30, 20) ends at (35, 18).
    long dx = x - rect_.x();
    long dy = y - rect_.y();
    rect_.x(x);
    rect_.y(y);
    // A leaving edge touches this node with its first pad, an entering one with its second. A loop
    // edge found in both lists has each end moved once.
    for (KWObject* object : leaving_) {
        KWPad* pad = static_cast<KWEdge*>(object)->pFirstPad();
        pad->moveTo(pad->x() + dx, pad->y() + dy);
    }
    for (KWObject* object : entering_) {
        KWPad* pad = static_cast<KWEdge*>(object)->pSecondPad();
        pad->moveTo(pad->x() + dx, pad->y() + dy);
    }
    if (pDigraph()) pDigraph()->needsRecalculation(1);
}

void KWNode::resize(long width, long height) {
    resizeWithoutOcclude(width, height);
    KWDigraph* graph = pDigraph();
    // The new size has to be stored before occludeNode gets the node. A node without a graph is
    // just resized.
    if (graph && graph->pTailor()->occlude()) graph->occludeNode(this);
}

void KWNode::resizeWithoutOcclude(long width, long height) {
    rect_.width(width);
    rect_.height(height);
    if (pDigraph()) pDigraph()->needsRecalculation(1);
}

void KWPad::vCopyConstructor(const KWObject* source) {
    if (auto pad = dynamic_cast<const KWPad*>(source)) memberwiseConstructorShared(*pad);
}

// Takes the position but not the node, so a copied edge stays attached to its own end nodes.
void KWPad::memberwiseConstructorShared(const KWPad& other) {
    x_ = other.x_;
    y_ = other.y_;
}

void KWEdge::vCopyConstructor(const KWObject* source) {
    if (auto edge = dynamic_cast<const KWEdge*>(source)) KWEdge::memberwiseConstructorShared(*edge);
}

void KWEdge::memberwiseConstructorShared(const KWEdge& other) {
    first_.memberwiseConstructorShared(other.first_);
    second_.memberwiseConstructorShared(other.second_);
}

// A loop edge returns the node itself; a node at neither end, null included while both ends are
// set, gives null.
KWNode* KWEdge::pOtherNode(const KWNode* node) const {
    if (node == first_.pNode()) return second_.pNode();
    if (node == second_.pNode()) return first_.pNode();
    return nullptr;
}
