// The layout run in process: spacing formulas, layout options, bus
// preparation and right-angled bus ends, the driver's view name and undo.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "layout_spacing.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

using vmr_test::TestEnvironment;

// A negative expected value means that this formula is not checked for the case, so one table
// serves both functions.
struct SpacingCase {
  double setting;
  int circular;
  int symmetric;
};

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, FollowsTheFormulaUpToItsCap) {
  if (GetParam().circular >= 0) {
    EXPECT_EQ(circular_layout_spacing(GetParam().setting), GetParam().circular);
  }
  if (GetParam().symmetric >= 0) {
    EXPECT_EQ(symmetric_layout_spacing(static_cast<int>(GetParam().setting)), GetParam().symmetric);
  }
}

// The circular results rise by 32 for each 0.5 of the setting: 6, 38, 70. At that slope 3.0 would
// give 134, so 128 is the cap. The symmetric results go from 25 at 0 to 89 at 100; 200 would give
// 153 and is capped at 128 too.
INSTANTIATE_TEST_SUITE_P(Settings, Spacing,
                         ::testing::Values(SpacingCase{1.5, 38, -1}, SpacingCase{1.0, 6, -1},
                                           SpacingCase{3.0, 128, -1}, SpacingCase{2.9, 128, -1},
                                           SpacingCase{2.0, 70, -1}, SpacingCase{20, -1, 38},
                                           SpacingCase{100, -1, 89}, SpacingCase{200, -1, 128},
                                           SpacingCase{0, -1, 25}));

// Holds the option words, the settings expected after parsing them, and the exact text expected on
// standard output. An empty text means that the options must be accepted silently.
struct OptionCase {
  std::vector<std::string> options;
  int undirected, occlude, randomize, nodes_first, units, shadows;
  double font_size;
  const char *printed;
};

class LayoutOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(LayoutOptions, ChangeTheStyleAndWriterSettings) {
  OTKDigraph graph(KW_STYLE_HIERARCHICAL);
  auto *writer = OTKPSControlCastDown(graph.pPSControl());
  // The words are copied because argv needs writable character pointers, and the parameter is
  // const. The pointers lead into these strings, so the vector must stay unchanged until the
  // parser returns.
  std::vector<std::string> words = GetParam().options;
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  testing::internal::CaptureStdout();
  graph.setLayTailorFromArgs(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().printed);
  const OptionCase &c = GetParam();
  // The six switches are compared as one vector, so a failure shows all of them and reveals an
  // option that changed a neighbouring setting.
  EXPECT_EQ(std::vector<int>({graph.pTailor()->undirected(), graph.pTailor()->occlude(), graph.pTailor()->randomize(),
                              writer->drawNodesBeforeEdges(), writer->units(), writer->shadows()}),
            std::vector<int>({c.undirected, c.occlude, c.randomize, c.nodes_first, c.units, c.shadows}));
  EXPECT_DOUBLE_EQ(writer->nodeFontSizeWorld(), c.font_size);
}

// Defaults of a new hierarchical graph: undirected 1, occlude 1.
INSTANTIATE_TEST_SUITE_P(
    Options, LayoutOptions,
    ::testing::Values(OptionCase{{"-Gd", "-Ey", "-PFn", "-PP12.5", "-PUc"}, 0, 1, 0, 1, 1, 0, 12.5, ""},
                      OptionCase{{"/En", "-gU", "-r", "-PSy"}, 1, 0, 1, 0, 0, 1, 10.0, ""},
                      OptionCase{{"-E", "-T5", "-G", "-PF", "-PS", "-PU", "view"}, 1, 1, 0, 0, 0, 0, 10.0, ""},
                      OptionCase{{"-x"}, 1, 1, 0, 0, 0, 0, 10.0,
                                 "otk_vmr warning: invalid argument - Unknown option -x ignored.\n"},
                      OptionCase{{"-PZ", "-pl"}, 1, 1, 0, 0, 0, 0, 10.0,
                                 "otk_vmr warning: invalid argument - Unknown PostScipt option -pZ ignored.\n"}));

