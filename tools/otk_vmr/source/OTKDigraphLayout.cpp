// The layout run of a view graph: settings defaults, layout options, the
// layout driver over one or many views, buses and right-angled bus ends.
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "common/safe_file.h"
#include "layout_spacing.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

constexpr const char *kModelDumpFormat = "/tmp/otk_vmr.mdl.%ld";
constexpr int kIntermediateSpacing = 96;
constexpr int kIntermediateJustification = 1;
constexpr int kVerticalLevels = 1;
constexpr std::size_t kFooterBytes = 256;

// A private scratch directory, removed with what it holds.
class ScratchDirectory {
 public:
  // mkdtemp fills in the X characters in place and creates the directory for this user only. On
  // failure path_ stays empty, which made() reports and the destructor checks.
  ScratchDirectory() {
    char pattern[] = "/tmp/otk_vmr.XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchDirectory() {
    if (path_.empty()) return;
    // The file has to go first, because rmdir removes only an empty directory.
    unlink(file().c_str());
    rmdir(path_.c_str());
  }
  bool made() const { return !path_.empty(); }
  std::string file() const { return path_ + "/model"; }

 private:
  std::string path_;
};

// The cast matters: tolower is undefined for a negative char other than EOF, which a signed char
// above 127 would become.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string footer(const char *view, const char *status) {
  std::string text = std::string(view) + vmr_message(status);
  // Text is cut to 255 characters, leaving room for a terminator within kFooterBytes.
  if (text.size() >= kFooterBytes) text.resize(kFooterBytes - 1);
  return text;
}

}  // namespace

// Sets defaults for all three layout styles, not only the chosen one, so the style can be changed
// later without another init. Settings files and arguments are applied on top, so they must come
// after this call.
int OTKDigraph::init(int style) {
  layoutStyle(style);
  KWHTailor *h = pHGraph()->pHTailor();
  h->undirected(1);
  h->stretchableSize(48);
  h->magnifiedSpacing(0);
  h->digraphSpacing(32);
  h->staggerEndNodes(0);
  h->staggerEndNodesBy(32);
  KWCTailor *c = pCGraph()->pCTailor();
  c->clusterByGroupID(0);
  c->clusterByIPAddress(0);
  c->nodeSpacingMultiplier(1.5);
  c->magnifiedSpacing(0);
  c->digraphSpacing(32);
  KWSTailor *s = pSGraph()->pSTailor();
  s->regularNodeFramePercent(20);
  s->magnifiedSpacing(0);
  s->digraphSpacing(32);
  return kVmrOk;
}

// The dialog type picks the settings file. No main object, no type or an empty path leaves the
// defaults in force and is not an error; neither is a file that can't be read, as the result of
// the read is not passed on.
int OTKDigraph::setLayTailorFromFile(OTKMain *main) {
  if (!main) return kVmrOk;
  const KWText *path = nullptr;
  switch (dlgObjectType()) {
    case kDialogLayout: path = main->pLayoutModelFile(); break;
    case kDialogOverview: path = main->pOverviewModelFile(); break;
    case kDialogPrint: path = main->pPrintModelFile(); break;
    default: return kVmrOk;
  }
  if (path->length() == 0) return kVmrOk;
  readModelFile(path->pString());
  return kVmrOk;
}

// Arguments that start with neither '-' nor '/' are passed over. For example \"-ey\" reaches
// processLayArg as \"ey\".
int OTKDigraph::setLayTailorFromArgs(int argc, char **argv) {
  for (int i = 0; i < argc; ++i) {
    const char *text = argv[i];
    if (text && (text[0] == '-' || text[0] == '/')) processLayArg(text + 1);
  }
  return kVmrOk;
}

