// The view graph against a seeded database: what becomes a node or an edge,
// the coordinate rules, group trailers, write-back and the lock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

using vmr_test::LockHolder;
using vmr_test::stored_position;
using vmr_test::stored_text;
using vmr_test::TestEnvironment;

// Reads the seeded views into graphs and compares nodes, edges and stored records with the seed.
// The helpers turn a graph into plain maps and strings, so a test can compare whole collections
// instead of single members.
class ViewGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environment_.load("graph_views.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.readDefaultFileNames();
    show("Graph");
  }

  // Reads take their view from the console's current view name, so this has to be called before
  // the read it is meant for.
  void show(const char *view) { main_.pOTKConsole()->pCurrentOTKViewName()->pString(view); }

  // Creates a graph without reading anything, for tests that expect the read itself to fail or
  // find nothing. The unique_ptr takes over the pointer from newOTKDigraph.
  std::unique_ptr<OTKDigraph> graph(int style) {
    std::unique_ptr<OTKDigraph> made(main_.newOTKDigraph(kDialogLayout, style, 0, 0, nullptr));
    return made;
  }

  std::unique_ptr<OTKDigraph> read(int style) {
    auto made = graph(style);
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // After a failed read the test therefore goes on with the graph as it is.
    EXPECT_EQ(made->readDB(0), kVmrOk);
    return made;
  }

  // Nodes are keyed by the element name of their record, not by the displayed label, which can
  // differ: the label of chart is "CPU: load". The pointers belong to the graph and are valid only
  // while it exists.
  static std::map<std::string, OTKNode *> nodes_of(const OTKDigraph &graph) {
    std::map<std::string, OTKNode *> nodes;
    for (std::size_t i = 0; i < graph.numberOfNodes(); ++i) {
      auto *node = OTKNodeCastDown(graph.nodeAt(i));
      nodes[node->pOTKCluster()->pElementName()->pString()] = node;
    }
    return nodes;
  }

  // Only an edge made from a link element has a record of its own, so the name in brackets tells
  // the two kinds apart: "sw1>hbus (link1)" comes from a link, "sw1>sw2" from a connection list.
  static std::string edge_text(const KWEdge *edge) {
    auto name = [](const KWNode *node) { return std::string(node->pNameText()->pString()); };
    const auto *own = static_cast<const OTKEdge *>(edge);
    std::string text = name(edge->pFirstNode()) + ">" + name(edge->pSecondNode());
    return own->pOTKCluster() ? text + " (" + own->pOTKCluster()->pElementName()->pString() + ")" : text;
  }

  TestEnvironment environment_;
  OTKMain main_;
};

TEST_F(ViewGraph, ElementsBecomeNodesByTypePrefix) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  std::map<std::string, int> categories;
  for (auto &[name, node] : nodes_of(*read_graph)) categories[name] = node->pOTKCluster()->otkElementCategory();
  std::map<std::string, int> expected{{"sw1", kOtkComponent},  {"sw2", kOtkComponent},
                                      {"chart", kOtkStripChart}, {"ind", kOtkIndicator},
                                      {"net-129.146.1.0", kOtkView}, {"hbus", kOtkBus},
                                      {"vbus", kOtkBus},          {"shortbus", kOtkBus},
                                      {"unplaced", kOtkComponent}};
  EXPECT_EQ(categories, expected);
  // The order of the nodes matters here as well, which the map above cannot show.
  EXPECT_STREQ(OTKNodeCastDown(read_graph->nodeAt(0))->pOTKCluster()->pElementName()->pString(), "sw1");
  OTKCluster *sw1 = nodes_of(*read_graph)["sw1"]->pOTKCluster();
  EXPECT_EQ(sw1->layElementCategory(), kLayNode);
  EXPECT_EQ(std::vector<int>({sw1->glyphR(), sw1->glyphG(), sw1->glyphB()}), std::vector<int>({255, 165, 0}));
}

