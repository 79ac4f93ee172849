// The page writer on small seeded views: what it writes for each kind of
// element, colours on and off, icons on and off, masks, pages and EPS, and
// every file rendered by Ghostscript with ink where the elements are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "ps_render.h"
#include "vmr_messages.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

// OTK_SOURCE_DIR has to be defined by the build as a string literal, as it is turned into a
// std::string here.
const std::string kIcons = std::string(OTK_SOURCE_DIR) + "/share/icons";

// The search goes on one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The lines of text that end with suffix.
std::vector<std::string> linesEndingWith(const std::string &text, const std::string &suffix) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text. The start then moves past the
    // size, which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The length is compared first because the subtraction would wrap around for a line shorter
    // than the suffix. An empty suffix matches every line, which printedIcons uses to walk the
    // whole file.
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(line);
    start = end + 1;
  }
  return found;
}

// These tests look at rendered 8-bit pixels. The bus green is 0.62745098 in the file, which is 160
// of 255 and passes the limit of 120; the magenta 0.7843 is 200 and passes 150.
bool isRed(ps_render::Page::Pixel p) { return p.red > 200 && p.green < 60 && p.blue < 60; }
bool isGreen(ps_render::Page::Pixel p) { return p.red < 60 && p.green > 120 && p.blue < 60; }
bool isBlack(ps_render::Page::Pixel p) { return p.red < 60 && p.green < 60 && p.blue < 60; }
// The box grey is written as 0.9500, and 0.95 x 255 is 242.25, hence exactly 242 in each channel.
// A looser test could take other light greys for a box.
bool isBoxGrey(ps_render::Page::Pixel p) { return p.red == 242 && p.green == 242 && p.blue == 242; }
bool isBlue(ps_render::Page::Pixel p) { return p.red < 60 && p.green < 60 && p.blue > 200; }
bool isMagenta(ps_render::Page::Pixel p) { return p.red > 150 && p.green < 60 && p.blue > 150; }

// The text between the first line that starts with from and the next line
// that starts with to (both included).
std::string section(const std::string &text, const std::string &from, const std::string &to) {
  std::size_t start = text.find(from);
  // A missing start gives an empty string, so a later search in it fails instead of matching
  // somewhere else in the file. A missing end gives everything up to the end of the text.
  if (start == std::string::npos) return "";
  std::size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end + to.size() - start);
}

// What the writer's hooks write when called one at a time.
std::string written(OTKPSControl &writer, const std::function<int()> &write, int *result = nullptr) {
  // open_memstream sets the pointer and the size when the stream is flushed or closed. The string
  // is therefore built after fclose, and the buffer is then freed here because the caller of
  // open_memstream owns it.
  char *text = nullptr;
  std::size_t size = 0;
  FILE *stream = open_memstream(&text, &size);
  writer.pStream(stream);
  int got = write();
  if (result) *result = got;
  // The writer lets go of the stream before it is closed, so it keeps no pointer to a closed FILE.
  writer.pStream(nullptr);
  std::fclose(stream);
  std::string out(text, size);
  std::free(text);
  return out;
}

// The temporary stream is closed before the function returns, so the content can be read straight
// away. An existing file is replaced.
void writeFile(const std::string &path, const std::string &content) { std::ofstream(path) << content; }

// The fixture loads the seeded view "Print" and readies it for printing. graph_ is declared after
// main_ and so is destroyed before it.
class PrintedView : public ::testing::Test {
 protected:
  // The icon folder is set before the graph is made and filled from the database. A failed ASSERT
  // leaves SetUp at once, and the test body is then not run, so tests may use graph_ without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(environment_.load("print.otk"));
    ASSERT_TRUE(otkdb_open());
    main_.readHomeDirectory();
    main_.pOTKIconDirectory()->pString(iconDirectory().c_str());
    main_.pOTKConsole()->pCurrentOTKViewName()->pString("Print");
    // The third argument is 0, so no settings file is read and tests start from the defaults:
    // colours off, icons on, labels on.
    graph_.reset(main_.newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
    ASSERT_NE(graph_, nullptr);
    ASSERT_EQ(graph_->readDB(0), kVmrOk);
    graph_->drawSetup();
    path_ = folder_.path() + "/view.ps";
  }
  // Derived fixtures may supply another folder. The call comes from SetUp and not from a
  // constructor, so the override is reached and the derived members already exist.
  virtual std::string iconDirectory() { return kIcons; }

  OTKPSControl &writer() { return *OTKPSControlCastDown(graph_->pPSControl()); }
  OTKNode *node(const char *name) { return graph_->locateNodeFromOTKName(name); }

  // Writes to the same path each time, replacing the last output, and returns the whole file as
  // text. render() works on that file, so a test has to print before it renders.
  std::string print() {
    EXPECT_EQ(graph_->writePostScriptFile(path_.c_str()), kVmrOk);
    return program_run::read_file(path_);
  }
  ps_render::Rendering render() {
    ps_render::Rendering rendering = ps_render::render(path_, folder_.path());
    // This is an EXPECT because a fatal ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(rendering.clean) << rendering.messages;
    return rendering;
  }
  // Prints at a percentage of actual size, the pages following from it.
  void printAt(int percent) {
    writer().useScaleFactor(1);
    writer().scaleFactor(percent);
  }
  // A world point on the first page, in points from the page's corner.
  int pageX(long x) { return static_cast<int>(std::lround(border() + writer().pTransform()->xToDevice(x))); }
  // World points go through the writer's transform, which follows the last print. A test that
  // changes the scale or the page settings must print again before it asks for positions.
  int pageY(long y) { return static_cast<int>(std::lround(border() + writer().pTransform()->yToDevice(y))); }
  // The border is kept in inches and a point is 1/72 inch, so the default 0.5 gives 36 points.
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
  // The x and y of a KWRect are its centre, so half the width and half the height are taken off to
  // reach the lower left corner where the icon is placed.
  KWRect icon = writer().pTransform()->rectToDevice(*red->pRect());
  int left = static_cast<int>(border() + icon.x() - (icon.width() >> 1));
  int bottom = static_cast<int>(border() + icon.y() - (icon.height() >> 1));
  // Both colours are looked for in the same area: the red fill of the icon's rectangle and the
  // black pixels drawn over it.
  EXPECT_GT(page.countAround(left + 32, bottom + 32, 30, isRed), 100);
  EXPECT_GT(page.countAround(left + 32, bottom + 32, 30, isBlack), 50);

  OTKNode *bus = node("pbus");
  // Console y grows downwards while the drawing's y grows upwards, so the sign is turned before
  // the conversion. A bus at console y 100 is drawn at -100.
  int busY = pageY(-bus->yOTK());
  EXPECT_GT(page.countAround(pageX((bus->xOTK() + bus->x1OTK()) / 2), busY, 2, isGreen), 4);

