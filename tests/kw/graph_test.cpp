// Topology, factories, deep copies, bounds and edge ends.
#include <gtest/gtest.h>

#include <memory>

#include "kw/kw.h"

namespace {

// What a program hangs on its nodes and edges: an owned record, copied with the node.
struct Record {
    std::string name;
};

// Owns its record: the destructor deletes it and a copy gets a new one, so a node and its copy can
// be destroyed in either order.
class RecordNode : public KWNode {
public:
    explicit RecordNode(KWDigraph* graph) : KWNode(graph) {}
    ~RecordNode() override { delete record; }
    void vCopyConstructor(const KWObject* source) override {
        // The base part goes first; it brings over what the plain node holds, such as name,
        // position and size, which the tests below expect in the copy.
        KWNode::vCopyConstructor(source);
        // The source arrives as a plain KWObject. A null source or one of another type casts to
        // null, and the record is then left as it was.
        auto node = dynamic_cast<const RecordNode*>(source);
        if (node && node->record) record = new Record(*node->record);
    }
    Record* record = nullptr;
};

// The same ownership for edges, so that the copy tests can tell an edge built by newEdge from a
// plain KWEdge.
class RecordEdge : public KWEdge {
public:
    explicit RecordEdge(KWDigraph* graph) : KWEdge(graph) {}
    ~RecordEdge() override { delete record; }
    void vCopyConstructor(const KWObject* source) override {
        KWEdge::vCopyConstructor(source);
        auto edge = dynamic_cast<const RecordEdge*>(source);
        if (edge && edge->record) record = new Record(*edge->record);
    }
    Record* record = nullptr;
};

// Overrides the three factories, so nodes, edges and copies of this graph are of the record types.
// newDigraph matters as much as the others: a copy built on a plain KWDigraph would make plain
// nodes and lose the records.
class RecordGraph : public KWDigraph {
public:
    // A null from here stands for a factory that cannot deliver; addNode has to pass it on without
    // counting a node.
    KWNode* newNode() override { return refuseNodes ? nullptr : new RecordNode(this); }
    KWEdge* newEdge() override { return new RecordEdge(this); }
    KWDigraph* newDigraph() override { return new RecordGraph; }
    bool refuseNodes = false;
};

// The graph must be a RecordGraph with refuseNodes off, although the parameter takes any
// KWDigraph: the static_cast checks nothing, and the result is used at once.
RecordNode* addRecordNode(KWDigraph& graph, const char* name, long x, long y) {
    auto node = static_cast<RecordNode*>(graph.addNode());
    node->record = new Record{name};
    node->pNameText()->pString(name);
    node->resizeWithoutOcclude(20, 10);
    node->moveTo(x, y);
    return node;
}

TEST(Graph, KeepsOrderOfAdditionAndEachNodesEdges) {
    KWDigraph graph;
    KWNode* a = graph.addNode();
    KWNode* b = graph.addNode();
    KWNode* c = graph.addNode();
    KWEdge* ab = graph.addEdge(a, b);
    KWEdge* cb = graph.addEdge(c, b);
    // An edge from a node to itself appears in both lists of that node: a then has two leaving
    // edges, ab and aa, and aa is among its entering ones as well.
    KWEdge* aa = graph.addEdge(a, a);
    EXPECT_EQ(graph.nodeAt(0), a);
    EXPECT_EQ(graph.nodeAt(2), c);
    EXPECT_EQ(graph.edgeAt(1), cb);
    EXPECT_EQ(ab->pFirstNode(), a);
    EXPECT_EQ(ab->pSecondPad()->pNode(), b);
    EXPECT_EQ(ab->pOtherNode(b), a);
    // A node that is at neither end of the edge has no other node, hence null.
    EXPECT_EQ(ab->pOtherNode(c), nullptr);
    EXPECT_EQ(b->pEnteringEdgeDList()->count(), 2u);
    EXPECT_EQ(b->pEnteringEdgeDList()->at(1), cb);
    EXPECT_EQ(a->pLeavingEdgeDList()->count(), 2u);
    EXPECT_TRUE(a->pEnteringEdgeDList()->contains(aa));
}

// Both ends must belong to the graph that adds the edge. A node of another graph, a node of no
// graph and a null are each refused with null, and the edge count stays at 0.
TEST(Graph, RefusesEdgesToNodesOfAnotherGraphOrNone) {
    KWDigraph graph, other;
    KWNode* mine = graph.addNode();
    KWNode* theirs = other.addNode();
    KWNode loose;
    EXPECT_EQ(graph.addEdge(mine, theirs), nullptr);
    EXPECT_EQ(graph.addEdge(mine, &loose), nullptr);
    EXPECT_EQ(graph.addEdge(nullptr, mine), nullptr);
    EXPECT_EQ(graph.numberOfEdges(), 0u);
    // The same rule holds for discarding: a node of another graph is left alone, and that graph
    // still counts it afterwards.
    EXPECT_EQ(graph.discardNode(theirs), KW_NOTHING_DONE);
    EXPECT_EQ(graph.discardNode(nullptr), KW_NOTHING_DONE);
    EXPECT_EQ(other.numberOfNodes(), 1u);
}

TEST(Graph, DiscardingANodeDiscardsItsEdgesAndOnlyThose) {
    RecordGraph graph;
    RecordNode* a = addRecordNode(graph, "a", 0, 0);
    RecordNode* b = addRecordNode(graph, "b", 50, 0);
    RecordNode* c = addRecordNode(graph, "c", 100, 0);
    graph.addEdge(a, b);
    KWEdge* bc = graph.addEdge(b, c);
    graph.addEdge(c, a);
    // With this edge, a is part of three of the four edges, once as both ends. Its self-loop is in
    // two lists of a and yet must be discarded once; b to c is the one edge left.
    graph.addEdge(a, a);
    EXPECT_EQ(graph.discardNode(a), KW_OK);
    ASSERT_EQ(graph.numberOfNodes(), 2u);
    ASSERT_EQ(graph.numberOfEdges(), 1u);
    EXPECT_EQ(graph.edgeAt(0), bc);
    EXPECT_TRUE(b->pEnteringEdgeDList()->isEmpty());
    EXPECT_EQ(c->pLeavingEdgeDList()->count(), 0u);
    EXPECT_EQ(graph.discardEdge(bc), KW_OK);
    EXPECT_EQ(graph.discardEdge(bc), KW_NOTHING_DONE);
    EXPECT_TRUE(b->pLeavingEdgeDList()->isEmpty());
    graph.emptyTopology();
    EXPECT_EQ(graph.numberOfNodes(), 0u);
}

TEST(Graph, NoNodeFromTheFactoryMeansNoNode) {
    RecordGraph graph;
    graph.refuseNodes = true;
    EXPECT_EQ(graph.addNode(), nullptr);
    EXPECT_EQ(graph.numberOfNodes(), 0u);
}

TEST(GraphCopy, BuildsEveryNodeAndEdgeThroughTheFactoriesAndOutlivesItsSource) {
    auto source = std::make_unique<RecordGraph>();
    RecordNode* a = addRecordNode(*source, "alpha", 10, 20);
    RecordNode* b = addRecordNode(*source, "beta", -30, 40);
    auto edge = static_cast<RecordEdge*>(source->addEdge(a, b));
    edge->record = new Record{"link"};
    // One unit away from the centre of a, which is at (10, 20). A copy that derived edge ends from
    // the nodes would give 10 instead of the 11 expected below.
    edge->pFirstPad()->moveTo(11, 21);
    source->layoutStyle(KW_STYLE_CIRCULAR);
    source->pCGraph()->pCTailor()->edgeDegree(4);
    source->pHGraph()->pHTailor()->hnodeSpacing(77);
    source->pPSControl()->nodeFontSizeWorld(12.5);
    a->pCNode()->groupID(3);
    b->pHNode()->stretchable(1);
    auto entry = new KWIPAddress;
    entry->setIPAddressFromString("10.0.0.0");
    source->pCGraph()->addSubnetEntry(entry);

    // Copying takes two steps: the virtual factory makes an empty graph of the source's own type,
    // then vCopyConstructor fills it. The variable is a plain KWDigraph pointer, so the types
    // checked below come from the factories alone.
    std::unique_ptr<KWDigraph> copy(source->newDigraph());
    copy->vCopyConstructor(source.get());
    // The source goes before anything is checked, so a copy that still pointed to its nodes,
    // records or settings would be reading destroyed objects.
    source.reset();

    ASSERT_EQ(copy->numberOfNodes(), 2u);
    ASSERT_EQ(copy->numberOfEdges(), 1u);
    auto copiedA = dynamic_cast<RecordNode*>(copy->nodeAt(0));
    auto copiedB = dynamic_cast<RecordNode*>(copy->nodeAt(1));
    auto copiedEdge = dynamic_cast<RecordEdge*>(copy->edgeAt(0));
    // A null here means that a plain factory built the element; the records below can be reached
    // just through these casts.
    ASSERT_TRUE(copiedA && copiedB && copiedEdge);
    EXPECT_EQ(copiedA->record->name, "alpha");
    EXPECT_EQ(copiedEdge->record->name, "link");
    EXPECT_STREQ(copiedB->pNameText()->pString(), "beta");
    EXPECT_EQ(copiedB->x(), -30);
    EXPECT_EQ(copiedB->width(), 20);
    EXPECT_EQ(copiedA->pCNode()->groupID(), 3);
    EXPECT_TRUE(copiedB->pHNode()->stretchable());
    // The copied edge must join the copied nodes, and the copied node must list the copied edge; a
    // member-wise copy would leave both pointing into the source.
    EXPECT_EQ(copiedEdge->pFirstNode(), copiedA);
    EXPECT_EQ(copiedEdge->pFirstPad()->x(), 11);
    EXPECT_EQ(copiedA->pLeavingEdgeDList()->first(), copiedEdge);
    EXPECT_EQ(copiedA->pDigraph(), copy.get());
    EXPECT_EQ(copy->layoutStyle(), KW_STYLE_CIRCULAR);
    EXPECT_EQ(copy->pCGraph()->pCTailor()->edgeDegree(), 4);
    EXPECT_EQ(copy->pHGraph()->pHTailor()->hnodeSpacing(), 77);
    EXPECT_DOUBLE_EQ(copy->pPSControl()->nodeFontSizeWorld(), 12.5);
    EXPECT_EQ(copy->pCGraph()->pSubnetMaskDList()->count(), 1u);
    // The copy lays out on its own.
    EXPECT_EQ(copy->layout(), KW_OK);
}

TEST(GraphCopy, AssignmentReplacesWhatTheTargetHeld) {
    RecordGraph source, target;
    addRecordNode(source, "one", 0, 0);
    addRecordNode(target, "old", 0, 0);
    addRecordNode(target, "older", 0, 0);
    target = source;
    ASSERT_EQ(target.numberOfNodes(), 1u);
    EXPECT_EQ(static_cast<RecordNode*>(target.nodeAt(0))->record->name, "one");
    // Emptying the target before reading the source would lose the node here, since both are the
    // same graph.
    target = target;
    EXPECT_EQ(target.numberOfNodes(), 1u);
}

TEST(Graph, MovingANodeCarriesItsEdgeEnds) {
    KWDigraph graph;
    KWNode* a = graph.addNode();
    KWNode* b = graph.addNode();
    b->moveTo(100, 0);
    KWEdge* edge = graph.addEdge(a, b);
    // Moving a takes the first end along to (10, 5), while the end at b stays at 100.
    a->moveTo(10, 5);
    EXPECT_EQ(edge->pFirstPad()->x(), 10);
    EXPECT_EQ(edge->pFirstPad()->y(), 5);
    EXPECT_EQ(edge->pSecondPad()->x(), 100);
}

// The edge runs along y = 0, so its ends can be worked out from the widths: a reaches from 0 to 20
// / 2 = 10, and b, centred at 100, begins at 100 - 40 / 2 = 80. After the resize to 20 it begins
// at 90.
TEST(Graph, OcclusionCutsEdgeEndsBackToTheOutlines) {
    KWDigraph graph;
    KWNode* a = graph.addNode();
    KWNode* b = graph.addNode();
    a->resizeWithoutOcclude(20, 10);
    b->resizeWithoutOcclude(40, 40);
    b->moveTo(100, 0);
    KWEdge* edge = graph.addEdge(a, b);
    // Puts the ends at the node centres, where occlude then starts from.
    graph.positionPads();
    EXPECT_EQ(edge->pFirstPad()->x(), 0);
    graph.occlude();
    EXPECT_EQ(edge->pFirstPad()->x(), 10);
    EXPECT_EQ(edge->pSecondPad()->x(), 80);
    // Resizing re-cuts at the resized node only; without occlusion nothing moves.
    b->resize(20, 20);
    EXPECT_EQ(edge->pSecondPad()->x(), 90);
    // The outline now begins at 70, yet the end stays at 90, since this call leaves edges alone.
    b->resizeWithoutOcclude(60, 60);
    EXPECT_EQ(edge->pSecondPad()->x(), 90);
    // With occlusion off in the tailor, resize acts the same way: the outline begins at 95 and the
    // end still stays at 90.
    graph.pTailor()->occlude(0);
    b->resize(10, 10);
    EXPECT_EQ(edge->pSecondPad()->x(), 90);
}

// y grows upward, so top is the larger value. The node at the origin gives left -5 and top 5, the
// one at (100, -50) gives right 100 + 10 = 110 and bottom -50 - 2 = -52. The frame adds 32 on each
// side: -5 - 32 = -37 and 5 + 32 = 37.
TEST(Graph, BoundsCoverNodesAndTheFrameAddsTheDigraphSpacing) {
    KWDigraph graph;
    KWNode* a = graph.addNode();
    a->resizeWithoutOcclude(10, 10);
    KWNode* b = graph.addNode();
    b->resizeWithoutOcclude(20, 4);
    b->moveTo(100, -50);
    graph.updateBounds(1);
    EXPECT_EQ(graph.pBoundingRect()->left(), -5);
    EXPECT_EQ(graph.pBoundingRect()->right(), 110);
    EXPECT_EQ(graph.pBoundingRect()->top(), 5);
    EXPECT_EQ(graph.pBoundingRect()->bottom(), -52);
    graph.pTailor()->digraphSpacing(32);
    graph.resizeFrameBoundingRect();
    EXPECT_EQ(graph.pFrameBoundingRect()->left(), -37);
    EXPECT_EQ(graph.pFrameBoundingRect()->top(), 37);
    // Growing keeps what was there.
    graph.discardNode(b);
    graph.updateBounds(0);
    EXPECT_EQ(graph.pBoundingRect()->right(), 110);
    // A non-zero argument starts afresh from the nodes present, so the right side falls from 110
    // to 5 now that b is gone.
    graph.updateBounds(1);
    EXPECT_EQ(graph.pBoundingRect()->right(), 5);
}

TEST(Graph, StyleChoosesTheCurrentTailor) {
    KWDigraph graph;
    EXPECT_EQ(graph.pTailor(), graph.pHGraph()->pHTailor());
    graph.layoutStyle(KW_STYLE_CIRCULAR);
    EXPECT_EQ(graph.pTailor(), graph.pCGraph()->pCTailor());
    graph.layoutStyle(KW_STYLE_SYMMETRIC);
    EXPECT_EQ(graph.pTailor(), graph.pSGraph()->pSTailor());
    // A style that is none of the known ones falls back to the hierarchical tailor, so pTailor
    // still has something to return.
    graph.layoutStyle(9);
    EXPECT_EQ(graph.pTailor(), graph.pHGraph()->pHTailor());
}

}  // namespace