TEST_F(ViewGraph, EdgesComeFromLinksAndConnectionLists) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  std::vector<std::string> edges;
  for (std::size_t i = 0; i < read_graph->numberOfEdges(); ++i) edges.push_back(edge_text(read_graph->edgeAt(i)));
  // Two elements that list each other give one edge each way; link2 ends
  // outside the view and makes none.
  EXPECT_EQ(edges, std::vector<std::string>({"sw1>sw2", "sw2>sw1", "sw1>hbus (link1)"}));
  // The link edge is the third one, after the two from connection lists, and carries the glyph
  // colour of its own record.
  EXPECT_EQ(OTKEdgeCastDown(read_graph->edgeAt(2))->pOTKCluster()->glyphB(), 255);
}

TEST_F(ViewGraph, EmptyViewReadsNothing) {
  show("Empty");
  auto empty = graph(KW_STYLE_HIERARCHICAL);
  EXPECT_EQ(empty->readDB(0), kVmrNothingDone);
  EXPECT_EQ(empty->numberOfNodes(), 0u);
  show("NoSuchView");
  // A view name that does not exist gives the same result as a view without elements, not a
  // failure.
  EXPECT_EQ(empty->readDB(0), kVmrNothingDone);
}

TEST_F(ViewGraph, UnknownTypeStopsTheReadKeepingNodesBeforeIt) {
  show("Bad");
  auto bad = graph(KW_STYLE_HIERARCHICAL);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bad->readDB(0), kVmrFailed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid element category in cluster record"),
            std::string::npos);
  // The read stops at the element of unknown type but does not undo its earlier work, so the
  // caller is left with a partly filled graph.
  ASSERT_EQ(bad->numberOfNodes(), 1u);
  EXPECT_STREQ(bad->nodeAt(0)->pNameText()->pString(), "good");
}

// The first six numbers are console values and sizes: one end, the other end, then width and
// height. The centre is in world coordinates, where y is negated.
struct Geometry {
  const char *name;
  int x, y, x1, y1, width, height;
  long centre_x, centre_y;
};

TEST_F(ViewGraph, ConsoleValuesBecomeWorldGeometry) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  auto nodes = nodes_of(*read_graph);
  // An icon's console position is its top left corner: sw1 at (100, 50) has its centre at 100 + 16
  // = 116 and -(50 + 16) = -66. An indicator's position is already its centre. A bus is centred
  // between its ends, so vbus lies at -(10 + 300) / 2 = -155.
  const Geometry expected[] = {
      {"sw1", 100, 50, 0, 0, 32, 32, 116, -66},
      {"ind", 300, 200, 0, 0, 128, 2, 300, -200},
      {"chart", 500, 500, 0, 0, 200, 100, 600, -550},
      {"hbus", 0, 100, 400, 100, 400, 2, 200, -100},
      {"vbus", 600, 10, 600, 300, 2, 290, 600, -155},
      // A second end beyond the console's range becomes a 32-pixel line.
      {"shortbus", 700, 40, 732, 40, 32, 2, 716, -40},
      {"unplaced", 0, 0, 0, 0, 32, 32, 16, -16},
  };
  for (const Geometry &g : expected) {
    SCOPED_TRACE(g.name);
    OTKNode *node = nodes[g.name];
    EXPECT_EQ(std::vector<int>({node->xOTK(), node->yOTK(), node->x1OTK(), node->y1OTK()}),
              std::vector<int>({g.x, g.y, g.x1, g.y1}));
    EXPECT_EQ(std::vector<long>({node->width(), node->height(), node->x(), node->y()}),
              std::vector<long>({g.width, g.height, g.centre_x, g.centre_y}));
  }
  EXPECT_STREQ(nodes["chart"]->pNameText()->pString(), "CPU: load");
  // Without a label of its own, an element shows its name.
  EXPECT_STREQ(nodes["ind"]->pNameText()->pString(), "ind");
}