  OTKNode *chart = node("chart");
  // The strip chart stays grey even with colours on, so it is checked with the grey test and not
  // with a colour of its own.
  EXPECT_GT(page.countAround(pageX(chart->x()), pageY(chart->y()), 10, isBoxGrey), 300);

  OTKNode *view = node("sub");
  EXPECT_GT(page.countAround(pageX(view->x()), pageY(view->y()), 20, isBlue), 100);
  OTKNode *plain = node("plain");
  EXPECT_GT(page.countAround(pageX(plain->x()), pageY(plain->y()), 5, isMagenta), 100);

  // The blue link runs between the two routers' pads.
  for (std::size_t i = 0; i < graph_->numberOfEdges(); ++i) {
    auto *edge = OTKEdgeCastDown(graph_->edgeAt(i));
    // Edges without a cluster have no element name to compare and are passed over, which also
    // keeps the null pointer from being followed.
    if (!edge->pOTKCluster() || std::string(edge->pOTKCluster()->pElementName()->pString()) != "blue-link") continue;
    long x = (edge->pFirstPad()->x() + edge->pSecondPad()->x()) / 2;
    long y = (edge->pFirstPad()->y() + edge->pSecondPad()->y()) / 2;
    // The link colour 0, 0.5020, 1.0000 renders as about 0, 128, 255. isBlue wants green below 60
    // and would reject it, so the link has its own test.
    EXPECT_GT(page.countAround(pageX(x), pageY(y), 2, [](ps_render::Page::Pixel p) {
      return p.red < 60 && p.green > 100 && p.blue > 200;
    }), 2);
  }
  // A spot well above r1 is blank, so the counts before it come from the elements and not from a
  // painted background.
  EXPECT_EQ(page.inkAround(pageX(red->x()), pageY(red->y()) + 300, 20), 0);
}

TEST_F(PrintedView, ColourOffPrintsWhiteIconsGreyBoxesAndBlackBuses) {
  std::string ps = print();
  // Both routers are counted, r1 with its red included: with colours off each of their call lines
  // must carry white.
  EXPECT_EQ(linesEndingWith(ps, " 1 component.IPX_Router").size(), 2u);
  for (const std::string &line : linesEndingWith(ps, " 1 component.IPX_Router"))
    EXPECT_NE(line.find(" 1.00000000 1.00000000 1.00000000 1 "), std::string::npos) << line;
  std::vector<std::string> buses = linesEndingWith(ps, " bus.");
  ASSERT_EQ(buses.size(), 1u);
  char lineWidth[32];
  // The bus line is two world units wide and shrinks with the drawing, so at a scale of 0.5 the
  // line ends in "1.00 bus.".
  std::snprintf(lineWidth, sizeof lineWidth, " %.2f bus.", 2.0 * writer().pTransform()->scale());
  EXPECT_NE(buses[0].find(std::string(" 0.00000000 0.00000000 0.00000000 1.00000000 1.00000000 1.00000000 0.00000000 "
                                      "0.00000000 0.00000000") + lineWidth),
            std::string::npos)
      << buses[0];
  for (const std::string &line : linesEndingWith(ps, "KWEDGEC"))
    if (line.find("linewidth") == std::string::npos) {
      EXPECT_NE(line.find(" 0.0000 0.0000 0.0000 KWEDGEC"), std::string::npos) << line;
    }

  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  const ps_render::Page &page = rendering.pages[0];
  OTKNode *plain = node("plain");
  // The box that is magenta with colours on falls back to the box grey.
  EXPECT_GT(page.countAround(pageX(plain->x()), pageY(plain->y()), 5, isBoxGrey), 100);
  OTKNode *red = node("r1");
  // The red must be gone while the icon's black pixels remain, so the icon itself is still drawn.
  EXPECT_EQ(page.countAround(pageX(red->x()), pageY(red->y()), 30, isRed), 0);
  EXPECT_GT(page.countAround(pageX(red->x()), pageY(red->y()), 30, isBlack), 50);
  OTKNode *bus = node("pbus");
  EXPECT_GT(page.countAround(pageX((bus->xOTK() + bus->x1OTK()) / 2), pageY(-bus->yOTK()), 2, isBlack), 4);
}

// The colour is compared as text, so its decimals matter: icons and buses carry eight, links and
// boxes four.
struct ColourLine {
  const char *what;
  const char *suffix;  // the end of the line that draws it
  const char *colour;  // as it stands on that line
};

class GlyphColours : public PrintedView, public ::testing::WithParamInterface<ColourLine> {};

TEST_P(GlyphColours, AreWrittenOnTheLinesThatDrawTheElements) {
  writer().colorVMR(1);
  std::string ps = print();
  bool found = false;
  // One matching line is enough, because several elements can share a suffix. The two routers both
  // end in component.IPX_Router, one with red and one with white.
  for (const std::string &line : linesEndingWith(ps, GetParam().suffix))
    found = found || line.find(GetParam().colour) != std::string::npos;
  EXPECT_TRUE(found) << GetParam().what;
}

// Apart from the fixed grey, the fractions are 8-bit channels divided by 255: 160 gives
// 0.62745098, 128 gives 0.5020 and 200 gives 0.7843.
INSTANTIATE_TEST_SUITE_P(
    Elements, GlyphColours,
    ::testing::Values(ColourLine{"red icon", " 1 component.IPX_Router", " 1.00000000 0.00000000 0.00000000 1 "},
                      ColourLine{"icon without colour stays white", " 1 component.IPX_Router",
                                 " 1.00000000 1.00000000 1.00000000 1 "},
                      ColourLine{"blue view icon", " 1 view.IPX_subnet", " 0.00000000 0.00000000 1.00000000 1 "},
                      ColourLine{"green bus fill and line", " bus.",
                                 " 0.00000000 0.62745098 0.00000000 0.00000000 0.62745098 0.00000000 "},
                      ColourLine{"blue link", "KWEDGEC", " 0.0000 0.5020 1.0000 KWEDGEC"},
                      ColourLine{"magenta box", "KWNODEC", " 0.7843 0.0000 0.7843 0.0000 0.0000 0.0000 0 KWNODEC"},
                      ColourLine{"strip chart stays grey", "KWNODEC", " 0.9500 0.9500 0.9500 0.0000 0.0000 0.0000 0 KWNODEC"}));