// The first letter selects the setting and the second its value, both in either case: \"ey\" turns
// occlusion on, \"en\" off, and another second letter changes nothing. The second character is
// read only when the first is not the terminator, so an empty option stays within the string.
int OTKDigraph::processLayArg(const char *option) {
  char value = option[0] ? lower(option[1]) : '\0';
  switch (lower(option[0])) {
    case 'e':
      if (value == 'y') pTailor()->occlude(1);
      else if (value == 'n') pTailor()->occlude(0);
      break;
    case 'g':
      if (value == 'u') pTailor()->undirected(1);
      else if (value == 'd') pTailor()->undirected(0);
      break;
    case 'r': pTailor()->randomize(1); break;
    case 't': break;
    // The rest of the text is a PostScript option of its own, so \"pfe\" is handled there as
    // \"fe\".
    case 'p': processLayPostScriptArg(option + 1); break;
    default: std::printf(vmr_message(kMsgUnknownOption), option[0]); break;
  }
  return kVmrOk;
}

// Reads options as processLayArg does, except that 'p' takes a number: \"p12\" sets a node font
// size of 12. A control of another type than OTKPSControl gives kVmrNoResource.
int OTKDigraph::processLayPostScriptArg(const char *option) {
  auto *writer = OTKPSControlCastDown(pPSControl());
  if (!writer) return kVmrNoResource;
  char value = option[0] ? lower(option[1]) : '\0';
  switch (lower(option[0])) {
    case 'f':
      if (value == 'e') writer->drawNodesBeforeEdges(0);
      else if (value == 'n') writer->drawNodesBeforeEdges(1);
      break;
    case 'l': writer->labeledNodes(1); break;
    case 'p': writer->nodeFontSizeWorld(std::strtod(option + 1, nullptr)); break;
    case 's':
      if (value == 'y') writer->shadows(1);
      else if (value == 'n') writer->shadows(0);
      break;
    case 'u':
      if (value == 'c') writer->units(KW_UNITS_CENTIMETRES);
      else if (value == 'i') writer->units(KW_UNITS_INCHES);
      break;
    default: std::printf(vmr_message(kMsgUnknownPostScriptOption), option[0]); break;
  }
  return kVmrOk;
}

int OTKDigraph::execLayout(short mode, const char *view, OTKDigraph **undo) {
  OTKConsole *known = console();
  if (!known) return kVmrBadArgument;
  KWText *view_name = known->pCurrentOTKViewName();
  std::string saved = view_name->pString();
  KWDList waiting, done;
  if (mode == kLayoutAllViews) waiting.append(new KWText(kHomeView));
  if (mode == kLayoutNamedView) view_name->pString(view);

  int result = kVmrOk;
  int largest_write = kVmrOk;
  failedViews_.clear();
  for (;;) {
    if (mode == kLayoutAllViews) view_name->pString(static_cast<KWText *>(waiting.first())->pString());
    result = layoutOneView(mode, undo, largest_write);
    if (result >= kVmrFailed) failedViews_.emplace_back(view_name->pString());
    if (mode == kLayoutAllViews) {
      queueNamesOfView(waiting, done);
      KWObject *visited = waiting.first();
      waiting.remove(visited);
      done.append(visited);
    }
    emptyTopology();
    if (mode != kLayoutAllViews || waiting.isEmpty()) break;
  }
  if (mode == kLayoutAllViews || mode == kLayoutNamedView) view_name->pString(saved.c_str());
  deleteDList(&waiting);
  deleteDList(&done);

  if (result == kVmrOk) {
    if (largest_write == kVmrNothingDone) show_notice(progressWindow(), kVMRM202W, vmr_message(kNoticeOutOfRange), known);
    else displayStatus(" ");
  }
  return result;
}