namespace {

// The mask list is left out when one view is copied onto another: fresh has no entries, and the
// one in dialog survives. A copy of a whole graph, as tested above, does bring the list along.
TEST(StyleViews, CopyingAViewTakesItsSettingsButKeepsTheUsersMasks) {
    KWDigraph fresh, dialog;
    auto entry = new KWIPAddress;
    entry->setIPAddressFromString("10.0.0.0");
    entry->pSubnetMask()->value(0xffff0000u);
    dialog.pCGraph()->addSubnetEntry(entry);
    dialog.pCGraph()->pCTailor()->clusterByGroupID(1);
    dialog.pCGraph()->pCTailor()->digraphSpacing(99);
    dialog.pCGraph()->vCopyConstructor(fresh.pCGraph());
    EXPECT_EQ(dialog.pCGraph()->pCTailor()->clusterByGroupID(), 0);
    // 32 is the value of a tailor nobody has changed, taken over from fresh in place of the 99.
    EXPECT_EQ(dialog.pCGraph()->pCTailor()->digraphSpacing(), 32);
    EXPECT_EQ(dialog.pCGraph()->pSubnetMaskDList()->count(), 1u);
    fresh.pHGraph()->pHTailor()->hlevelOrientation(1);
    fresh.pHGraph()->pHTailor()->undirected(1);
    dialog.pHGraph()->vCopyConstructor(fresh.pHGraph());
    EXPECT_EQ(dialog.pHGraph()->pHTailor()->hlevelOrientation(), 1);
    EXPECT_EQ(dialog.pHGraph()->pHTailor()->undirected(), 1);
}

// Assignment, copy constructor and vCopyConstructor are separate paths, and each has to carry the
// settings. The three values are set explicitly and compared after each path.
TEST(Tailors, AssignmentAndCopiesCarryTheCommonSettingsToo) {
    KWSTailor source;
    source.occlude(0);
    source.digraphSpacing(7);
    source.epsilon(2.5);
    KWSTailor assigned;
    assigned = source;
    KWSTailor constructed(source);
    KWSTailor virtualCopy;
    virtualCopy.vCopyConstructor(&source);
    for (const KWSTailor* tailor : {&assigned, &constructed, &virtualCopy}) {
        EXPECT_EQ(tailor->occlude(), 0);
        EXPECT_EQ(tailor->digraphSpacing(), 7);
        EXPECT_DOUBLE_EQ(tailor->epsilon(), 2.5);
    }
    // A tailor of another style is not taken for this one.
    KWCTailor other;
    other.digraphSpacing(1);
    // The source is a circular tailor, so nothing is taken from it and the spacing stays at 7
    // instead of becoming 1.
    virtualCopy.vCopyConstructor(&other);
    EXPECT_EQ(virtualCopy.digraphSpacing(), 7);
}

// The copy has the contents of the node but no graph, so it cannot be an end of an edge, not even
// in the graph of the original.
TEST(Nodes, ACopyBelongsToNoGraph) {
    KWDigraph graph;
    KWNode* node = graph.addNode();
    node->pNameText()->pString("original");
    KWNode copy(*node);
    EXPECT_EQ(copy.pDigraph(), nullptr);
    EXPECT_STREQ(copy.pNameText()->pString(), "original");
    EXPECT_EQ(graph.addEdge(node, &copy), nullptr);
}

}  // namespace
