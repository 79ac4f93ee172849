// The overview window on the test display beside the stand-in console:
// the view drawn to fit, the pane rectangles following the console, view
// switches, the console going away, changes other processes commit (drawn
// together, input served first), and the two check boxes.
#include <gtest/gtest.h>

#include "OTKDlgView.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKRect.h"
#include "console_harness.h"
#include "program_run.h"
#include "test_display.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_results.h"
#include "vmr_test_support.h"
#include "../trellik/xtest_driver.h"

namespace {

using otk_testing::ConsoleWindow;
using namespace std::chrono_literals;

const std::vector<std::string> kMapConsole = {"-title", "Ostrak Manager (joe): Map"};
const std::vector<std::string> kLooseConsole = {"-title", "Ostrak Manager (joe): Loose"};
// A commit about every 50 ms for a second; looks at the picture about 200 ms
// after the first change and again while the stream goes on.
constexpr int kStreamCommits = 20;
constexpr auto kStreamGap = std::chrono::milliseconds(50);
constexpr auto kStreamFirstLook = std::chrono::milliseconds(200);
constexpr auto kStreamSecondLook = std::chrono::milliseconds(400);
// Makes each element of a missed batch long, so that few fill the event stream.
const std::string kBatchPadding(600, 'x');
// The stand-in console's first pane: a 600 by 400 canvas over a 2000 by 1500 paint window.
constexpr long kPaneWidth = 600, kPaneHeight = 400, kPaintWidth = 2000, kPaintHeight = 1500;
constexpr int kDrawingMargin = 10;
// Commits in processes of their own, each one event message.
constexpr int kBacklogCommits = 20;

// Element a of the view Map moved to (x, 120).
std::string router_a_at(long x) {
  return "element a component.IPX_Router\n  view Map " + std::to_string(x) + " 120 0\n  connection map-bus\n";
}

std::vector<std::string> moves_of_a(int count) {
  std::vector<std::string> moves;
  for (int i = 1; i <= count; ++i) moves.push_back(router_a_at(120 + 10 * i));
  return moves;
}

// Runs the window's loop until done, in short slices: what the test waits
// for (a child's exit) need not wake the loop by itself.
bool wait_for(const std::function<bool()> &done, std::chrono::milliseconds limit = 5000ms) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) trellik::run_until(done, 50ms);
  // Asked once more after the loop, so a condition that came true in the last slice still counts
  // when the limit has passed.
  return done();
}

class Overview : public ::testing::Test {
 protected:
  void SetUp() override {
    vmr_test::open_test_display();
    if (!trellik::has_display()) GTEST_SKIP() << "no X display";
    // The name has to agree with the one in the console's title and with the one given to the
    // console's init in open().
    setenv("OTK_NAME", "joe", 1);
    ASSERT_TRUE(environment_.load("overview.otk"));
  }
  // Runs after a skipped SetUp too, and then there is no view to close. The frame pointer is taken
  // first because it is reached through the view. The window is closed and its frame destroyed
  // while the view still exists, and the short run at the end lets the remaining events be handled
  // before the next test.
  void TearDown() override {
    if (!view_) return;
    trellik::Frame *frame = view_->pOTKDlgViewTRKObjects()->window1;
    view_->closeOverviewWindow();
    frame->destroy();
    view_.reset();
    trellik::run_for(50ms);
  }

  // Starts the console (unless no options are given) and the overview, and
  // waits for the overview's deferred start.
  void open(const std::vector<std::string> &console_options = kMapConsole) {
    // The console must be running before the overview starts, since the overview looks for it
    // during its own start. An empty option list leaves it out on purpose.
    if (!console_options.empty()) {
      console_ = std::make_unique<ConsoleWindow>(console_options);
      ASSERT_TRUE(console_->running());
    }
    ASSERT_TRUE(otkdb_open());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // defaults are read from it below.
    std::ofstream(environment_.home() + "/.OTKdefaults")
        << "otk.console.iconpath_2.x: " << OTK_SOURCE_DIR << "/share/icons\n";
    main_.readOTKMainDefaults();
    main_.pOTKConsole()->init("joe");
    view_ = std::make_unique<OTKDlgView>();
    ASSERT_EQ(view_->init(&main_, 0, nullptr), kVmrOk);
    ASSERT_EQ(view_->openOverviewWindow(), kVmrOk);
    // openOverviewWindow returns before the start is finished. The rest runs from the event loop,
    // so the view's content can be relied on only after initComplete gives 1.
    ASSERT_TRUE(wait_for([&] { return view_->initComplete() == 1; }));
    trellik::run_for(100ms);
  }