int OTKDigraph::layoutOneView(short mode, OTKDigraph **undo, int &largest_write) {
  OTKConsole *known = console();
  const std::string view = known->pCurrentOTKViewName()->pString();
  displayStatus(footer(view.c_str(), kFooterReading).c_str());
  int result = readDB(kReadInOneGo);
  if (mode == kLayoutCurrentView && result == kVmrNothingDone) displayStatus(vmr_message(kFooterNoElements));
  if (mode == kLayoutAllViews && result == kVmrNothingDone) return kVmrOk;
  std::unique_ptr<OTKDigraph> copy;
  if (result == kVmrOk && mode == kLayoutCurrentView && undo) {
    copy.reset(new (std::nothrow) OTKDigraph);
    if (!copy) return kVmrNoResource;
    copy->vCopyConstructor(this);
  }
  if (result != kVmrOk) return result;
  const OTKXWindow *window = known->pOTKClientWindow() ? known->pOTKClientWindow() : known->pOTKFrameWindow();
  displayStatus(footer(view.c_str(), kFooterLayingOut).c_str());
  result = layoutToDeviceSize(window ? window->width() : 0, window ? window->height() : 0);
  // A layout that failed wrote nothing: there is nothing to undo.
  if (result != kVmrOk) return result;
  if (copy) *undo = copy.release();
  displayStatus(footer(view.c_str(), kFooterWriting).c_str());
  int written = writeDB();
  if (written > kVmrNothingDone) result = written;
  if (written > largest_write) largest_write = written;
  return result;
}

void OTKDigraph::queueNamesOfView(KWDList &waiting, KWDList &done) {
  auto queue = [&](const OTKCluster *record) {
    if (!record) return;
    const char *name = record->pElementName()->pString();
    // A name is queued only when it is in neither list, which also drops repeats within one view.
    if (searchDListForText(&waiting, name) || searchDListForText(&done, name)) return;
    waiting.append(new KWText(name));
  };
  for (std::size_t i = 0; i < numberOfNodes(); ++i) queue(node(i)->pOTKCluster());
  for (std::size_t i = 0; i < numberOfEdges(); ++i) queue(edge(i)->pOTKCluster());
}

// Prepares buses and spacing for the layout style, runs the layout and converts the result to
// console coordinates. Coordinates are converted only when the layout succeeded.
int OTKDigraph::layoutToDeviceSize(int width, int height) {
  if (width > 0 && height > 0) {
    pAspectRatioTransform()->pDeviceRect()->width(width);
    pAspectRatioTransform()->pDeviceRect()->height(height);
  }
  KWHTailor *intermediate = pDisconnectedIntermediateDigraph()->pHGraph()->pHTailor();
  intermediate->magnifiedSpacing(0);
  intermediate->hnodeSpacing(kIntermediateSpacing);
  intermediate->hlevelSpacing(kIntermediateSpacing);
  intermediate->hlevelJustification(kIntermediateJustification);

  KWHTailor *hierarchical = pHGraph()->pHTailor();
  // Kept because the circular and symmetric styles borrow the hierarchical spacings below. They
  // are put back after a failed layout too, so the user's hierarchical settings survive.
  int node_spacing = hierarchical->hnodeSpacing();
  int level_spacing = hierarchical->hlevelSpacing();
  int style = layoutStyle();
  if (style == KW_STYLE_HIERARCHICAL) {
    // Buses become invertible in all three cases. They differ in size and stretching: a fixed
    // small rectangle that may stretch, the same rectangle without stretching, or a horizontal bar
    // of the bus's real length.
    switch (pOTKTailor()->layoutHierStretchBuses()) {
      case kBusesStretch:
        shrinkBusesToRects();
        setBusesInvertible();
        setBusesStretchy();
        break;
      case kBusesShrink:
        shrinkBusesToRects();
        setBusesInvertible();
        break;
      case kBusesAsIs:
        makeBusesHorizontal();
        setBusesInvertible();
        break;
      default: break;
    }
    // Comes after the sizing above, since it swaps the width and height set there: a bus of 48 by
    // 40 becomes 40 by 48.
    if (hierarchical->hlevelOrientation() == kVerticalLevels) flipBusesOrientation();
  } else {
    shrinkBusesToRects();
    int spacing = style == KW_STYLE_CIRCULAR
                      ? circular_layout_spacing(pCGraph()->pCTailor()->nodeSpacingMultiplier())
                      : symmetric_layout_spacing(pSGraph()->pSTailor()->regularNodeFramePercent());
    hierarchical->hnodeSpacing(spacing);
    hierarchical->hlevelSpacing(spacing);
  }
  // Written once buses and spacings are set and before layout, so the dump shows what the layout
  // is given. A failed dump doesn't stop the run.
  writeModelDump();

  int result = kVmrOk;
  if (layout() == KW_FAILED) {
    displayStatus(kFooterLayoutFailed);
    result = kVmrFailed;
  } else {
    setOTKCoordsFromLay();
  }
  if (style != KW_STYLE_HIERARCHICAL) {
    hierarchical->hnodeSpacing(node_spacing);
    hierarchical->hlevelSpacing(level_spacing);
  }
  return result;
}