TEST_F(PrintedView, WhiteLinksArePrintedBlack) {
  writer().colorVMR(1);
  std::string ps = print();
  std::size_t black = 0;
  // The comparison is a bool, so each black link adds 1 and the others add 0.
  for (const std::string &line : linesEndingWith(ps, "KWEDGEC"))
    if (line.find("linewidth") == std::string::npos) black += line.find(" 0.0000 0.0000 0.0000 KWEDGEC") != std::string::npos;
  // The white link and the three connections to the bus, which have no record.
  EXPECT_EQ(black, 4u);
  // A link printed in white would be invisible on the paper.
  EXPECT_EQ(ps.find("1.0000 1.0000 1.0000 KWEDGEC"), std::string::npos);
}

TEST_F(PrintedView, EachIconTypeGetsOneProcedurePerFile) {
  // A procedure is defined once per icon type and then called once per element, so the two routers
  // share one definition and have two call lines.
  std::string ps = print();
  EXPECT_EQ(occurrences(ps, "%\n/component.IPX_Router\n{ % xleft ybottom rimg gimg bimg maskflag\n"), 1u);
  EXPECT_EQ(occurrences(ps, "\n/view.IPX_subnet\n{"), 1u);
  EXPECT_EQ(occurrences(ps, "\n/component.IPX_PC\n{"), 1u);
  EXPECT_EQ(occurrences(ps, "\n/component.No_Such_Type\n"), 0u);
  EXPECT_EQ(occurrences(ps, "%\n/bus.\n{ % x1 y1 x2 y2 enddelta\n"), 1u);
  EXPECT_EQ(occurrences(ps, "%\n/VMRNODELBL\n{ % nodename rfont gfont bfont x y ptsize whtspc bckgrnd\n"), 1u);
  EXPECT_EQ(linesEndingWith(ps, " 1 component.IPX_Router").size(), 2u);

  // A 64 x 64 icon without a mask, at the drawing's scale: its rectangle filled, then 256 items, 12 a line.
  std::string side = std::to_string(std::lround(64 * writer().pTransform()->scale()));
  std::string router = section(ps, "/component.IPX_Router\n", "} bind def\n");
  EXPECT_NE(router.find("  /xleft exch def\n xleft ybottom xleft ybottom " + side + " add xleft " + side + " add ybottom " +
                        side + " add xleft " + side + " add ybottom rimg gimg bimg 0.0 0.0 0.0 0 KWNODEC  xleft ybottom "
                        "translate\n  " + side + " " + side + " scale\n"
                        "  0.0 0.0 0.0 setrgbcolor\n  64 64 true [64 0 0 -64 0 64]\n  { <"),
            std::string::npos)
      << router;
  EXPECT_NE(router.find(">\n  } imagemask\n saveobj restore\n} bind def\n"), std::string::npos);
  std::string items = section(router, "{ <", ">");
  ASSERT_GT(items.size(), 4u);
  // The section runs from "{ <" to ">". Three characters are dropped at the front and one at the
  // end, which leaves the hex digits and the line breaks.
  std::istringstream lines(items.substr(3, items.size() - 4));
  std::vector<std::size_t> digits;
  for (std::string line; std::getline(lines, line);) digits.push_back(line.size() - line.find_first_not_of(' '));
  // 64 x 64 pixels are 4096 bits or 1024 hex digits. With 12 items of 4 digits a line that makes
  // 21 lines of 48 (1008 digits) and a last line of 16.
  std::vector<std::size_t> expected(21, 48);
  expected.push_back(16);
  EXPECT_EQ(digits, expected);

  // Printing again writes the procedures again.
  EXPECT_EQ(occurrences(print(), "\n/component.IPX_Router\n{"), 1u);
}

// Where the icon call lines put each icon, and how large its type's procedure draws it, in points.
struct PrintedIcon {
  std::string type;
  long left = 0, bottom = 0, width = 0, height = 0;
  // The comparisons are strict, so icons that merely touch do not meet: one from 0 to 64 and one
  // starting at 64 stand apart.
  bool meets(const PrintedIcon &other) const {
    return left < other.left + other.width && other.left < left + width && bottom < other.bottom + other.height &&
           other.bottom < bottom + height;
  }
};

std::vector<PrintedIcon> printedIcons(const std::string &ps) {
  std::vector<PrintedIcon> icons;
  for (const std::string &line : linesEndingWith(ps, "")) {
    PrintedIcon icon;
    char type[200];
    double red, green, blue;
    int flag;
    // A call line is read as left, bottom, three colour parts, the mask flag and the procedure
    // name. The width 199 leaves room in the buffer for the closing zero. Names without a dot are
    // not icon types, and bus. is left out by name.
    if (std::sscanf(line.c_str(), "%ld %ld %lf %lf %lf %d %199s", &icon.left, &icon.bottom, &red, &green, &blue, &flag,
                    type) != 7 || std::string(type).find('.') == std::string::npos || std::string(type) == "bus.")
      continue;
    icon.type = type;
    std::string procedure = section(ps, "/" + icon.type + "\n", "} bind def\n");
    std::size_t scale = procedure.find(" scale\n");
    // This also drops bus lines that get past the check before it. In "0 -100 50 -100 2
    // 0.00000000" the flag takes the "0" and the name becomes ".00000000", for which no procedure
    // exists, so the section is empty.
    if (scale == std::string::npos) continue;
    // The size stands on the line of the scale operator, so the search goes back to the start of
    // that line. For "  16 2 scale" this reads width 16 and height 2.
    std::size_t start = procedure.rfind('\n', scale) + 1;
    std::sscanf(procedure.c_str() + start, "%ld %ld", &icon.width, &icon.height);
    icons.push_back(icon);
  }
  return icons;
}