  trellik::Frame &frame() const { return *view_->pOTKDlgViewTRKObjects()->window1; }
  OTKDigraph &graph() const { return *view_->pOTKDigraph(); }
  bool shows(const char *name) const { return graph().locateNodeFromOTKName(name) != nullptr; }
  // Gives an empty rectangle while no pane exists, so a condition that is polled in wait_for can
  // use it at any moment. Call it afresh each time instead of keeping the reference, since the
  // list of panes may change while the loop runs.
  const OTKRect &pane() const {
    static OTKRect none;
    const OTKRect *rect = OTKRectCastDown(view_->pViewportDeviceDList()->first());
    return rect ? *rect : none;
  }
  // Left, top, width and height in world coordinates. The vertical axis points up, so a pane
  // scrolled down by 50 has a top of -50.
  std::vector<long> pane_world() const { return {pane().leftW(), pane().topW(), pane().widthW(), pane().heightW()}; }

  // Commits a change in another process and serves the window while it runs.
  void commit(const std::vector<std::string> &args, const std::string &fixture_text = "") {
    std::vector<std::string> full = args;
    if (!fixture_text.empty()) {
      std::string path = environment_.home() + "/change.otk";
      std::ofstream(path) << fixture_text;
      full.push_back(path);
    }
    program_run::Background tool(vmr_test::kOtkdbTool, full, environment_.home());
    // Waiting through the event loop, and not blocking on the child, lets the overview receive the
    // change events while the tool is still running.
    ASSERT_TRUE(wait_for([&] { return tool.done(); }, 10000ms));
    ASSERT_EQ(tool.status(), 0) << args[0];
    // Events sent near the tool's end may still be on their way when it exits. This extra run lets
    // tests check straight after commit(), including that something did not appear.
    trellik::run_for(100ms);
  }

  // Commits each fixture text in a process of its own while the window's
  // loop does not run, so that their events wait for the window together.
  void commit_unserved(const std::vector<std::string> &fixture_texts) {
    std::string path = environment_.home() + "/change.otk";
    for (const std::string &text : fixture_texts) {
      std::ofstream(path) << text;
      ASSERT_EQ(program_run::run(vmr_test::kOtkdbTool, {"store", path}, environment_.home()).status, 0);
    }
  }

  // One batch larger than the window's event stream holds, committed while
  // the window's loop does not run; its last element is the one given.
  void commit_missed_batch(const std::string &last_element) {
    std::string batch;
    for (int i = 0; i < 3000; ++i)
      batch += "element elsewhere-" + std::to_string(i) + kBatchPadding + " component.PC\n  view Other 10 10 0\n";
    batch += last_element;
    const std::string path = environment_.home() + "/batch.otk";
    std::ofstream(path) << batch;
    ASSERT_EQ(program_run::run(vmr_test::kOtkdbTool, {"load", path}, environment_.home()).status, 0);
  }

  // Moves element a of Map in one commit: quick enough for a steady stream.
  static bool move_a_to(int x) {
    otkdb_buffer buf;
    if (!otkdb_lock(1, 0)) return false;
    const bool moved = otkdb_read("a", buf) && otkdb_add_to_view(buf, "Map", x, 120, 0, 0, 0) && otkdb_update(buf);
    return otkdb_unlock() && moved;
  }