// The graph is symmetric, yet the hierarchical and circular settings are checked on it as well:
// each graph carries the settings of all its styles with their defaults filled in.
TEST(SettingsDefaults, EachStyleStartsFromItsOwn) {
  OTKDigraph graph(KW_STYLE_SYMMETRIC);
  EXPECT_EQ(graph.layoutStyle(), KW_STYLE_SYMMETRIC);
  EXPECT_EQ(graph.pHGraph()->pHTailor()->undirected(), 1);
  EXPECT_EQ(graph.pHGraph()->pHTailor()->stretchableSize(), 48);
  EXPECT_EQ(graph.pHGraph()->pHTailor()->staggerEndNodesBy(), 32);
  EXPECT_DOUBLE_EQ(graph.pCGraph()->pCTailor()->nodeSpacingMultiplier(), 1.5);
  EXPECT_EQ(graph.pCGraph()->pCTailor()->clusterByGroupID(), 0);
  EXPECT_EQ(graph.pSGraph()->pSTailor()->regularNodeFramePercent(), 20);
  EXPECT_EQ(graph.pSGraph()->pSTailor()->digraphSpacing(), 32);
  EXPECT_EQ(graph.pOTKTailor()->layoutHierStretchBuses(), kBusesShrink);
}

// Runs the layout inside the test process on a seeded database. SetUp only creates the graph; a
// test either calls readDB itself or leaves the reading to execLayout.
class LayoutRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environment_.load("bus_ends.otk"));
    // The second seed adds the views Graph, Bad and Empty, which the named-view test lays out
    // while the console stays on BusEnds.
    ASSERT_TRUE(environment_.load("graph_views.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.readDefaultFileNames();
    main_.pOTKConsole()->pCurrentOTKViewName()->pString("BusEnds");
    graph_.reset(main_.newOTKDigraph(kDialogLayout, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
  }

  OTKNode *node(const char *name) { return graph_->locateNodeFromOTKName(name); }

  // Returns both ends of an edge in world coordinates as first x, first y, second x, second y.
  // World y grows upwards, so console row 300 appears as -300.
  static std::vector<long> pads(const KWEdge *edge) {
    return {edge->pFirstPad()->x(), edge->pFirstPad()->y(), edge->pSecondPad()->x(), edge->pSecondPad()->y()};
  }

  TestEnvironment environment_;
  OTKMain main_;
  std::unique_ptr<OTKDigraph> graph_;
};

TEST_F(LayoutRun, EdgesMeetBusesAtRightAngles) {
  ASSERT_EQ(graph_->readDB(0), kVmrOk);
  graph_->changeBusConnectPads();
  std::map<std::string, std::vector<long>> ends;
  for (std::size_t i = 0; i < graph_->numberOfEdges(); ++i) {
    const KWEdge *edge = graph_->edgeAt(i);
    // The name of the first node can serve as key because each icon in this view has a single
    // edge.
    ends[edge->pFirstNode()->pNameText()->pString()] = pads(edge);
  }
  // Each icon is the edge's first end, the bus its second.
  EXPECT_EQ(ends["below"], std::vector<long>({216, -300, 216, -100}));
  // This icon lies over the bus, so its edge leaves from the lower border at -52. The icon beside
  // the vertical bus leaves from its left border at x 700 instead and reaches the bus line at x
  // 600 without changing y.
  EXPECT_EQ(ends["above"], std::vector<long>({216, -52, 216, -100}));
  EXPECT_EQ(ends["beside"], std::vector<long>({700, -116, 600, -116}));
  // A third argument of 3 is refused with kVmrBadArgument.
  EXPECT_EQ(graph_->moveBusConnect(OTKEdgeCastDown(graph_->edgeAt(0)), node("ends-hbus"), 3), kVmrBadArgument);
}

TEST_F(LayoutRun, BusPreparationResizesBusesOnly) {
  ASSERT_EQ(graph_->readDB(0), kVmrOk);
  graph_->makeBusesHorizontal();
  // Even a slanted bus is given a horizontal box, here 50 wide and 40 high; flipping the
  // orientation afterwards swaps the two numbers.
  EXPECT_EQ(std::vector<long>({node("diagonal")->width(), node("diagonal")->height()}), std::vector<long>({50, 40}));
  EXPECT_EQ(std::vector<long>({node("ends-hbus")->width(), node("ends-hbus")->height()}), std::vector<long>({400, 40}));
  graph_->flipBusesOrientation();
  EXPECT_EQ(std::vector<long>({node("diagonal")->width(), node("diagonal")->height()}), std::vector<long>({40, 50}));
  // The icon size of the vertical bus turns as well, so its long side of 290 now runs across.
  EXPECT_EQ(std::vector<int>({node("ends-vbus")->xIconSize(), node("ends-vbus")->yIconSize()}), std::vector<int>({290, 2}));
  graph_->shrinkBusesToRects();
  graph_->setBusesStretchy();
  graph_->setBusesInvertible();
  EXPECT_EQ(std::vector<long>({node("ends-hbus")->width(), node("ends-hbus")->height()}),
            std::vector<long>({kBusRectWidth, kBusRectHeight}));
  // The two flags are added, so 2 means that the bus is both stretchable and invertible.
  EXPECT_EQ(node("ends-hbus")->pHNode()->stretchable() + node("ends-hbus")->pHNode()->invertible(), 2);
  // An ordinary icon keeps its 32 by 32 box through all of these calls and is not made invertible.
  EXPECT_EQ(std::vector<long>({node("below")->width(), node("below")->height()}), std::vector<long>({32, 32}));
  EXPECT_EQ(node("below")->pHNode()->invertible(), 0);
}

// The layout of a named view must put back the console's current view name whether it succeeds or
// fails. Afterwards graph_ holds no nodes.
TEST_F(LayoutRun, NamedViewIsLaidOutAndTheConsoleViewKept) {
  EXPECT_EQ(graph_->execLayout(kLayoutNamedView, "Graph", nullptr), kVmrOk);
  EXPECT_STREQ(main_.pOTKConsole()->pCurrentOTKViewName()->pString(), "BusEnds");
  EXPECT_EQ(graph_->numberOfNodes(), 0u);
  // The Bad view writes an error message; capturing it keeps the test output readable, and its
  // text is checked in the view graph tests.
  testing::internal::CaptureStderr();
  EXPECT_EQ(graph_->execLayout(kLayoutNamedView, "Bad", nullptr), kVmrFailed);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(main_.pOTKConsole()->pCurrentOTKViewName()->pString(), "BusEnds");
  EXPECT_EQ(graph_->execLayout(kLayoutNamedView, "Empty", nullptr), kVmrNothingDone);
}

TEST_F(LayoutRun, CurrentViewHandsOverAnUndoCopyOfThePositionsAsRead) {
  OTKDigraph *undo = nullptr;
  ASSERT_EQ(graph_->execLayout(kLayoutCurrentView, nullptr, &undo), kVmrOk);
  ASSERT_NE(undo, nullptr);
  // The undo graph is handed to the caller, who has to delete it.
  std::unique_ptr<OTKDigraph> owned(undo);
  OTKNode *below = owned->locateNodeFromOTKName("below");
  ASSERT_NE(below, nullptr);
  // The copy holds console position (200, 300) as it was read, not the position the layout
  // calculated, so it can restore the view.
  EXPECT_EQ(std::vector<int>({below->xOTK(), below->yOTK()}), std::vector<int>({200, 300}));
  EXPECT_EQ(owned->numberOfEdges(), 3u);
}

// The first run finds a symbolic link at the dump's path and must not create the link's target.
// The second run finds nothing there and must leave a regular file that only its owner can read
// and write.
TEST_F(LayoutRun, ModelDumpIsMadeAfreshAndNeverThroughALink) {
  std::string dump = "/tmp/otk_vmr.mdl." + std::to_string(getpid());
  // A file left at this path would make symlink fail.
  unlink(dump.c_str());
  vmr_test::TemporaryFolder elsewhere;
  std::string target = elsewhere.path() + "/target";
  // The link dangles: its target does not exist yet, so a plain open for writing through the link
  // would create it and the check below would notice.
  ASSERT_EQ(symlink(target.c_str(), dump.c_str()), 0);
  EXPECT_EQ(graph_->execLayout(kLayoutCurrentView, nullptr, nullptr), kVmrOk);
  EXPECT_FALSE(std::filesystem::exists(target));
  // Removes whatever the first run left, so the second run starts with no entry at this path.
  unlink(dump.c_str());
  EXPECT_EQ(graph_->execLayout(kLayoutCurrentView, nullptr, nullptr), kVmrOk);
  struct stat status {};
  // lstat examines the entry itself; stat would follow a link and could report a regular file
  // behind it.
  ASSERT_EQ(lstat(dump.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_NE(program_run::read_file(dump).find("1"), std::string::npos);
  unlink(dump.c_str());
}

}  // namespace
