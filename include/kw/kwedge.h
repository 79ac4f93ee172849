// Graph edges and their two ends.
#pragma once
#include "kw/kwnode.h"

// One end of an edge: a point in world units and the node it belongs to.
class KWPad : public KWObject {
public:
    KWPad() = default;
    KW_OBJECT_COPIES(KWPad, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    // Copies the point only; the node stays.
    void memberwiseConstructorShared(const KWPad& other);

    long x() const { return x_; }
    long y() const { return y_; }
    void x(long value) { x_ = value; }
    void y(long value) { y_ = value; }
    void moveTo(long x, long y) { x_ = x; y_ = y; }
    KWNode* pNode() const { return node_; }
    void pNode(KWNode* node) { node_ = node; }

private:
    long x_ = 0;
    long y_ = 0;
    KWNode* node_ = nullptr;
};

class KWEdge : public KWView {
public:
    explicit KWEdge(KWDigraph* graph = nullptr) : KWView(graph) {}
    KW_OBJECT_COPIES(KWEdge, KWView)
    // Copies the pads' points; the nodes stay.
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWEdge& other);

    // The first pad is at the node that addEdge was given first.
    KWPad* pFirstPad() { return &first_; }
    KWPad* pSecondPad() { return &second_; }
    const KWPad* pFirstPad() const { return &first_; }
    const KWPad* pSecondPad() const { return &second_; }
    KWNode* pFirstNode() const { return first_.pNode(); }
    KWNode* pSecondNode() const { return second_.pNode(); }
    // The node at the other end from node (null when node is at neither end).
    KWNode* pOtherNode(const KWNode* node) const;

private:
    KWPad first_;
    KWPad second_;
};