  // The canvas as the X server has it.
  std::vector<unsigned long> picture() const {
    Display *display = trellik::display();
    Window paint = view_->pOTKDlgViewTRKObjects()->overviewcanvas->paint_window();
    XImage *image = XGetImage(display, paint, 0, 0, view_->canvasWidth(), view_->canvasHeight(), AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    for (int y = 0; y < view_->canvasHeight(); ++y)
      for (int x = 0; x < view_->canvasWidth(); ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }

  // The edges of a graph as "first>second (link)", sorted.
  static std::vector<std::string> edges_of(const OTKDigraph &shown) {
    std::vector<std::string> edges;
    for (std::size_t i = 0; i < shown.numberOfEdges(); ++i) {
      const auto *edge = static_cast<const OTKEdge *>(shown.edgeAt(i));
      std::string text = std::string(edge->pFirstNode()->pNameText()->pString()) + ">" +
                         edge->pSecondNode()->pNameText()->pString();
      if (edge->pOTKCluster()) text += std::string(" (") + edge->pOTKCluster()->pElementName()->pString() + ")";
      edges.push_back(text);
    }
    std::sort(edges.begin(), edges.end());
    return edges;
  }

  std::vector<std::string> edges_of_fresh_read() {
    std::unique_ptr<OTKDigraph> fresh(main_.newOTKDigraph(kDialogLayout, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
    EXPECT_EQ(fresh->readDB(0), kVmrOk);
    return edges_of(*fresh);
  }

  long x_of(const char *name) const {
    auto *node = static_cast<OTKNode *>(graph().locateNodeFromOTKName(name));
    return node ? node->xOTK() : -1;
  }

  vmr_test::TestEnvironment environment_;
  std::unique_ptr<ConsoleWindow> console_;
  OTKMain main_;
  // Declared after main_, so it is destroyed before it; the view was given a pointer to main_ in
  // open().
  std::unique_ptr<OTKDlgView> view_;
};

TEST_F(Overview, DrawsTheConsolesViewToFitWithItsPaneInProportion) {
  open();
  EXPECT_EQ(frame().title(), "Vimmar(joe): Map");
  EXPECT_EQ(graph().numberOfNodes(), 4u);
  EXPECT_EQ(graph().numberOfEdges(), 3u);
  EXPECT_NE(view_->rendezOTKDB(), 0u);
  EXPECT_TRUE(view_->consolePollRunning());
  ASSERT_EQ(view_->pViewportDeviceDList()->count(), 1u);

  // The world is the console's whole paint window; the pane shows its
  // top-left 600 by 400, scaled as the paint window is to fit the canvas.
  EXPECT_EQ(view_->pOverviewTransform()->pWorldRect()->width(), kPaintWidth);
  EXPECT_EQ(view_->pOverviewTransform()->pWorldRect()->height(), kPaintHeight);
  EXPECT_EQ(pane_world(), std::vector<long>({0, 0, kPaneWidth, kPaneHeight}));
  // The tighter direction decides the scale. On a canvas of 400 by 300 the choices are 390 / 2000
  // = 0.195 and 290 / 1500 = 0.193; the smaller wins and the pane is drawn about 116 by 77 pixels.
  double scale = std::min(double(view_->canvasWidth() - kDrawingMargin) / kPaintWidth,
                          double(view_->canvasHeight() - kDrawingMargin) / kPaintHeight);
  // The tolerance allows for both edges of the rectangle being rounded to whole pixels.
  EXPECT_NEAR(pane().width(), kPaneWidth * scale, 1.5);
  EXPECT_NEAR(pane().height(), kPaneHeight * scale, 1.5);
  EXPECT_GE(pane().left(), kDrawingMargin / 2 - 1);
  EXPECT_GE(pane().top(), kDrawingMargin / 2 - 1);

  // What is drawn stays within the canvas's margin.
  Display *display = trellik::display();
  Window paint = view_->pOTKDlgViewTRKObjects()->overviewcanvas->paint_window();
  // XGetImage needs the window to be mapped and on the screen. The image is a copy in this process
  // and has to be released with XDestroyImage.
  XImage *image = XGetImage(display, paint, 0, 0, view_->canvasWidth(), view_->canvasHeight(), AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  unsigned long white = WhitePixel(display, DefaultScreen(display));
  int drawn = 0, outside = 0;
  for (int y = 0; y < view_->canvasHeight(); ++y)
    for (int x = 0; x < view_->canvasWidth(); ++x) {
      if (XGetPixel(image, x, y) == white) continue;
      ++drawn;
      // 10 / 2 - 1 is 4, so columns and rows 0 to 3 at the left and the top must stay white. One
      // pixel is allowed for rounding.
      if (x < kDrawingMargin / 2 - 1 || y < kDrawingMargin / 2 - 1) ++outside;
    }
  XDestroyImage(image);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(outside, 0);
}

struct SizeCase {
  int console_width;
  int console_height;
  int width;  // 0: the panel's width or 305, whichever is larger
};

class OverviewSize : public Overview, public ::testing::WithParamInterface<SizeCase> {};

// The width is a third of the console's, but never less than 305 or the panel's width. The canvas
// keeps the console's proportions and the panel's height is added below it.
TEST_P(OverviewSize, TakesAThirdOfTheConsolesWidthInItsProportions) {
  const SizeCase &c = GetParam();
  open({"-title", "Ostrak Manager (joe): Map", "-width", std::to_string(c.console_width), "-height",
        std::to_string(c.console_height)});
  int panel = view_->pOTKDlgViewTRKObjects()->overviewcontrols->height();
  int width = c.width ? c.width : std::max(305, view_->pOTKDlgViewTRKObjects()->overviewcontrols->width());
  EXPECT_EQ(frame().width(), width);
  // Multiplied before dividing, since this is integer arithmetic. For 1200 by 900 the canvas is
  // 400 * 900 / 1200 = 300 high, and for 1500 by 600 it is 500 * 600 / 1500 = 200.
  EXPECT_EQ(frame().height(), width * c.console_height / c.console_width + panel);
}

INSTANTIATE_TEST_SUITE_P(Consoles, OverviewSize,
                         ::testing::Values(SizeCase{1200, 900, 400}, SizeCase{600, 450, 0}, SizeCase{1500, 600, 500}));

TEST_F(Overview, PaneRectanglesFollowScrollingAndResizing) {
  open();
  ASSERT_TRUE(console_->send("scroll 100 50"));
  // The overview learns of the scroll by polling the console, so the new position comes some time
  // after send() has returned.
  EXPECT_TRUE(wait_for([&] { return pane().leftW() == 100; }));
  EXPECT_EQ(pane_world(), std::vector<long>({100, -50, kPaneWidth, kPaneHeight}));

  ASSERT_TRUE(console_->send("canvas 300 200"));
  EXPECT_TRUE(wait_for([&] { return pane().widthW() == 300; }));
  EXPECT_EQ(pane_world(), std::vector<long>({100, -50, 300, 200}));

  // A larger paint window is a larger world: everything is drawn smaller.
  long before = pane().width();
  // Twice the world in each direction on the same canvas halves the scale, so the pane shrinks
  // although the console's canvas did not change.
  ASSERT_TRUE(console_->send("paint 4000 3000"));
  EXPECT_TRUE(wait_for([&] { return view_->pOverviewTransform()->pWorldRect()->width() == 4000; }));
  EXPECT_LT(pane().width(), before);
}

TEST_F(Overview, AViewSwitchReadsTheNewView) {
  open();
  ASSERT_TRUE(console_->send("title Ostrak Manager (joe): Other"));
  EXPECT_TRUE(wait_for([&] { return frame().title() == "Vimmar(joe): Other"; }));
  EXPECT_TRUE(shows("o1"));
  EXPECT_FALSE(shows("a"));
  // Zero here fixes the starting point: the notice counted further down comes from the switch to
  // Loose and not from an earlier view.
  EXPECT_EQ(view_->layoutBoxShown(), 0);

  // Elements without a position are left out, with a notice once per view
  // and a footer on every repaint.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(console_->send("title Ostrak Manager (joe): Loose"));
  EXPECT_TRUE(wait_for([&] { return frame().title() == "Vimmar(joe): Loose"; }));
  // Gives the poll and the repaints time to run again, so a notice repeated for the same view
  // would raise the count above 1.
  trellik::run_for(200ms);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(view_->layoutBoxShown(), 1);
  EXPECT_EQ(frame().left_footer(), kFooterUnpositioned);
  EXPECT_NE(errors.find("have\nnot been positioned"), std::string::npos) << errors;
}

TEST_F(Overview, AConsoleThatGoesLeavesAnEmptyWindowWithoutAConsole) {
  open();
  console_->close();
  EXPECT_TRUE(wait_for([&] { return frame().title() == kTitleNoConsole; }));
  EXPECT_EQ(frame().left_footer(), kFooterConsoleNotFound);
  EXPECT_EQ(graph().numberOfNodes(), 0u);
  // The poll has nothing left to ask once the console is gone, so it has to be stopped as well.
  EXPECT_FALSE(view_->consolePollRunning());
}

TEST_F(Overview, StartedWithoutAConsoleItSaysSo) {
  open({});
  EXPECT_EQ(frame().title(), kTitleNoConsole);
  EXPECT_EQ(frame().left_footer(), kFooterConsoleNotFound);
  // With no console there are no proportions to follow, so the window takes a fixed width.
  EXPECT_EQ(frame().width(), 328);
  EXPECT_FALSE(view_->consolePollRunning());
  EXPECT_EQ(graph().numberOfNodes(), 0u);
}

TEST_F(Overview, ElementsOtherProcessesAddChangeOrDeleteAppearMoveAndGo) {
  open();
  commit({"load"}, "element fresh component.PC\n  view Map 300 400 0\n");
  EXPECT_TRUE(wait_for([&] { return shows("fresh"); }));

  commit({"store"}, "element fresh component.PC\n  view Map 900 800 0\n");
  // A fatal check, because the line below uses the found node without testing it for null.
  ASSERT_TRUE(shows("fresh"));
  EXPECT_EQ(static_cast<OTKNode *>(graph().locateNodeFromOTKName("fresh"))->xOTK(), 900);

  commit({"delete", "fresh"});
  EXPECT_FALSE(shows("fresh"));

  // An element of another view stays out; a changed one that moved into
  // the shown view comes in.
  commit({"load"}, "element elsewhere component.PC\n  view Other 10 10 0\n");
  EXPECT_FALSE(shows("elsewhere"));
  // The element is listed in both Home and Map after this change; being in the shown view is
  // enough for it to be drawn.
  commit({"store"}, "element outside component.PC\n  view Home 300 40 0\n  view Map 800 100 0\n");
  EXPECT_TRUE(shows("outside"));
  // A changed element that leaves the view goes from the picture.
  commit({"store"}, "element b component.IPX_Router\n  view Other 400 120 0\n");
  EXPECT_FALSE(shows("b"));
  EXPECT_TRUE(shows("a"));
}

TEST_F(Overview, EventsMissedWhileTheWindowWasNotServedAreMadeUpByReadingTheViewAgain) {
  open();
  commit_missed_batch("element fresh component.PC\n  view Map 300 400 0\n");
  EXPECT_TRUE(wait_for([&] { return shows("fresh"); }));
  EXPECT_TRUE(shows("a") && shows("b") && shows("c"));
  EXPECT_FALSE(shows(("elsewhere-0" + kBatchPadding).c_str()));
}

// The "not positioned" notice comes once per view: again after a view switch
// or Refresh Contents, not after a re-read made up for missed events.
TEST_F(Overview, TheNotPositionedNoticeComesOncePerView) {
  const std::string record = environment_.home() + "/notices";
  setenv("TRELLIK_NOTICE_RECORD", record.c_str(), 1);
  auto notices = [&] {
    std::ifstream in(record);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find("not been positioned") != std::string::npos;
    return count;
  };
  open(kLooseConsole);
  EXPECT_EQ(notices(), 1);
  commit_missed_batch("element fresh component.PC\n  view Loose 300 400 0\n");
  EXPECT_TRUE(wait_for([&] { return shows("fresh"); }));
  trellik::run_for(200ms);
  EXPECT_EQ(notices(), 1) << "a re-read after missed events showed the notice again";
  EXPECT_EQ(frame().left_footer(), kFooterUnpositioned);
  overviewRefresh_notify_callback(*view_->pOTKDlgViewTRKObjects()->overviewRefresh);
  EXPECT_EQ(notices(), 2);
  unsetenv("TRELLIK_NOTICE_RECORD");
}

// After every change another process commits, the footer says what is true
// of the view, whole: an element still without a position keeps its footer.
TEST_F(Overview, TheFooterSaysWhatIsTrueOfTheViewAfterEveryChange) {
  struct Case {
    const char *change;
    const char *footer;
  };
  open(kLooseConsole);
  for (const Case &step : {Case{"element placed component.PC\n  view Loose 90 90 0\n", kFooterUnpositioned},
                           Case{"element unplaced component.PC\n  view Loose 30 30 0\n", kFooterEmpty}}) {
    const unsigned long before = view_->redraws();
    commit({"store"}, step.change);
    EXPECT_TRUE(wait_for([&] { return view_->redraws() > before && !view_->changedViewRedrawPending(); }));
    EXPECT_EQ(frame().left_footer(), step.footer) << step.change;
    EXPECT_EQ(xtest::cut_texts(frame()), std::vector<std::string>{}) << step.change;
  }
}

// The links of a new node are looked for in every element of the view; one
// of no known kind ends the search, and the node is shown all the same.
TEST_F(Overview, ANewElementBesideOneOfNoKnownKindIsShown) {
  open();
  testing::internal::CaptureStderr();
  commit({"load"}, "element strange weird.type\n  view Map 10 10 0\n");
  commit({"load"}, "element newcomer component.PC\n  view Map 500 450 0\n");
  EXPECT_TRUE(wait_for([&] { return shows("newcomer"); }));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(x_of("newcomer"), 500);
}

TEST_F(Overview, ProcessChangeTrapsDecidesOnElementsNotShownAndIsSaved) {
  open();
  otkdlgview_window1_objects *controls = view_->pOTKDlgViewTRKObjects();
  // The box is set and its callback is then called by hand, passing the same value, as no click
  // takes place.
  controls->overviewFullTraps->set_value(0);
  overviewFullTraps_notify_callback(*controls->overviewFullTraps, 0);
  std::string settings = program_run::read_file(environment_.home() + "/.VMRdefaults/overview");
  EXPECT_NE(settings.find("// overviewFullTraps\nFALSE"), std::string::npos) << settings;

  // The same kind of change brings an element into the picture in the test before. Here the box is
  // off, so a changed element that is not shown yet is passed over.
  commit({"store"}, "element stranger component.PC\n  view Home 380 40 0\n  view Map 800 600 0\n");
  EXPECT_FALSE(shows("stranger"));

  overviewFullTraps_notify_callback(*controls->overviewFullTraps, 1);
  settings = program_run::read_file(environment_.home() + "/.VMRdefaults/overview");
  EXPECT_NE(settings.find("// overviewFullTraps\nTRUE"), std::string::npos) << settings;
}

TEST_F(Overview, ProcessAllTrapsOffStopsFollowingAndOnCatchesUp) {
  open();
  otkdlgview_window1_objects *controls = view_->pOTKDlgViewTRKObjects();
  overviewAutoUpdate_notify_callback(*controls->overviewAutoUpdate, 0);
  EXPECT_FALSE(view_->consolePollRunning());
  // Switching off all traps also makes the narrower box inactive, since it has no effect while no
  // event is followed.
  EXPECT_FALSE(controls->overviewFullTraps->active());
  commit({"load"}, "element late component.PC\n  view Map 500 500 0\n");
  // commit() has already run the event loop, so the element is missing because its event was
  // ignored and not because it is late.
  EXPECT_FALSE(shows("late"));
  // The registration stays while events are ignored.
  EXPECT_NE(view_->rendezOTKDB(), 0u);

  overviewAutoUpdate_notify_callback(*controls->overviewAutoUpdate, 1);
  // No wait is needed: the callback reads the view again before it returns, which picks up what
  // was committed in the meantime.
  EXPECT_TRUE(shows("late"));
  EXPECT_TRUE(view_->consolePollRunning());
  EXPECT_TRUE(controls->overviewFullTraps->active());
  EXPECT_EQ(frame().title(), "Vimmar(joe): Map");
}

TEST_F(Overview, RefreshContentsReadsTheViewAgain) {
  open();
  overviewAutoUpdate_notify_callback(*view_->pOTKDlgViewTRKObjects()->overviewAutoUpdate, 0);
  // With the traps off, deleting the node and its edge leaves the picture as it was, so it is
  // Refresh that brings the change in. Of the three edges two remain.
  commit({"delete", "c", "a-c"});
  EXPECT_TRUE(shows("c"));
  overviewRefresh_notify_callback(*view_->pOTKDlgViewTRKObjects()->overviewRefresh);
  EXPECT_FALSE(shows("c"));
  EXPECT_EQ(graph().numberOfEdges(), 2u);
}

TEST_F(Overview, ABacklogOfChangesIsDrawnOnceAsAFreshReadWouldDrawIt) {
  open();
  const unsigned long before = view_->redraws();
  commit_unserved(moves_of_a(kBacklogCommits));
  const long last_x = 120 + 10 * kBacklogCommits;
  EXPECT_TRUE(wait_for([&] { return x_of("a") == last_x && !view_->changedViewRedrawPending(); }));
  trellik::run_for(200ms);
  EXPECT_EQ(view_->redraws() - before, 1u);

  std::vector<unsigned long> coalesced = picture();
  overviewRefresh_notify_callback(*view_->pOTKDlgViewTRKObjects()->overviewRefresh);
  trellik::sync();
  ASSERT_FALSE(coalesced.empty());
  EXPECT_TRUE(coalesced == picture()) << "the picture after the backlog differs from a fresh read's";
}

// Under a steady stream of commits from another process the picture keeps
// up: the first change is drawn while commits still come, and the drawing
// goes on as they do.
TEST_F(Overview, AStreamOfCommitsIsDrawnWhileItLasts) {
  open();
  const pid_t streamer = fork();
  ASSERT_GE(streamer, 0);
  if (streamer == 0) {
    // The child opens its own connection and never touches the display.
    for (int i = 1; i <= kStreamCommits; ++i) {
      if (!move_a_to(120 + 10 * i)) _exit(1);
      std::this_thread::sleep_for(kStreamGap);
    }
    _exit(0);
  }
  int status = -1;
  trellik::set_child_handler(streamer, [&](pid_t, int ended) { status = ended; });
  const unsigned long before = view_->redraws();
  EXPECT_TRUE(wait_for([&] { return x_of("a") != 120; }));
  trellik::run_for(kStreamFirstLook);
  const unsigned long soon = view_->redraws() - before;
  trellik::run_for(kStreamSecondLook);
  const unsigned long later = view_->redraws() - before;
  EXPECT_TRUE(wait_for([&] { return status != -1; }, 20000ms));
  EXPECT_EQ(status, 0);
  EXPECT_GE(soon, 1u) << "nothing drawn within about 200 ms of the first change";
  EXPECT_GT(later, soon) << "the drawing stopped while commits went on";
}

TEST_F(Overview, ChangesInAnotherViewCostNoRedraw) {
  open();
  const unsigned long before = view_->redraws();
  commit({"store"}, "element o1 component.PC\n  view Other 90 90 0\n");
  commit({"load"}, "element o2 component.PC\n  view Other 30 30 0\n");
  commit({"delete", "o2"});
  commit({"store"}, "element loner component.PC\n  view Home 30 30 0\n");
  EXPECT_EQ(view_->redraws(), before);
  // A change in the shown view after them is drawn once.
  commit({"store"}, router_a_at(300));
  EXPECT_TRUE(wait_for([&] { return x_of("a") == 300 && !view_->changedViewRedrawPending(); }));
  EXPECT_EQ(view_->redraws() - before, 1u);
}

TEST_F(Overview, AClickIsServedBeforeABacklogOfChanges) {
  open();
  trellik::Choice &full_traps = *view_->pOTKDlgViewTRKObjects()->overviewFullTraps;
  const int was = full_traps.value();
  commit_unserved(moves_of_a(kBacklogCommits));

  // The pointer goes to the check box and clicks it while every event waits.
  Display *display = trellik::display();
  Widget box = full_traps.choice_widget(0);
  Dimension width = 0, height = 0;
  XtVaGetValues(box, XmNwidth, &width, XmNheight, &height, nullptr);
  Position x = 0, y = 0;
  XtTranslateCoords(box, static_cast<Position>(width / 2), static_cast<Position>(height / 2), &x, &y);
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  trellik::sync();

  const long last_x = 120 + 10 * kBacklogCommits;
  ASSERT_TRUE(wait_for([&] { return full_traps.value() != was; }));
  EXPECT_NE(x_of("a"), last_x) << "the click waited for the whole backlog";
  EXPECT_TRUE(wait_for([&] { return x_of("a") == last_x; }));
}

// A new node is joined by what names it as the view stands when it comes:
// links and connections that named it before it was there, changed since
// the view was read, and not those that left the view or were deleted.
TEST_F(Overview, ANewNodeHasTheLinksAFreshReadOfTheViewGives) {
  open();
  commit({"load"}, "element b-new connection.link\n  property Object1 b\n  property Object2 newcomer\n  view Map 0 0 0\n");
  commit({"load"}, "element far-link connection.link\n  property Object1 newcomer\n  property Object2 a\n"
                   "  view Other 0 0 0\n");
  commit({"load"}, "element gone-link connection.link\n  property Object1 newcomer\n  property Object2 a\n"
                   "  view Map 0 0 0\n");
  commit({"delete", "gone-link"});
  commit({"load"}, "element left-link connection.link\n  property Object1 a\n  property Object2 newcomer\n"
                   "  view Map 0 0 0\n");
  commit({"store"}, "element left-link connection.link\n  property Object1 a\n  property Object2 newcomer\n"
                    "  view Other 0 0 0\n");
  commit({"store"}, "element c component.PC\n  view Map 650 500 0\n  connection newcomer\n");
  commit({"load"}, "element newcomer component.PC\n  view Map 500 450 0\n  connection map-bus\n");
  ASSERT_TRUE(wait_for([&] { return shows("newcomer"); }));
  const std::vector<std::string> edges = edges_of(graph());
  EXPECT_EQ(edges, edges_of_fresh_read());
  for (const char *link : {"b>newcomer (b-new)", "c>newcomer", "newcomer>map-bus"})
    EXPECT_NE(std::find(edges.begin(), edges.end(), link), edges.end()) << link;

  // A link of an element not shown whose change was passed over unread.
  otkdlgview_window1_objects *controls = view_->pOTKDlgViewTRKObjects();
  overviewFullTraps_notify_callback(*controls->overviewFullTraps, 0);
  commit({"store"}, "element left-link connection.link\n  property Object1 a\n  property Object2 late\n"
                    "  view Map 0 0 0\n");
  overviewFullTraps_notify_callback(*controls->overviewFullTraps, 1);
  commit({"load"}, "element late component.PC\n  view Map 550 350 0\n");
  ASSERT_TRUE(wait_for([&] { return shows("late"); }));
  EXPECT_EQ(edges_of(graph()), edges_of_fresh_read());
  EXPECT_NE(graph().locateEdgeFromOTKName("left-link"), nullptr);
}

}  // namespace