// Icons, bus lines and labels shrink with the drawing: at half size nothing that stood apart meets.
TEST_F(PrintedView, IconsBusesAndLabelsFollowTheDrawingsScale) {
  // Paper that holds the view on one page at actual size.
  writer().paperWidthInch(14.0);
  writer().paperHeightInch(11.0);
  // The half size comes last on purpose of the rendering after the loop, which shows the file
  // printed last.
  for (int percent : {100, 50}) {
    printAt(percent);
    std::string ps = print();
    // The scale is read after printing, since printing is what applies the new percentage to the
    // transform.
    double scale = writer().pTransform()->scale();
    ASSERT_NEAR(scale, percent / 100.0, 0.01);
    std::vector<PrintedIcon> icons = printedIcons(ps);
    ASSERT_EQ(icons.size(), 4u) << "two routers, the subnet and the PC";
    for (const PrintedIcon &icon : icons) {
      // At half size the 64 units become about 32 points. An icon kept at 64 would run into
      // neighbours that have moved closer together.
      EXPECT_EQ(icon.width, std::lround(64 * scale)) << icon.type << " at " << percent << "%";
      EXPECT_EQ(icon.height, std::lround(64 * scale)) << icon.type << " at " << percent << "%";
    }
    // Index 1 is the second router line, which belongs to r2. Searching backwards from position 0
    // succeeds with 0 just when the line begins with the expected corner.
    KWRect r2 = writer().pTransform()->rectToDevice(*node("r2")->pRect());
    EXPECT_EQ(linesEndingWith(ps, " 1 component.IPX_Router")[1].rfind(
                  std::to_string(r2.x() - (r2.width() >> 1)) + " " + std::to_string(r2.y() - (r2.height() >> 1)) + " ", 0),
              0u)
        << "r2 stands at its scaled place";
    for (std::size_t i = 0; i < icons.size(); ++i)
      for (std::size_t j = i + 1; j < icons.size(); ++j)
        EXPECT_FALSE(icons[i].meets(icons[j])) << icons[i].type << " and " << icons[j].type << " at " << percent << "%";

    char size[64];
    std::snprintf(size, sizeof size, " %f %f 1 VMRNODELBL", 10.0 * scale, 4.0 * scale);
    // The number of labels with this size is compared with the number of all labels, so a single
    // label that kept its full size fails the test. At half size the font is about 5 and the white
    // space about 2.
    EXPECT_EQ(linesEndingWith(ps, size).size(), linesEndingWith(ps, " VMRNODELBL").size()) << size;
    std::snprintf(size, sizeof size, "/KWNODEFONT (Helvetica) cvn findfont %.4f scalefont def", 10.0 * scale);
    EXPECT_NE(ps.find(size), std::string::npos) << size;
    std::snprintf(size, sizeof size, " %.2f bus.", 2.0 * scale);
    EXPECT_EQ(linesEndingWith(ps, size).size(), 1u) << size;
  }
  // The half-size page renders cleanly, with r1's icon at its scaled place.
  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  EXPECT_GT(rendering.pages[0].inkAround(pageX(node("r1")->x()), pageY(node("r1")->y()), 14), 50);
}

TEST_F(PrintedView, AViewWithoutBusesHasNoBusProcedure) {
  // With the one bus of the view gone, neither the procedure nor a call to it may be written.
  graph_->deleteNodeFromOTKName("pbus");
  EXPECT_EQ(occurrences(print(), "/bus."), 0u);
  render();
}

TEST_F(PrintedView, IconsOffPrintsBoxesInTheirColours) {
  writer().showIcons(0);
  writer().colorVMR(1);
  std::string ps = print();
  // Neither the definition nor a call may remain: a call without its definition would stop the
  // PostScript interpreter with an error.
  EXPECT_EQ(occurrences(ps, "/component.IPX_Router"), 0u);
  EXPECT_EQ(occurrences(ps, " component.IPX_Router\n"), 0u);
  EXPECT_EQ(linesEndingWith(ps, " 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0 KWNODEC").size(), 1u);
  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  OTKNode *red = node("r1");
  // Without the icon's pixels the area is plain fill, so red is plentiful and the black count is
  // zero.
  EXPECT_GT(rendering.pages[0].countAround(pageX(red->x()), pageY(red->y()), 20, isRed), 1000);
  EXPECT_EQ(rendering.pages[0].countAround(pageX(red->x()), pageY(red->y()), 20, isBlack), 0);
}

TEST_F(PrintedView, AnIndicatorPrintsOnlyItsNameUnlessLabelsAreOff) {
  OTKNode *indicator = node("ind");
  std::string ps = print();
  EXPECT_EQ(occurrences(ps, "(ind) 0.0000 0.0000 0.0000 "), 1u);
  KWRect box = writer().pTransform()->rectToDevice(*indicator->pRect());
  // A box line begins with its lower left corner followed by the upper left one, so left, bottom,
  // left identifies this box in the file.
  std::string boxLine = std::to_string(box.left()) + " " + std::to_string(box.bottom()) + " " + std::to_string(box.left());
  EXPECT_EQ(occurrences(ps, boxLine), 0u);
  ps_render::Rendering labelled = render();
  ASSERT_EQ(labelled.pages.size(), 1u);
  // Radius 0 looks at the centre alone. The label hangs below the node, so nothing black may be
  // there.
  EXPECT_EQ(labelled.pages[0].countAround(pageX(indicator->x()), pageY(indicator->y()), 0, isBlack), 0);

  // With its label switched off the indicator would leave no trace, so now its box is drawn
  // instead.
  writer().labeledNodes(0);
  ps = print();
  EXPECT_EQ(occurrences(ps, "VMRNODELBL"), 0u);
  EXPECT_EQ(occurrences(ps, boxLine), 1u);
  ps_render::Rendering boxed = render();
  ASSERT_EQ(boxed.pages.size(), 1u);
  EXPECT_GT(boxed.pages[0].inkAround(pageX(indicator->x()), pageY(indicator->y()), 3), 10);
}

TEST_F(PrintedView, UnplacedElementsAndTheirEdgesWriteNothing) {
  OTKNode *unplaced = node("unplaced");
  ASSERT_NE(unplaced, nullptr);
  OTKNode *far = node("r2");
  // An x of 10001 makes r2 count as unplaced as well, so the test covers a node that was moved out
  // as well as one that was never placed.
  far->xOTK(10001);
  std::string ps = print();
  EXPECT_EQ(occurrences(ps, "(unplaced)"), 0u);
  EXPECT_EQ(occurrences(ps, "(r2)"), 0u);
  EXPECT_EQ(linesEndingWith(ps, " 1 component.IPX_Router").size(), 1u);
  for (std::size_t i = 0; i < graph_->numberOfEdges(); ++i) {
    // Edges with both ends placed are skipped; the rest touch at least one unplaced node.
    KWEdge *edge = graph_->edgeAt(i);
    if (edge->pFirstNode() != unplaced && edge->pSecondNode() != unplaced && edge->pFirstNode() != far &&
        edge->pSecondNode() != far)
      continue;
    // The result starts at -1 so that the check proves the hook returned its value. An edge that
    // is not drawn is reported as nothing done and not as a failure.
    int result = -1;
    EXPECT_EQ(written(writer(), [&] { return writer().printEdgePS(edge); }, &result), "");
    EXPECT_EQ(result, kVmrNothingDone);
  }
  EXPECT_EQ(written(writer(), [&] { return writer().printNodePS(unplaced, 0); }), "");
  render();
}