TEST_F(ViewGraph, WorldGeometryConvertsBackToTheSameConsoleValues) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  const KWRect origin(0, 0, 0, 0);
  for (auto &[name, node] : nodes_of(*read_graph)) {
    // The vertical bus would not come back unchanged under the default level orientation; it is
    // converted separately below.
    if (name == "vbus") continue;
    SCOPED_TRACE(name);
    std::vector<int> before{node->xOTK(), node->yOTK(), node->x1OTK(), node->y1OTK()};
    if (name == "unplaced") continue;
    EXPECT_EQ(node->setOTKCoordsFromLay(&origin), kVmrOk);
    EXPECT_EQ(std::vector<int>({node->xOTK(), node->yOTK(), node->x1OTK(), node->y1OTK()}), before);
  }
  // A bus stays vertical only where the levels are columns.
  read_graph->pHGraph()->pHTailor()->hlevelOrientation(1);
  // With the orientation set to 1 the bus keeps its 290 pixels in y, and both ends return to x
  // 600.
  OTKNode *vbus = nodes_of(*read_graph)["vbus"];
  vbus->setOTKCoordsFromLay(&origin);
  EXPECT_EQ(std::vector<int>({vbus->xOTK(), vbus->yOTK(), vbus->x1OTK(), vbus->y1OTK()}),
            std::vector<int>({600, 10, 600, 300}));
  // Relative to a frame whose left and top edges lie at (-50, 20).
  OTKNode *sw1 = nodes_of(*read_graph)["sw1"];
  // The rectangle is given by centre, width and height. The negative height puts its top at -40 /
  // 2 = -20, which is console row 20.
  const KWRect frame(0, 0, 100, -40);
  ASSERT_EQ(frame.left(), -50);
  ASSERT_EQ(frame.top(), -20);
  // The console position is measured from the frame's corner: x is 100 - (-50) = 150, and y is 50
  // - 20 = 30.
  sw1->setOTKCoordsFromLay(&frame);
  EXPECT_EQ(std::vector<int>({sw1->xOTK(), sw1->yOTK()}), std::vector<int>({150, 30}));
  EXPECT_EQ(sw1->setOTKCoordsFromLay(nullptr), kVmrBadArgument);
}

TEST_F(ViewGraph, WriteBackStoresPositionsAndReportsUnpositioned) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  auto nodes = nodes_of(*read_graph);
  nodes["sw1"]->xOTK(111);
  nodes["sw1"]->yOTK(222);
  nodes["hbus"]->xOTK(5);
  nodes["hbus"]->x1OTK(305);
  // A bus that keeps its start and moves only its end is written too.
  nodes["vbus"]->y1OTK(250);
  // The element that was never placed keeps (0, 0, -1): written, and reported.
  EXPECT_EQ(read_graph->writeDB(), kVmrNothingDone);
  EXPECT_EQ(stored_position("sw1", "Graph"), std::vector<int>({111, 222, 0, 0, 0}));
  EXPECT_EQ(stored_position("hbus", "Graph"), std::vector<int>({5, 100, 0, 305, 100}));
  EXPECT_EQ(stored_position("vbus", "Graph"), std::vector<int>({600, 10, 0, 600, 250}));
  EXPECT_EQ(stored_text("sw1", "_groupId_Layout"), "Router A--12--");
  EXPECT_EQ(stored_text("sw1", "IP_Address"), "10.1.2.3");

  nodes["unplaced"]->xOTK(10);
  nodes["unplaced"]->zOTK(0);
  EXPECT_EQ(read_graph->writeDB(), kVmrOk);
  nodes["unplaced"]->xOTK(10001);
  EXPECT_EQ(read_graph->writeDB(), kVmrNothingDone);
}

