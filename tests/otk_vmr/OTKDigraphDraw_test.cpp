// Drawing a view graph into a pixmap on the test display: fills, outlines,
// bus lines, edges at right angles, and what is not positioned.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <memory>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "test_display.h"
#include "trellik/toolkit.h"
#include "vmr_results.h"
#include "vmr_test_support.h"
#include "x_colors.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr unsigned long kWhite = 0xffffff;
constexpr unsigned long kBlack = 0x000000;
// The fill of an element without glyph colour, and the line of such a bus.
constexpr unsigned long kBoxGrey = 0xd7d7d7;
constexpr unsigned long kBusGrey = 0x7a7a7a;

// Each test draws the BusEnds view into an off-screen pixmap and reads single pixels back, so no
// window has to be mapped. Because the transform is one to one, a test can use console coordinates
// directly as pixel positions.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    vmr_test::open_test_display();
    if (!trellik::has_display()) GTEST_SKIP() << "no X display";
    display_ = trellik::display();
    // The tests compare pixels with 24-bit colour constants, which would not match pixel values at
    // another depth.
    if (DefaultDepth(display_, DefaultScreen(display_)) != 24) GTEST_SKIP() << "the test display is not true colour";
    ASSERT_TRUE(environment_.load("bus_ends.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.pOTKConsole()->pCurrentOTKViewName()->pString("BusEnds");
    graph_.reset(main_.newOTKDigraph(kDialogOverview, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
    ASSERT_EQ(graph_->readDB(0), kVmrOk);
    graph_->drawSetup();
    Window root = DefaultRootWindow(display_);
    pixmap_ = XCreatePixmap(display_, root, kWidth, kHeight, 24);
    gc_ = XCreateGC(display_, pixmap_, 0, nullptr);
    fill_ = XCreateGC(display_, pixmap_, 0, nullptr);
    clear();
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed assertion in SetUp. A zero pixmap_ then means
    // that neither the pixmap nor the two graphics contexts were created.
    if (!display_ || !pixmap_) return;
    XFreeGC(display_, gc_);
    XFreeGC(display_, fill_);
    XFreePixmap(display_, pixmap_);
  }

  // A new pixmap has undefined contents, so it is painted white first; a white pixel in a test
  // then means that nothing was drawn there.
  void clear() {
    XSetForeground(display_, gc_, kWhite);
    XFillRectangle(display_, pixmap_, gc_, 0, 0, kWidth, kHeight);
  }
  short draw(int display_class, short *drawn, short *hidden) {
    return graph_->draw(&transform_, display_, pixmap_, display_class, gc_, gc_, fill_, drawn, hidden);
  }
  unsigned long pixel(int x, int y) {
    XImage *image = XGetImage(display_, pixmap_, x, y, 1, 1, AllPlanes, ZPixmap);
    // The mask keeps the 24 colour bits, so the value compares directly with the constants above.
    unsigned long value = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return value;
  }

  vmr_test::TestEnvironment environment_;
  OTKMain main_;
  std::unique_ptr<OTKDigraph> graph_;
  KWTransform transform_;  // world to window one to one: console coordinates
  Display *display_ = nullptr;
  Pixmap pixmap_ = 0;
  GC gc_{}, fill_{};
};

TEST_F(Drawing, DrawsEveryPositionedElementInItsColours) {
  short drawn = 0, hidden = 0;
  EXPECT_EQ(draw(0, &drawn, &hidden), 0);
  // All six elements of the view are drawn and none is hidden. The icon below the bus covers 32 by
  // 32 pixels from (200, 300), so its centre column is 200 + 16 = 216, where the edge is checked.
  EXPECT_EQ(std::vector<short>({drawn, hidden}), std::vector<short>({6, 0}));
  EXPECT_EQ(pixel(210, 310), kBoxGrey);   // inside the icon below the bus
  EXPECT_EQ(pixel(200, 300), kBlack);     // its outline
  EXPECT_EQ(pixel(216, 200), kBlack);     // the edge from it straight up to the bus
  EXPECT_EQ(pixel(100, 100), kBusGrey);   // the bus line
  EXPECT_EQ(pixel(180, 200), kWhite);
}

TEST_F(Drawing, MonochromeDrawsBusesBlack) {
  short drawn = 0, hidden = 0;
  draw(kMonochromeDisplay, &drawn, &hidden);
  EXPECT_EQ(pixel(100, 100), kBlack);
  EXPECT_EQ(pixel(210, 310), kBoxGrey);
}

TEST_F(Drawing, UnpositionedElementsAndTheirEdgesAreLeftOut) {
  OTKNode *below = graph_->locateNodeFromOTKName("below");
  below->xOTK(0);
  below->yOTK(0);
  // Position (0, 0) with z at -1 marks an element as not positioned.
  below->zOTK(-1);
  short drawn = 0, hidden = 0;
  EXPECT_EQ(draw(0, &drawn, &hidden), 1);
  EXPECT_EQ(std::vector<short>({drawn, hidden}), std::vector<short>({5, 1}));
  EXPECT_EQ(pixel(210, 310), kWhite);
  EXPECT_EQ(pixel(216, 200), kWhite);
  for (std::size_t i = 0; i < graph_->numberOfEdges(); ++i) {
    // An edge cannot be drawn while one of its ends has no position, and its own draw reports that
    // with 1.
    auto *edge = OTKEdgeCastDown(graph_->edgeAt(i));
    if (edge->pFirstNode() == below) {
      EXPECT_EQ(edge->draw(&transform_, display_, pixmap_, 0, gc_), 1);
    }
  }
}

}  // namespace