TEST_F(PrintedView, HostileNamesStayInsideTheirStrings) {
  // The new type name holds characters that PostScript treats as syntax: a closing parenthesis,
  // braces, a slash, a percent sign and spaces.
  node("r2")->pOTKCluster()->pElementTypeName()->pString("component.Evil) {showpage} /x% 9");
  std::string ps = print();
  // In a PostScript string the parentheses and the backslash get a backslash in front. The percent
  // signs pass through unchanged, so the name must not be used as a printf format.
  EXPECT_EQ(occurrences(ps, "(evil\\) showpage \\(\\\\ %s %n) 0.0000 0.0000 0.0000 "), 1u);
  // A type name that cannot stand as a PostScript name is written with x# in front and each
  // special character as # and its hex code: ")" becomes #29, a space #20 and "{" #7b. The
  // definition and the call must use the same spelling.
  EXPECT_EQ(occurrences(ps, "\n/x#component.Evil#29#20#7bshowpage#7d#20#2fx#25#209\n{"), 1u);
  EXPECT_EQ(linesEndingWith(ps, " 1 x#component.Evil#29#20#7bshowpage#7d#20#2fx#25#209").size(), 1u);
  ps_render::Rendering rendering = render();
  // A showpage that escaped from a name would add a second page.
  EXPECT_EQ(rendering.pages.size(), 1u);
}

TEST_F(PrintedView, AnIconFileThatCannotBeOpenedPrintsItsTypeAsBoxes) {
  std::string missing = folder_.path() + "/gone.icon";
  // The icon file is removed from under r1 alone, but the procedure is shared by its type, so r2
  // is affected too.
  node("r1")->pElementTypeIconFile()->pString(missing.c_str());
  testing::internal::CaptureStderr();
  std::string ps = print();
  std::string errors = testing::internal::GetCapturedStderr();
  char expected[512];
  std::snprintf(expected, sizeof expected, kMsgPsIconNotOpened, missing.c_str());
  // The whole error text is compared, so one message for the type is expected and not one for each
  // of the two routers.
  EXPECT_EQ(errors, expected);
  // The file name is emptied on both nodes, which from then on count as having no icon and are
  // drawn as grey boxes.
  EXPECT_STREQ(node("r1")->pElementTypeIconFile()->pString(), "");
  EXPECT_STREQ(node("r2")->pElementTypeIconFile()->pString(), "");
  EXPECT_EQ(occurrences(ps, "component.IPX_Router"), 0u);
  EXPECT_EQ(occurrences(ps, "(r1) 0.0000"), 1u);
  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  EXPECT_GT(rendering.pages[0].countAround(pageX(node("r2")->x()), pageY(node("r2")->y()), 10, isBoxGrey), 300);
}

TEST_F(PrintedView, TilesTheDrawingOverPagesWithTheProductLineOnOne) {
  writer().numberOfPageColumns(2);
  writer().numberOfPageRows(2);
  std::string ps = print();
  EXPECT_EQ(writer().numberOfPages(), 4);
  EXPECT_EQ(occurrences(ps, "%%Pages: 4\n"), 1u);
  // The product line stands on one page of the four, so it occurs once in the whole file.
  EXPECT_EQ(occurrences(ps, "(Vimmar 2.3 from Kexworth)\n"), 1u);
  // The page in the last row and the first column is the third.
  std::string third = section(ps, "%%Page: 3 3\n", "showpage\n");
  EXPECT_NE(third.find("%\n% set small page label font\n%\nVMRPGLBLFONTSML setfont\n(Vimmar 2.3 from Kexworth)\n"
                       "0 6 neg moveto\nshow\n"),
            std::string::npos)
      << third;
  EXPECT_NE(ps.find("%\n/VMRPGLBLFONTSML\n  /Helvetica findfont 5.0000 scalefont def\n"), std::string::npos);

  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 4u);
  // Each element is drawn on the page that holds it: r1 top left, the strip chart bottom left.
  KWRect area(0, 0, 0, 0);
  // Finds the page that holds a world point and the place on that page. A page shows the paper
  // without its borders; for 8.5 x 11 inches with borders of 0.5 that is 540 x 720 points.
  auto pageOf = [&](long x, long y) {
    double width = (writer().pageWidth() - 2 * writer().pageBorder()) * 72.0;
    double height = (writer().pageHeight() - 2 * writer().pageBorder()) * 72.0;
    double dx = writer().pTransform()->xToDevice(x), dy = writer().pTransform()->yToDevice(y);
    int column = static_cast<int>(dx / width), rowFromBottom = static_cast<int>(dy / height);
    // Pages are numbered from the top row down while device y grows upwards, so the row is turned
    // round. With 540 x 720 pages the point 600, 100 lies in column 1 of the bottom row, which is
    // index 3.
    int index = (1 - rowFromBottom) * 2 + column;
    // The part of the drawing to the left of and below this page is taken off and the border
    // added, so the same point lands at 96, 136.
    int px = static_cast<int>(border() + dx - column * width), py = static_cast<int>(border() + dy - rowFromBottom * height);
    return std::tuple<int, int, int>(index, px, py);
  };
  for (const char *name : {"r1", "chart", "plain"}) {
    auto [index, px, py] = pageOf(node(name)->x(), node(name)->y());
    ASSERT_LT(index, 4);
    EXPECT_GT(rendering.pages[index].inkAround(px, py, 10), 5) << name;
  }
}

TEST_F(PrintedView, AFileThatCannotBeWrittenIsReported) {
  testing::internal::CaptureStderr();
  // /dev/full can be opened, but writing to it fails for lack of space. As stdio buffers the text,
  // the error may show up no earlier than at a flush or at the close, so the writer has to notice
  // it there as well.
  EXPECT_EQ(graph_->writePostScriptFile("/dev/full"), kVmrFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "otk_vmr error: print to file '/dev/full' failed.\n");
}

TEST_F(PrintedView, WithoutPageLabelsThereIsNoSmallFontAndNoProductLine) {
  // Switching the page labels off must remove the definition of the small font together with its
  // use.
  writer().showPageLabels(0);
  std::string ps = print();
  EXPECT_EQ(occurrences(ps, "VMRPGLBLFONTSML"), 0u);
  EXPECT_EQ(occurrences(ps, "Vimmar"), 0u);
  render();
}