TEST_F(ViewGraph, CircularReadTakesGroupsAndAddresses) {
  auto circular = read(KW_STYLE_CIRCULAR);
  auto nodes = nodes_of(*circular);
  // The group number comes from the trailer of the property: "Router A--12--" gives 12. A property
  // without a trailer, as on sw2, gives group 0 but still counts as valid, while chart has no such
  // property at all and is marked invalid.
  EXPECT_EQ(nodes["sw1"]->pCNode()->groupID(), 12);
  EXPECT_EQ(nodes["sw1"]->groupIdValid(), 1);
  EXPECT_EQ(nodes["sw2"]->pCNode()->groupID(), 0);
  EXPECT_EQ(nodes["sw2"]->groupIdValid(), 1);
  EXPECT_EQ(nodes["chart"]->groupIdValid(), 0);
  EXPECT_EQ(nodes["sw1"]->pCNode()->pIPAddress()->ipAddressText(), "10.1.2.3");
  EXPECT_EQ(nodes["sw2"]->pCNode()->pIPAddress()->ipAddressText(), "10.9.8.7");
  // The address of this view matches the part of its name after "net-".
  EXPECT_EQ(nodes["net-129.146.1.0"]->pCNode()->pIPAddress()->ipAddressText(), "129.146.1.0");
  EXPECT_FALSE(nodes["chart"]->pCNode()->pIPAddress()->isValid());
}

TEST_F(ViewGraph, OnlyCircularLayoutsWriteGroupTrailers) {
  auto hierarchical = read(KW_STYLE_HIERARCHICAL);
  nodes_of(*hierarchical)["sw1"]->pCNode()->groupID(7);
  // The element that was never placed makes writeDB return kVmrNothingDone although nothing
  // failed, so the check accepts that result as well as kVmrOk.
  ASSERT_LE(hierarchical->writeDB(), kVmrNothingDone);
  EXPECT_EQ(stored_text("sw1", "_groupId_Layout"), "Router A--12--");

  auto circular = read(KW_STYLE_CIRCULAR);
  auto nodes = nodes_of(*circular);
  nodes["sw1"]->pCNode()->groupID(7);
  nodes["sw2"]->pCNode()->groupID(3);
  nodes["chart"]->pCNode()->groupID(4);
  ASSERT_LE(circular->writeDB(), kVmrNothingDone);
  // The new number replaces the old trailer, and the text before it stays. On sw2, which had no
  // trailer, one is appended.
  EXPECT_EQ(stored_text("sw1", "_groupId_Layout"), "Router A--7--");
  EXPECT_EQ(stored_text("sw2", "_groupId_Layout"), "Plain--3--");
  // No property, no trailer.
  EXPECT_EQ(stored_text("chart", "_groupId_Layout"), "(none)");
}

// A refused write that leaves the lock's batch as it was: the others are
// stored, and the write-back says it failed.
TEST_F(ViewGraph, AGroupThatDoesNotFitIsRefusedAndTheOthersAreStored) {
  ASSERT_TRUE(vmr_test::store_full_element("Graph", true));
  auto circular = read(KW_STYLE_CIRCULAR);
  auto nodes = nodes_of(*circular);
  nodes["full"]->pCNode()->groupID(999);
  nodes["full"]->xOTK(10);
  nodes["sw1"]->pCNode()->groupID(7);
  nodes["sw1"]->xOTK(20);
  testing::internal::CaptureStderr();
  EXPECT_EQ(circular->writeDB(), kVmrFailed);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("otk_vmr error: Ostrak Manager data base write failed with rc = 5.\n"), std::string::npos)
      << errors;
  EXPECT_EQ(stored_text("full", "_groupId_Layout"), "Full");
  EXPECT_EQ(stored_position("full", "Graph")[0], 700);
  EXPECT_EQ(stored_text("sw1", "_groupId_Layout"), "Router A--7--");
  EXPECT_EQ(stored_position("sw1", "Graph")[0], 20);
}