// The model dump lies under a name others can predict: the library writes it
// into a private directory, and it is copied into a file made afresh there.
int OTKDigraph::writeModelDump() {
  long pid = static_cast<long>(getpid());
  char path[64];
  std::snprintf(path, sizeof(path), kModelDumpFormat, pid < 0 ? 0L : pid);
  ScratchDirectory scratch;
  if (!scratch.made() || KWDigraph::writeModelFile(scratch.file().c_str()) != KW_OK) return kVmrFailed;
  std::ifstream model(scratch.file(), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
  FILE *dump = otk::open_predictable_stream(path);
  if (!dump) return kVmrFailed;
  // Both the count and fclose are checked, as buffered data may fail to reach the disk only on
  // closing. fclose stands first in its expression so that the stream is closed after a short
  // write as well.
  bool written = std::fwrite(text.data(), 1, text.size(), dump) == text.size();
  written = std::fclose(dump) == 0 && written;
  return written ? kVmrOk : kVmrFailed;
}

// Defined here and not in the header, so only this source file can use it. The callback may resize
// or change a bus but must not add or remove nodes, as the loop goes by index.
template <typename Change>
void OTKDigraph::forEachBus(Change change) {
  for (std::size_t i = 0; i < numberOfNodes(); ++i)
    if (node(i)->isBus()) change(*node(i));
}

int OTKDigraph::shrinkBusesToPoints() {
  forEachBus([](OTKNode &bus) { bus.resize(0, 0); });
  return kVmrOk;
}

int OTKDigraph::shrinkBusesToRects() {
  forEachBus([](OTKNode &bus) { bus.resize(kBusRectWidth, kBusRectHeight); });
  return kVmrOk;
}

// The width is the distance between the two ends of the bus, whatever its slope: ends 30 apart in
// x and 40 in y give a bar 50 wide. Fractions are cut off.
int OTKDigraph::makeBusesHorizontal() {
  forEachBus([](OTKNode &bus) {
    double dx = bus.x1OTK() - bus.xOTK(), dy = bus.y1OTK() - bus.yOTK();
    bus.resize(static_cast<long>(std::sqrt(dy * dy + dx * dx)), kBusRectHeight);
  });
  return kVmrOk;
}

int OTKDigraph::flipBusesOrientation() {
  forEachBus([](OTKNode &bus) {
    bus.resize(bus.height(), bus.width());
    // The icon size is swapped as well, so that it keeps matching the turned rectangle.
    int w = bus.xIconSize();
    bus.xIconSize(bus.yIconSize());
    bus.yIconSize(w);
  });
  return kVmrOk;
}

int OTKDigraph::setBusesStretchy() {
  forEachBus([](OTKNode &bus) { bus.pHNode()->stretchable(1); });
  return kVmrOk;
}

int OTKDigraph::setBusesInvertible() {
  forEachBus([](OTKNode &bus) { bus.pHNode()->invertible(1); });
  return kVmrOk;
}

int OTKDigraph::setLayCoordsFromOTKBus() {
  forEachBus([](OTKNode &bus) { bus.setLayCoordsFromOTKBus(); });
  return kVmrOk;
}

// The order matters. Buses are reduced to points before the pads are placed and the edges clipped;
// then the buses get their real coordinates back, and only then can their connections be moved
// onto the bus line. Bounds come after all movement, labels last of these, and the recalculation
// flag is cleared at the end because the steps before may set it.
int OTKDigraph::drawSetup() {
  shrinkBusesToPoints();
  positionPads();
  occlude();
  setLayCoordsFromOTKBus();
  changeBusConnectPads();
  pStyleGraph()->prepareForDrawing();
  updateBounds(1);
  updateBoundsFromOTKLabels();
  needsRecalculation(0);
  return kVmrOk;
}

// An edge leaving the bus has its first pad there, and an entering edge its second; the end number
// 1 or 2 tells moveBusConnect which.
int OTKDigraph::changeBusConnectPads() {
  forEachBus([this](OTKNode &bus) {
    std::vector<KWObject *> leaving(bus.pLeavingEdgeDList()->begin(), bus.pLeavingEdgeDList()->end());
    for (KWObject *object : leaving) moveBusConnect(static_cast<OTKEdge *>(object), &bus, 1);
    std::vector<KWObject *> entering(bus.pEnteringEdgeDList()->begin(), bus.pEnteringEdgeDList()->end());
    for (KWObject *object : entering) moveBusConnect(static_cast<OTKEdge *>(object), &bus, 2);
  });
  return kVmrOk;
}

// Makes the edge meet the bus at a right angle. A vertical line through the other node is tried
// first, then a horizontal one; if neither crosses the bus, the pads stay where they were and the
// result is still kVmrOk.
int OTKDigraph::moveBusConnect(OTKEdge *edge, OTKNode *bus, short end) {
  if (end != 1 && end != 2) return kVmrBadArgument;
  auto *other = OTKNodeCastDown(edge->pOtherNode(bus));
  if (!other) return kVmrBadArgument;
  long cx = other->x(), cy = other->y();
  KWPad *at_bus = end == 1 ? edge->pFirstPad() : edge->pSecondPad();
  KWPad *at_other = end == 1 ? edge->pSecondPad() : edge->pFirstPad();

  // Crossing of the bus line with a test line, on a scratch graph of four nodes.
  auto crossing = [&](long x0, long y0, long x1, long y1, long &x, long &y) {
    KWDigraph scratch(nullptr);
    scratch.layoutStyle(KW_STYLE_CIRCULAR);
    KWNode *a = scratch.addNode(), *b = scratch.addNode(), *c = scratch.addNode(), *d = scratch.addNode();
    // Console y grows downwards and layout y upwards, hence the sign change on the way in and
    // again when icon edges are turned into pad positions below.
    a->moveTo(bus->xOTK(), -bus->yOTK());
    b->moveTo(bus->x1OTK(), -bus->y1OTK());
    c->moveTo(x0, y0);
    d->moveTo(x1, y1);
    return scratch.pCGraph()->checkIfEdgesCross(scratch.addEdge(a, b), scratch.addEdge(c, d), x, y) != 0;
  };
  long x = 0, y = 0;
  // The test line runs from y 0 down to the lowest 32-bit value, so it covers every console y from
  // 0 on. The crossing supplies y, while x is set to cx to keep the edge exactly vertical.
  if (crossing(cx, 0, cx, -2147483648L, x, y)) {
    x = cx;
    at_bus->moveTo(x, y);
    // Picks the icon side that faces the bus. With the bus at console y 100, an icon at 200 of
    // height 40 ends at 240, which is not above the bus, so its top is used and the pad goes to
    // layout y -200. An icon at 20 ends at 60, above the bus, so its bottom is used and the pad
    // goes to -60.
    bool meets_top = other->yOTK() + other->yIconSize() >= -y;
    at_other->moveTo(x, meets_top ? -other->yOTK() : -(other->yOTK() + other->yIconSize()));
    return kVmrOk;
  }
  if (crossing(0, cy, 2147483647L, cy, x, y)) {
    y = cy;
    at_bus->moveTo(x, y);
    // The same choice sideways: with the bus at x 300, an icon at 400 is met on its left edge, and
    // one at 100 of width 40 on its right edge, at 140.
    bool meets_left = other->xOTK() + other->xIconSize() >= x;
    at_other->moveTo(meets_left ? other->xOTK() : other->xOTK() + other->xIconSize(), y);
  }
  return kVmrOk;
}
