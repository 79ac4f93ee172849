// The page writer on small seeded views: what it writes for each kind of
// element, colours on and off, icons on and off, masks, pages and EPS, and
// every file rendered by Ghostscript with ink where the elements are.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "ps_render.h"
#include "vmr_messages.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

const std::string kIcons = std::string(OTK_SOURCE_DIR) + "/share/icons";

[[maybe_unused]] std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The lines of text that end with suffix.
[[maybe_unused]] std::vector<std::string> linesEndingWith(const std::string &text, const std::string &suffix) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(line);
    start = end + 1;
  }
  return found;
}

bool isRed(ps_render::Page::Pixel p) { return p.red > 200 && p.green < 60 && p.blue < 60; }
bool isGreen(ps_render::Page::Pixel p) { return p.red < 60 && p.green > 120 && p.blue < 60; }
bool isBlack(ps_render::Page::Pixel p) { return p.red < 60 && p.green < 60 && p.blue < 60; }
bool isBoxGrey(ps_render::Page::Pixel p) { return p.red == 242 && p.green == 242 && p.blue == 242; }

class PrintedView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environment_.load("print.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.pOTKIconDirectory()->pString(iconDirectory().c_str());
    main_.pOTKConsole()->pCurrentOTKViewName()->pString("Print");
    graph_.reset(main_.newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
    ASSERT_NE(graph_, nullptr);
    ASSERT_EQ(graph_->readDB(0), kVmrOk);
    graph_->drawSetup();
    path_ = folder_.path() + "/view.ps";
  }
  virtual std::string iconDirectory() { return kIcons; }

  OTKPSControl &writer() { return *OTKPSControlCastDown(graph_->pPSControl()); }
  OTKNode *node(const char *name) { return graph_->locateNodeFromOTKName(name); }

  std::string print() {
    EXPECT_EQ(graph_->writePostScriptFile(path_.c_str()), kVmrOk);
    return program_run::read_file(path_);
  }
  ps_render::Rendering render() {
    ps_render::Rendering rendering = ps_render::render(path_, folder_.path());
    EXPECT_TRUE(rendering.clean) << rendering.messages;
    return rendering;
  }
  // A world point on the first page, in points from the page's corner.
  int pageX(long x) { return static_cast<int>(std::lround(border() + writer().pTransform()->xToDevice(x))); }
  int pageY(long y) { return static_cast<int>(std::lround(border() + writer().pTransform()->yToDevice(y))); }
  double border() { return writer().pageBorder() * 72.0; }

  vmr_test::TestEnvironment environment_;
  vmr_test::TemporaryFolder folder_;
  OTKMain main_;
  std::unique_ptr<OTKDigraph> graph_;
  std::string path_;
};

TEST_F(PrintedView, DrawsEveryKindOfElementInItsColours) {
  writer().colorVMR(1);
  std::string ps = print();
  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  const ps_render::Page &page = rendering.pages[0];

  OTKNode *red = node("r1");
  KWRect icon = writer().pTransform()->rectToDevice(*red->pRect());
  int left = static_cast<int>(border() + icon.x() - (icon.width() >> 1));
  int bottom = static_cast<int>(border() + icon.y() - (icon.height() >> 1));
  EXPECT_GT(page.countAround(left + 32, bottom + 32, 30, isRed), 100);
  EXPECT_GT(page.countAround(left + 32, bottom + 32, 30, isBlack), 50);

  OTKNode *bus = node("pbus");
  int busY = pageY(-bus->yOTK());
  EXPECT_GT(page.countAround(pageX((bus->xOTK() + bus->x1OTK()) / 2), busY, 2, isGreen), 4);

  OTKNode *chart = node("chart");
  EXPECT_GT(page.countAround(pageX(chart->x()), pageY(chart->y()), 10, isBoxGrey), 300);
}

}  // namespace
