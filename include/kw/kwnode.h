// Graph nodes with their per-style parts.
#pragma once
#include "kw/kwdlist.h"
#include "kw/kwipaddress.h"
#include "kw/kwrect.h"
#include "kw/kwsetting.h"
#include "kw/kwtext.h"

class KWDigraph;

// What a graph holds: nodes and edges know the graph they belong to. Membership is not
// copied: a copy belongs to no graph, and assignment keeps the graph it had.
class KWView : public KWObject {
public:
    explicit KWView(KWDigraph* graph = nullptr) : graph_(graph) {}
    KW_OBJECT_COPIES(KWView, KWObject)
    void memberwiseConstructorShared(const KWView&) {}
    KWDigraph* pDigraph() const { return graph_; }
    void pDigraph(KWDigraph* graph) { graph_ = graph; }

private:
    KWDigraph* graph_ = nullptr;
};

// The hierarchical layout's part of a node.
class KWHNode : public KWObject {
public:
    KWHNode() = default;
    KW_OBJECT_COPIES(KWHNode, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWHNode& other);
    // Stretched along its level over the nodes it is joined to.
    KW_SETTING(int, stretchable, 0)
    // Its extent follows the level axis (stretched down a column in vertical orientation);
    // a node that is not invertible always stretches sideways.
    KW_SETTING(int, invertible, 0)
};

// The circular layout's part of a node.
class KWCNode : public KWObject {
public:
    KWCNode() = default;
    KW_OBJECT_COPIES(KWCNode, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWCNode& other);
    KWIPAddress* pIPAddress() { return &address_; }
    const KWIPAddress* pIPAddress() const { return &address_; }
    KW_SETTING(int, groupID, 0)

private:
    KWIPAddress address_;
};

// A node: centre and size in world units, a name, and the lists of the edges that
// leave it (their first end is here) and enter it (their second end is here).
class KWNode : public KWView {
public:
    explicit KWNode(KWDigraph* graph = nullptr) : KWView(graph) {}
    KW_OBJECT_COPIES(KWNode, KWView)
    ~KWNode() override;
    // Copies geometry, name and per-style parts; never the edges or the graph.
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWNode& other);

    long x() const { return rect_.x(); }
    long y() const { return rect_.y(); }
    long width() const { return rect_.width(); }
    long height() const { return rect_.height(); }
    long left() const { return rect_.left(); }
    long top() const { return rect_.top(); }
    long bottom() const { return rect_.bottom(); }
    long right() const { return rect_.right(); }
    const KWRect* pRect() const { return &rect_; }

    // Moves the centre; the ends of the node's edges move with it.
    virtual void moveTo(long x, long y);
    // New size; the node's edge ends are cut back to the new outline when the graph occludes.
    virtual void resize(long width, long height);
    // New size only; edge ends stay where they are.
    void resizeWithoutOcclude(long width, long height);

    KWText* pNameText() { return &name_; }
    const KWText* pNameText() const { return &name_; }
    KWHNode* pHNode() { return &hierarchical_; }
    KWCNode* pCNode() { return &circular_; }
    const KWHNode* pHNode() const { return &hierarchical_; }
    const KWCNode* pCNode() const { return &circular_; }

    KWDList* pLeavingEdgeDList() { return &leaving_; }
    KWDList* pEnteringEdgeDList() { return &entering_; }
    const KWDList* pLeavingEdgeDList() const { return &leaving_; }
    const KWDList* pEnteringEdgeDList() const { return &entering_; }

private:
    KWRect rect_;
    KWText name_;
    KWHNode hierarchical_;
    KWCNode circular_;
    KWDList leaving_;
    KWDList entering_;
};