TEST_F(PrintedView, EPSHasTheDrawingsSizeAndOnePage) {
  writer().EPSF(1);
  writer().EPSScaleTo(kEPSActualSize);
  std::string ps = print();
  const KWRect *frame = graph_->pFrameBoundingRect();
  // One world unit is one point at actual size, so the frame is divided by 72. The added inch is
  // the paper border of 0.5 on both sides.
  EXPECT_DOUBLE_EQ(writer().imageWidthInch(), frame->width() / 72.0 + 1.0);
  EXPECT_DOUBLE_EQ(writer().imageHeightInch(), frame->height() / 72.0 + 1.0);
  // The EPSF header has to be the very first line, hence the search at position 0.
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  char box[80];
  // The bounding box is given in whole points and rounded up, so that no fraction of the image
  // falls outside it.
  std::snprintf(box, sizeof box, "%%%%BoundingBox: 0 0 %ld %ld\n", std::lround(std::ceil(writer().imageWidthInch() * 72)),
                std::lround(std::ceil(writer().imageHeightInch() * 72)));
  EXPECT_EQ(occurrences(ps, box), 1u) << box;
  EXPECT_EQ(occurrences(ps, "%%Page: "), 1u);
  ps_render::Rendering rendering = render();
  ASSERT_EQ(rendering.pages.size(), 1u);
  OTKNode *red = node("r1");
  EXPECT_GT(rendering.pages[0].countAround(pageX(red->x()), pageY(red->y()), 10, isBlack), 5);
}

// An icon folder of its own with a small router icon; tests add its mask.
class MaskedIcon : public PrintedView {
 protected:
  // Runs from the base SetUp, so the files are there before the graph is made. The other two icons
  // are copied because the view uses them as well.
  std::string iconDirectory() override {
    // The icon is 16 pixels wide and 2 high, so each 16-bit item is one row, and the rows can be
    // recognised in the output as ffff and 00ff.
    writeFile(icons_.path() + "/router.icon", "/* Width=16, Height=2, Depth=1, Valid_bits_per_item=16 */\n\t0xFFFF,0x00ff\n");
    for (const char *other : {"/subnet.icon", "/pc.icon"}) std::filesystem::copy_file(kIcons + other, icons_.path() + other);
    return icons_.path();
  }
  // The mask lies beside the icon under the same name with "mask" added. It has to be written
  // before print(), which is when it is taken up.
  void writeMask(int height, const char *items) {
    writeFile(icons_.path() + "/router.iconmask",
              "/* Width=16, Height=" + std::to_string(height) + ", Depth=1 */\n" + items + "\n");
  }
  vmr_test::TemporaryFolder icons_;
};

TEST_F(MaskedIcon, AMaskShapesTheColourAndThePixels) {
  // Actual size keeps the numbers in the expected text at 16 and 2.
  printAt(100);
  writeMask(2, "0x0ff0,0xffff");
  std::string router = section(print(), "/component.IPX_Router\n", "} bind def\n");
  // With a mask no rectangle is filled. The colour is painted through the mask, and just when the
  // flag is 1; then the pixels follow in black, cut to the mask: ffff with 0ff0 leaves 0ff0, and
  // 00ff with ffff stays 00ff.
  EXPECT_NE(router.find("  /xleft exch def\n  xleft ybottom translate\n  16 2 scale\n"
                        "  maskflag 1 eq {\n    rimg gimg bimg setrgbcolor\n"
                        "    16 2 true [16 0 0 -2 0 2]\n    { <0ff0ffff>\n    } imagemask\n  } if\n"
                        "  0.0 0.0 0.0 setrgbcolor\n  16 2 true [16 0 0 -2 0 2]\n  { <0ff000ff>\n  } imagemask\n"
                        " saveobj restore\n} bind def\n"),
            std::string::npos)
      << router;
  render();
}

TEST_F(MaskedIcon, AMaskOfAnotherSizeIsIgnored) {
  printAt(100);
  // This mask has four rows against the icon's two, so the rows cannot be matched one to one.
  writeMask(4, "0x0ff0,0xffff,0,0");
  testing::internal::CaptureStderr();
  std::string router = section(print(), "/component.IPX_Router\n", "} bind def\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "otk_vmr warning: different icon and iconmask sizes for component.IPX_Router,\n"
            "otk_vmr warning:   iconmask ignored.\n");
  // The icon falls back to the form without a mask: the filled 16 x 2 rectangle and the pixels
  // uncut, ffff and 00ff.
  EXPECT_NE(router.find(" xleft ybottom xleft ybottom 2 add xleft 16 add ybottom 2 add xleft 16 add ybottom rimg"),
            std::string::npos);
  EXPECT_NE(router.find("  { <ffff00ff>\n"), std::string::npos) << router;
  EXPECT_EQ(router.find("maskflag 1 eq"), std::string::npos);
  render();
}

// One scale mode with the image size in inches that should come out of it. A rotate of 1 turns the
// drawing.
struct EPSSizeCase {
  int mode;
  int rotate;
  double width;
  double height;
};

class EPSSize : public ::testing::TestWithParam<EPSSizeCase> {};

// A frame of 720 x 360 world units at 72 to the inch, paper border 0.5, image 5 x 5.
TEST_P(EPSSize, FollowsTheScaleMode) {
  OTKDigraph graph(KW_STYLE_HIERARCHICAL);
  *graph.pFrameBoundingRect() = KWRect(360, -180, 720, 360);
  // The frame is set by hand, so the graph is told that it needs no recalculation, which could
  // replace it.
  graph.needsRecalculation(0);
  OTKPSControl &writer = *OTKPSControlCastDown(graph.pPSControl());
  writer.EPSF(1);
  writer.EPSScaleTo(GetParam().mode);
  writer.rotate(GetParam().rotate);
  EXPECT_EQ(writer.setDevicePageInfo(&graph), kVmrOk);
  EXPECT_DOUBLE_EQ(writer.imageWidthInch(), GetParam().width);
  EXPECT_DOUBLE_EQ(writer.imageHeightInch(), GetParam().height);
  EXPECT_DOUBLE_EQ(writer.pageWidth(), GetParam().width);
  EXPECT_DOUBLE_EQ(writer.pageHeight(), GetParam().height);
  // In EPS the page is the image itself, so the paper border is not applied a second time.
  EXPECT_DOUBLE_EQ(writer.pageBorder(), 0.0);
}

// The natural size is 720/72 + 2 x 0.5 = 11 by 360/72 + 1 = 6 inches, and rotation swaps the two.
// Keeping the width of 5 gives a height of 5 x 6/11, about 2.73; keeping the height of 5 gives a
// width of 5 x 11/6, about 9.17. The last mode takes both sizes as set and ignores the
// proportions.
INSTANTIATE_TEST_SUITE_P(Modes, EPSSize,
                         ::testing::Values(EPSSizeCase{kEPSActualSize, 0, 11.0, 6.0}, EPSSizeCase{kEPSActualSize, 1, 6.0, 11.0},
                                           EPSSizeCase{kEPSKeepWidth, 0, 5.0, 5.0 * 6.0 / 11.0},
                                           EPSSizeCase{kEPSKeepHeight, 0, 5.0 * 11.0 / 6.0, 5.0},
                                           EPSSizeCase{kEPSBothFromSettings, 0, 5.0, 5.0}));