TEST_F(ViewGraph, LockHeldElsewhereRefusesLockedReadAndWriteBack) {
  // This graph is read before the lock is taken, so that its write-back can then be tried against
  // the held lock.
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  LockHolder holder(environment_.database());
  ASSERT_TRUE(holder.held());
  auto locked = graph(KW_STYLE_HIERARCHICAL);
  testing::internal::CaptureStderr();
  // An argument of 1 asks for a read under the database lock; the other reads in these tests pass
  // 0.
  EXPECT_EQ(locked->readDB(1), kVmrFailed);
  EXPECT_EQ(locked->numberOfNodes(), 0u);
  nodes_of(*read_graph)["sw1"]->xOTK(999);
  EXPECT_EQ(read_graph->writeDB(), kVmrFailed);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("otk_vmr error: data base lock failed."), std::string::npos);
  EXPECT_NE(errors.find("Ostrak Manager database lock failed."), std::string::npos);
  // The refused write must not have stored the new x of 999.
  EXPECT_EQ(stored_position("sw1", "Graph")[0], 100);
}

TEST_F(ViewGraph, CopyOutlivesTheGraphItCameFrom) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  auto copy = std::make_unique<OTKDigraph>();
  copy->vCopyConstructor(read_graph.get());
  read_graph.reset();
  ASSERT_EQ(copy->numberOfNodes(), 9u);
  ASSERT_EQ(copy->numberOfEdges(), 3u);
  EXPECT_STREQ(OTKNodeCastDown(copy->nodeAt(0))->pOTKCluster()->pElementName()->pString(), "sw1");
  EXPECT_EQ(OTKNodeCastDown(copy->nodeAt(0))->xOTK(), 100);
  EXPECT_STREQ(OTKEdgeCastDown(copy->edgeAt(2))->pOTKCluster()->pElementName()->pString(), "link1");
  // Names lead to the copy's own nodes and edges.
  EXPECT_EQ(copy->locateNodeFromOTKName("sw1"), copy->nodeAt(0));
  EXPECT_EQ(copy->locateEdgeFromOTKName("link1"), copy->edgeAt(2));
}

TEST_F(ViewGraph, IncrementalChangesByName) {
  auto read_graph = read(KW_STYLE_HIERARCHICAL);
  EXPECT_EQ(read_graph->deleteNodeFromOTKName("nothing"), kVmrNothingDone);
  EXPECT_EQ(read_graph->deleteEdgeFromOTKName("link1"), kVmrOk);
  EXPECT_EQ(read_graph->numberOfEdges(), 2u);
  EXPECT_EQ(read_graph->addEdgesFromOTKLinks("hbus"), kVmrOk);
  EXPECT_NE(read_graph->locateEdgeFromOTKName("link1"), nullptr);

  // A refreshed node keeps its link edges and rebuilds its own connections.
  otkdb_buffer buf;
  auto *record = new OTKCluster;
  ASSERT_EQ(record->initCluster("sw1", buf), kVmrOk);
  EXPECT_EQ(read_graph->refreshElement(record, buf), kVmrOk);
  std::vector<std::string> edges;
  for (std::size_t i = 0; i < read_graph->numberOfEdges(); ++i) edges.push_back(edge_text(read_graph->edgeAt(i)));
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges, std::vector<std::string>({"sw1>hbus (link1)", "sw1>sw2", "sw2>sw1"}));

  EXPECT_EQ(read_graph->deleteNodeFromOTKName("sw2"), kVmrOk);
  EXPECT_EQ(read_graph->numberOfEdges(), 1u);
  EXPECT_EQ(read_graph->locateNodeFromOTKName("sw2"), nullptr);

  // A node's link goes with it; emptied and read again, every name is found again.
  EXPECT_EQ(read_graph->deleteNodeFromOTKName("sw1"), kVmrOk);
  EXPECT_EQ(read_graph->locateEdgeFromOTKName("link1"), nullptr);
  read_graph->emptyTopology();
  EXPECT_EQ(read_graph->locateNodeFromOTKName("hbus"), nullptr);
  ASSERT_EQ(read_graph->readDB(0), kVmrOk);
  EXPECT_EQ(read_graph->locateNodeFromOTKName("sw1"), nodes_of(*read_graph)["sw1"]);
  EXPECT_NE(read_graph->locateEdgeFromOTKName("link1"), nullptr);
}

}  // namespace