TEST(EPSSizeOfNothing, AnEmptyDrawingWithoutBorderKeepsTheSettingsSizes) {
  OTKDigraph graph(KW_STYLE_HIERARCHICAL);
  graph.needsRecalculation(0);
  OTKPSControl &writer = *OTKPSControlCastDown(graph.pPSControl());
  writer.EPSF(1);
  // With the default border of 0.5 even an empty drawing would measure one inch each way. Without
  // it both sides are 0, and a ratio of the two would have no value, so the sizes must stay at 5.
  writer.paperBorderInch(0.0);
  for (int mode : {kEPSKeepWidth, kEPSKeepHeight}) {
    writer.EPSScaleTo(mode);
    writer.setDevicePageInfo(&graph);
    EXPECT_EQ(std::vector<double>({writer.imageWidthInch(), writer.imageHeightInch()}), std::vector<double>({5.0, 5.0}));
  }
}

TEST(PaperSize, OutsideEPSThePagesAreThePapersSize) {
  OTKDigraph graph(KW_STYLE_HIERARCHICAL);
  *graph.pFrameBoundingRect() = KWRect(360, -180, 720, 360);
  graph.needsRecalculation(0);
  OTKPSControl &writer = *OTKPSControlCastDown(graph.pPSControl());
  writer.paperWidthInch(11.0);
  writer.paperHeightInch(8.5);
  writer.paperBorderInch(0.25);
  EXPECT_EQ(writer.setDevicePageInfo(&graph), kVmrOk);
  EXPECT_EQ(std::vector<double>({writer.pageWidth(), writer.pageHeight(), writer.pageBorder()}),
            std::vector<double>({11.0, 8.5, 0.25}));
  // The frame is 10 inches wide, yet the image width keeps its setting: image sizes are worked out
  // for EPS and left alone otherwise.
  EXPECT_DOUBLE_EQ(writer.imageWidthInch(), 5.0);
}

// A writer whose transform maps world units one to one.
class OneToOne : public ::testing::Test {
 protected:
  void SetUp() override {
    *writer().pTransform()->pWorldRect() = KWRect(0, 0, 2000, 2000);
    *writer().pTransform()->pDeviceRect() = KWRect(0, 0, 2000, 2000);
    // The rectangles are set before finalize(), as the mapping is worked out from them. Both are
    // equal, so the scale is 1 and expected coordinates can be read off directly.
    writer().pTransform()->finalize();
  }
  OTKPSControl &writer() { return *OTKPSControlCastDown(graph_.pPSControl()); }
  // Adds a bus by its two ends in console coordinates, where y grows downwards. The graph keeps
  // the node; the caller gets a plain pointer.
  OTKNode *bus(int x, int y, int x1, int y1) {
    auto *made = OTKNodeCastDown(graph_.addNode());
    made->xOTK(x);
    made->yOTK(y);
    made->x1OTK(x1);
    made->y1OTK(y1);
    made->pNameText()->pString("b");
    return made;
  }
  OTKDigraph graph_{KW_STYLE_HIERARCHICAL};
};

TEST_F(OneToOne, ALabelHangsBelowItsNodeOnAWhiteBox) {
  KWNode *labelled = graph_.addNode();
  labelled->resizeWithoutOcclude(40, 32);
  labelled->moveTo(50, 100);
  labelled->pNameText()->pString("n%s");
  // The node's centre is at y 100 and it is 32 high, so its lower edge is at 84. The label's y
  // lies one font size of 10 further down, at 74. The %s in the name comes out as it stands.
  EXPECT_EQ(written(writer(), [&] { return writer().printNodePSLabel(labelled); }),
            "(n%s) 0.0000 0.0000 0.0000 50 74 10.000000 4.000000 1 VMRNODELBL\n");
}

// The separate runs of inked rows across the middle of a rendered label:
// its box's top line, its letters and its box's bottom line stand apart.
int inkedRunsAcrossTheMiddle(const ps_render::Page &page) {
  // The limits start outside the page on the wrong sides, so the first inked pixel sets both. A
  // page without ink leaves from greater than to, no row counts as inked, and the result is 0.
  int left = page.width, right = -1;
  for (int row = 0; row < page.height; ++row)
    for (int x = 0; x < page.width; ++x)
      if (!page.at(x, row).isWhite()) left = std::min(left, x), right = std::max(right, x);
  // The scan covers the middle half, for example 200 to 400 for ink between 100 and 500. The box's
  // side lines lie outside it; they would ink each row and join everything into one run.
  const int from = left + (right - left) / 4, to = right - (right - left) / 4;
  int runs = 0;
  bool inked_before = false;
  for (int y = page.height - 1; y >= 0; --y) {
    bool inked = false;
    for (int x = from; x <= to && !inked; ++x) inked = !page.at(x, y).isWhite();
    // A run is counted where an inked row follows a blank one, so its thickness does not matter.
    if (inked && !inked_before) ++runs;
    inked_before = inked;
  }
  return runs;
}

// At every font size the label's box line clears the tops of its letters,
// as Ghostscript draws it at printer resolution.
TEST_F(OneToOne, ALabelsBoxClearsItsLettersAtEverySize) {
  // At 600 dots to the inch the smallest font of 1.5 points is still 12.5 pixels high, enough to
  // tell the gap from the lines.
  constexpr int kPrinterDpi = 600;
  vmr_test::TemporaryFolder folder;
  KWNode *labelled = graph_.addNode();
  labelled->resizeWithoutOcclude(40, 32);
  labelled->moveTo(60, 40);
  // The stems of H and E run the full height of the letters, so each of their rows holds ink and
  // the letters form a single run.
  labelled->pNameText()->pString("HEXHEX");
  for (double points : {10.0, 2.2, 1.5}) {
    SCOPED_TRACE(points);
    // The size is set before the prolog and the label procedure are written, so that all the parts
    // of the file follow the same font size.
    writer().nodeFontSizeWorld(points);
    const std::string path = folder.path() + "/label.ps";
    // The parts have to stand in this order: the page size, the prolog, the procedure and then the
    // call that uses it, with showpage last to put out the page.
    writeFile(path, "%!PS\n<< /PageSize [120 40] >> setpagedevice\n" +
                        written(writer(), [&] { return writer().printPrologPS(&graph_); }) +
                        written(writer(), [&] { return writer().printNodePSLabelProc(&graph_); }) +
                        written(writer(), [&] { return writer().printNodePSLabel(labelled); }) + "showpage\n");
    ps_render::Rendering rendering = ps_render::render(path, folder.path(), kPrinterDpi);
    ASSERT_TRUE(rendering.clean) << rendering.messages;
    ASSERT_EQ(rendering.pages.size(), 1u);
    // Three runs are the top line, the letters and the bottom line. If a line touched the letters
    // the two would merge and the count would fall to 2.
    EXPECT_EQ(inkedRunsAcrossTheMiddle(rendering.pages[0]), 3) << "the box line touches the letters";
  }
}

// An empty label stands for a bus that gets none; the test then expects the warning instead.
struct BusLabelCase {
  const char *what;
  int x, y, x1, y1;  // console ends
  const char *label;
};

class BusLabel : public OneToOne, public ::testing::WithParamInterface<BusLabelCase> {};

TEST_P(BusLabel, StandsAtTheLeftEnd) {
  OTKNode *made = bus(GetParam().x, GetParam().y, GetParam().x1, GetParam().y1);
  testing::internal::CaptureStderr();
  std::string out = written(writer(), [&] { return writer().printBusNodePSLabel(made); });
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, GetParam().label) << GetParam().what;
  // The first character of the expected label decides: if it is the closing zero the label is
  // empty and the warning must appear, otherwise nothing may be reported.
  EXPECT_EQ(errors, *GetParam().label ? "" : "otk_vmr warning: could not output label for 'b'.");
}

// Console y is negated, so the end at 100 is drawn at -100 and the label is placed 13 lower, at
// -113. The ends are ordered by x, so the drawing direction has no effect. A vertical bus uses the
// end with the larger console y, 300, giving -313. When the bus falls to the right the label goes
// 11 above its left end, from -10 to 1, clear of the line.
INSTANTIATE_TEST_SUITE_P(
    Ends, BusLabel,
    ::testing::Values(
        BusLabelCase{"horizontal", 0, 100, 50, 100, "(b) 0.0000 0.0000 0.0000 0 -113 10.000000 4.000000 1 VMRNODELBL\n"},
        BusLabelCase{"horizontal, drawn right to left", 50, 100, 0, 100,
                     "(b) 0.0000 0.0000 0.0000 0 -113 10.000000 4.000000 1 VMRNODELBL\n"},
        BusLabelCase{"vertical: the lower end", 60, 10, 60, 300,
                     "(b) 0.0000 0.0000 0.0000 60 -313 10.000000 4.000000 1 VMRNODELBL\n"},
        BusLabelCase{"rising to the right: below", 10, 50, 40, 10,
                     "(b) 0.0000 0.0000 0.0000 10 -63 10.000000 4.000000 1 VMRNODELBL\n"},
        BusLabelCase{"falling to the right: above", 10, 10, 40, 50,
                     "(b) 0.0000 0.0000 0.0000 10 1 10.000000 4.000000 1 VMRNODELBL\n"},
        BusLabelCase{"both ends the same point", 5, 5, 5, 5, ""}));

TEST_F(OneToOne, ABusIsALineWithABoxAtEachEnd) {
  OTKNode *made = bus(0, 100, 50, 100);
  // Labels are switched off so that the output is the bus line alone. It holds the two ends with y
  // negated, the end size, three colours and the line width.
  writer().labeledNodes(0);
  EXPECT_EQ(written(writer(), [&] { return writer().printBusNodePS(made); }),
            "0 -100 50 -100 2 0.00000000 0.00000000 0.00000000 1.00000000 1.00000000 1.00000000 0.00000000 "
            "0.00000000 0.00000000 2.00 bus.\n");
}

struct RawOutputCase {
  const char *what;
  bool stream;
  const char *text;
  int result;
};

class RawOutput : public ::testing::TestWithParam<RawOutputCase> {};

TEST_P(RawOutput, WritesTheTextAsItStands) {
  char *text = nullptr;
  std::size_t size = 0;
  // The stream is opened even for the case that passes none, so the final check also shows that
  // nothing was written there.
  FILE *stream = open_memstream(&text, &size);
  EXPECT_EQ(OTKPSControl::fastFileOutputRaw(GetParam().stream ? stream : nullptr, GetParam().text), GetParam().result)
      << GetParam().what;
  std::fclose(stream);
  // The empty string is chosen when the text is null, because a std::string must not be compared
  // with a null pointer.
  EXPECT_EQ(std::string(text, size), GetParam().stream && GetParam().text ? GetParam().text : "");
  std::free(text);
}

// The first text would change if it were taken as a printf format: "%%" would shrink to one sign
// and "%s" would ask for an argument. Empty text counts as success, while a null text or stream is
// a bad argument.
INSTANTIATE_TEST_SUITE_P(Texts, RawOutput,
                         ::testing::Values(RawOutputCase{"percent signs kept", true, "%% %s 100%", kVmrOk},
                                           RawOutputCase{"empty", true, "", kVmrOk},
                                           RawOutputCase{"no text", true, nullptr, kVmrBadArgument},
                                           RawOutputCase{"no stream", false, "x", kVmrBadArgument}));

TEST(RawOutputFailure, AFailedWriteIsReported) {
  FILE *full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Without a buffer the write fails inside the call under test; otherwise the text could sit in
  // the buffer and the error appear no earlier than at fclose.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_EQ(OTKPSControl::fastFileOutputRaw(full, "lost"), kVmrFailed);
  std::fclose(full);
}

}  // namespace

namespace {

TEST(WriterCopy, CopiesThePrintSettingsButNotTheIconList) {
  OTKPSControl source;
  source.colorVMR(1);
  source.EPSScaleTo(kEPSKeepHeight);
  source.imageBorderInch(0.25);
  source.pPrinterName()->pString("ink 'jet'");
  // The list holds the types that already have a procedure in the file being written. A copy that
  // took it over could leave out procedures its own file needs.
  source.pPrintedIconDList()->append(new KWText("component.IPX_Router"));
  source.EPSF(1);
  OTKPSControl copy;
  copy.vCopyConstructor(&source);
  EXPECT_EQ(copy.colorVMR(), 1);
  EXPECT_EQ(copy.EPSScaleTo(), kEPSKeepHeight);
  EXPECT_DOUBLE_EQ(copy.imageBorderInch(), 0.25);
  EXPECT_STREQ(copy.pPrinterName()->pString(), "ink 'jet'");
  EXPECT_EQ(copy.EPSF(), 1);
  EXPECT_EQ(copy.pPrintedIconDList()->count(), 0u);
  // The cast passes null through as null, and for a writer it returns the same object.
  EXPECT_EQ(OTKPSControlCastDown(nullptr), nullptr);
  EXPECT_EQ(OTKPSControlCastDown(&copy), &copy);
}

}  // namespace
