/*
 * Moves console elements between the database and a layout graph. An element's stored place gives
 * the node's size, centre and label; after a layout the centre is turned back into a console
 * place, which is then written to the database. Console positions grow downwards and the graph's y
 * grows upwards, so y is negated on the way in. Rectangular elements keep one corner (indicators
 * their centre), buses keep two ends. Drawing works from the console coordinates, not from the
 * node's centre, so a layout shows once it has been converted back.
 */
#include "OTKNode.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "otkdb_errors.h"
#include "trellik/icon_file.h"
#include "vmr_messages.h"
#include "vmr_results.h"
#include "x_colors.h"

namespace {

constexpr const char *kGroupProperty = "_groupId_Layout";
constexpr const char *kGroupMark = "--";
// Must stay the length of kGroupMark: it is used both to compare the mark and to step over it.
constexpr std::size_t kGroupMarkLength = 2;
// A trailer with more digits than this is not recognised and counts as ordinary text.
constexpr std::size_t kMaxGroupDigits = 4;
constexpr std::size_t kMaxAddressRun = 63;
// The order is the order of preference: initIPAddress takes the first one the element has.
constexpr const char *kAddressProperties[] = {"IP_Address", "IP_Address1", "IP_Network_Number"};
constexpr char kIconPathSeparator = ':';
// Fill colours of the overview (16-bit components).
constexpr int kBusGrey = 31232;
constexpr int kBoxGrey = 55040;
// X measures arc angles in 64ths of a degree.
constexpr int kFullCircle = 360 * 64;

// Where the trailer's opening "--" starts, or npos.
std::size_t trailer_start(const std::string &text) {
  // The shortest trailer is five characters, "--n--", and it must end the text.
  std::size_t length = text.size();
  if (length < 2 * kGroupMarkLength + 1 || text.compare(length - kGroupMarkLength, kGroupMarkLength, kGroupMark) != 0)
    return std::string::npos;
  // Tries one to four characters between the marks, from the end backwards. "lab--12--" has length
  // 9: k = 1 looks at 4 and finds "-1", k = 2 looks at 3 and finds "--", so 3 is returned. The
  // characters between are not checked here; group_number_of does that.
  for (std::size_t k = 1; k <= kMaxGroupDigits; ++k) {
    if (length < 2 * kGroupMarkLength + k) break;
    std::size_t open = length - 2 * kGroupMarkLength - k;
    if (text.compare(open, kGroupMarkLength, kGroupMark) == 0) return open;
  }
  return std::string::npos;
}

// The type goes in as text and is checked again afterwards, so a property that comes back with
// another type reads as nullptr and its union is not misread as a pointer.
const char *text_property(otkdb_buffer buf, const char *name) {
  int type = OTKDB_TYPE_TEXT;
  otkdb_value value = otkdb_get_property(buf, name, &type);
  return type == OTKDB_TYPE_TEXT ? value.value.text : nullptr;
}

// Returns a copy, because writePosition compares this text with the one found after the buffer has
// been changed.
std::string group_text(otkdb_buffer buf) {
  const char *text = text_property(buf, kGroupProperty);
  return text ? text : "";
}

// isdigit is undefined for negative values, hence the cast of a char that may be signed.
bool is_address_char(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

int absolute(int value) { return value < 0 ? -value : value; }

}  // namespace

// For "lab--12--" the trailer starts at 3, the number is read from "12--" and strtol stops at the
// closing mark, giving 12.
int group_number_of(const std::string &text) {
  std::size_t open = trailer_start(text);
  if (open == std::string::npos) return 0;
  const char *group = text.c_str() + open + kGroupMarkLength;
  // strtol would also accept a leading blank or sign; only a digit may start the number.
  if (!std::isdigit(static_cast<unsigned char>(*group))) return 0;
  return static_cast<int>(std::strtol(group, nullptr, 10));
}

std::string ip_address_run(const char *text) {
  const char *p = text;
  while (*p && !is_address_char(*p)) ++p;
  const char *end = p;
  while (*end && is_address_char(*end) && static_cast<std::size_t>(end - p) < kMaxAddressRun) ++end;
  return std::string(p, end);
}

OTKNode::OTKNode(KWDigraph *graph) : KWNode(graph) { labelRect_ = KWRect(x(), y(), 0, 0); }

// A source that is not an OTKNode gives just its base part; the fields of this class then stay as
// they are.
void OTKNode::vCopyConstructor(const KWObject *source) {
  KWNode::vCopyConstructor(source);
  if (const auto *node = dynamic_cast<const OTKNode *>(source)) memberwiseConstructorShared(*node);
}

void OTKNode::memberwiseConstructorShared(const OTKNode &other) {
  // The record is owned through a unique_ptr, so it has to be duplicated; the digraph pointer
  // below is not owned and is shared.
  record_ = other.record_ ? std::make_unique<OTKCluster>(*other.record_) : nullptr;
  pOTKDigraph_ = other.pOTKDigraph_;
  xOTK_ = other.xOTK_;
  yOTK_ = other.yOTK_;
  zOTK_ = other.zOTK_;
  x1OTK_ = other.x1OTK_;
  y1OTK_ = other.y1OTK_;
  xIconSize_ = other.xIconSize_;
  yIconSize_ = other.yIconSize_;
  labelRect_ = other.labelRect_;
  groupIdValid_ = other.groupIdValid_;
  pixel_ = other.pixel_;
  iconFile_ = other.iconFile_;
}

OTKMain *OTKNode::main() const { return pOTKDigraph_ ? pOTKDigraph_->pOTKMain() : nullptr; }

// The name is looked up through the digraph at each call, so pOTKDigraph_ has to be set before a
// position is read or written. Without a digraph or context the name is empty.
const char *OTKNode::currentViewName() const {
  OTKMain *context = main();
  return context ? context->pOTKConsole()->pCurrentOTKViewName()->pString() : "";
}

// Graph and record must not be null. The digraph is stored first because the view name is found
// through it, and the record before isBus, which reads the category from it.
int OTKNode::initOTKNode(OTKMain *main, OTKDigraph *graph, OTKCluster *record, otkdb_buffer buf) {
  pOTKDigraph_ = graph;
  // Resetting a unique_ptr to the pointer it already holds would delete the record and leave it
  // dangling.
  if (record_.get() != record) record_.reset(record);
  pNameText()->pString(record->pElementName()->pString());
  // Group and address are read just for the circular layout; with other styles the node keeps what
  // it had.
  if (graph->layoutStyle() == KW_STYLE_CIRCULAR) {
    initGroupId(buf);
    initIPAddress(buf);
  }
  return isBus() ? initOTKBusNode(main, buf) : initOTKRectangularNode(main, buf);
}

// Position first, then size and centre, then the label: each step uses the results of the one
// before.
int OTKNode::initOTKRectangularNode(OTKMain *main, otkdb_buffer buf) {
  int x = 0, y = 0, z = 0;
  // An element without a place in this view gets 0, 0, -1, the combination isPositioned reports as
  // not positioned. It still receives a size and a label.
  if (!otkdb_get_view(buf, currentViewName(), &x, &y, &z, nullptr, nullptr)) {
    x = 0;
    y = 0;
    z = -1;
  }
  xOTK_ = x;
  yOTK_ = y;
  zOTK_ = z;
  setLayCoordsFromOTKRectangular(buf);
  int category = record_->otkElementCategory();
  // Charts and indicators show their own text in place of the element name: Label "Load" with Data
  // "cpu" becomes "Load: cpu". This has to happen before initOTKDisplayLabel, which measures the
  // name text.
  if (category == kOtkStripChart || category == kOtkIndicator) {
    const char *label = text_property(buf, "Label");
    if (label && *label) {
      std::string text = label;
      const char *data = text_property(buf, "Data");
      if (data && *data) text += std::string(": ") + data;
      pNameText()->pString(text.c_str());
    }
  }
  KWRect anchor = *pRect();
  return initOTKDisplayLabel(main, &anchor, &labelRect_, kLabelBelow);
}

int OTKNode::initOTKBusNode(OTKMain *main, otkdb_buffer buf) {
  int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
  if (!otkdb_get_view(buf, currentViewName(), &x, &y, &z, &x1, &y1)) {
    xOTK_ = yOTK_ = zOTK_ = x1OTK_ = y1OTK_ = 0;
    setLayCoordsFromOTKBus();
    return kVmrFailed;
  }
  xOTK_ = x;
  yOTK_ = y;
  zOTK_ = z;
  // A second end that is 0, 0 or beyond the drawing range is replaced by a short horizontal bus: a
  // first end at 100, 50 gives a second one at 132, 50.
  if ((x1 == 0 && y1 == 0) || x1 > kConsoleMaxCoordinate || y1 > kConsoleMaxCoordinate) {
    x1 = x + kDefaultBusLength;
    y1 = y;
  }
  x1OTK_ = x1;
  y1OTK_ = y1;
  setLayCoordsFromOTKBus();
  KWRect anchor(0, 0, kBusLabelAnchorSide, kBusLabelAnchorSide);
  int where = kLabelBelow;
  whereisBusLabel(&where, &anchor);
  return initOTKDisplayLabel(main, &anchor, &labelRect_, where);
}

// groupIdValid_ tells an element without the property from one whose text carries no trailer; both
// have group number 0.
int OTKNode::initGroupId(otkdb_buffer buf) {
  const char *value = text_property(buf, kGroupProperty);
  groupIdValid_ = value ? 1 : 0;
  pCNode()->groupID(value ? group_number_of(value) : 0);
  return kVmrOk;
}

int OTKNode::initIPAddress(otkdb_buffer buf) {
  const char *source = nullptr;
  // A view is known by its name, so the address is taken from there; other elements carry it in a
  // property.
  if (record_ && record_->otkElementCategory() == kOtkView) {
    source = record_->pElementName()->pString();
  } else {
    for (const char *property : kAddressProperties)
      if ((source = text_property(buf, property))) break;
  }
  if (!source) return kVmrOk;
  std::string run = ip_address_run(source);
  // Text without a digit or dot leaves the node's address untouched, and that is not an error.
  if (run.empty()) return kVmrOk;
  KWIPAddress *address = pCNode()->pIPAddress();
  address->setIPAddressFromString(run.c_str());
  // 0.0.0.0 is what the database holds for an element without an address: it is no network.
  if (address->pIPOctet()->value() == 0) address->clear();
  return kVmrOk;
}

// Cuts the text at the opening mark, so "lab--12--" becomes "lab"; text without a trailer is
// unchanged.
int OTKNode::stripGroupId(std::string &text) {
  std::size_t open = trailer_start(text);
  if (open != std::string::npos) text.erase(open);
  return kVmrOk;
}

// Changes the buffer only; the caller has to follow with otkdb_update. Outside the circular
// layout, or when the element lacks the property, the buffer stays as it is and the result is
// still kVmrOk.
int OTKNode::writeOTKGroupID(OTKMain *, otkdb_buffer buf) {
  if (!pOTKDigraph_ || pOTKDigraph_->layoutStyle() != KW_STYLE_CIRCULAR) return kVmrOk;
  const char *value = text_property(buf, kGroupProperty);
  if (!value) return kVmrOk;
  std::string text = value;
  stripGroupId(text);
  int group = pCNode()->groupID();
  // The old trailer is already gone, so group 0 stores the bare text. With group 12, "lab--3--"
  // becomes "lab--12--".
  if (group != 0) {
    // The text is cut before the trailer is added, so that the number itself is never what gets
    // cut.
    if (text.size() > kGroupTextKept) text.resize(kGroupTextKept);
    text += kGroupMark + std::to_string(group) + kGroupMark;
  }
  // A record too full for the trailer keeps its old group: that write is refused.
  return otkdb_set_property(buf, kGroupProperty, text.c_str()) ? kVmrOk : kVmrFailed;
}

int OTKNode::getOTKRectangularSize(otkdb_buffer buf, int *w, int *h) {
  if (!record_) return kVmrFailed;
  int result = kVmrOk;
  switch (record_->otkElementCategory()) {
    case kOtkStripChart: result = getOTKStripChartSize(buf, w, h); break;
    case kOtkIndicator: result = getOTKIndicatorSize(buf, w, h); break;
    default: result = getOTKIconSize(w, h); break;
  }
  // Kept for later: the way back from the layout and the drawing both need the size in console
  // units.
  xIconSize_ = *w;
  yIconSize_ = *h;
  return result;
}

int OTKNode::getOTKIndicatorSize(otkdb_buffer, int *w, int *h) {
  *w = kIndicatorWidth;
  *h = kIndicatorHeight;
  return kVmrOk;
}

int OTKNode::getOTKStripChartSize(otkdb_buffer buf, int *w, int *h) {
  // Each side falls back separately, so a chart that has a Width but no integer Height gets its
  // own width and the default height.
  auto integer = [&](const char *name, int otherwise) {
    int type = OTKDB_TYPE_INTEGER;
    otkdb_value value = otkdb_get_property(buf, name, &type);
    return type == OTKDB_TYPE_INTEGER ? static_cast<int>(value.value.integer) : otherwise;
  };
  *w = integer("Width", kStripChartWidth);
  *h = integer("Height", kStripChartHeight);
  return kVmrOk;
}

// Looks for the element type's glyph file along the icon directory path and takes the size from
// the first directory that yields one. The default size is set beforehand, so the caller gets a
// usable size and kVmrOk even when nothing is found.
int OTKNode::getOTKIconSize(int *w, int *h) {
  const char *type = record_ ? record_->pElementTypeName()->pString() : nullptr;
  const char *glyph = type ? otkdb_get_element_glyph(type) : nullptr;
  OTKMain *context = main();
  *w = *h = kDefaultIconSide;
  bool loaded = false;
  if (glyph && context && *context->pOTKIconDirectory()->pString()) {
    const char *p = context->pOTKIconDirectory()->pString();
    while (*p && *p != kIconPathSeparator && !loaded) {
      const char *end = std::strchr(p, kIconPathSeparator);
      std::string part = end ? std::string(p, end) : std::string(p);
      // Leading blanks are dropped and the entry ends at the next blank: " /icons/a b:/icons/c" is
      // searched as "/icons/a", then "/icons/c".
      std::size_t start = part.find_first_not_of(" \t");
      std::string directory = start == std::string::npos ? "" : part.substr(start);
      directory = directory.substr(0, directory.find_first_of(" \t"));
      std::string path = directory + "/" + glyph;
      int width = 0, height = 0;
      if (context->iconSize(path, &width, &height)) {
        *w = width;
        *h = height;
        // The PostScript writer opens this same file later; an empty name makes it print a box
        // instead.
        iconFile_.pString(path.c_str());
        loaded = true;
      }
      if (!end) break;
      p = end + 1;
    }
  }
  // A known type that simply has no glyph is normal and stays quiet. The message is for a missing
  // type name or a glyph whose size could not be found.
  if (!loaded && (!type || glyph)) {
    std::fputs(vmr_message(kMsgNoIconSize), stderr);
    std::fprintf(stderr, vmr_message(kMsgNoIconSizeDetail), type ? type : "(null)", glyph ? glyph : "(null)");
  }
  return kVmrOk;
}

int OTKNode::getOTKBusSize(int *w, int *h) {
  *w = absolute(x1OTK_ - xOTK_);
  *h = absolute(y1OTK_ - yOTK_);
  // A straight bus has no extent in one direction; the minimum keeps the node from having a zero
  // side. 100, 50 to 132, 50 gives 32 by 2.
  if (*w < kMinBusExtent) *w = kMinBusExtent;
  if (*h < kMinBusExtent) *h = kMinBusExtent;
  xIconSize_ = *w;
  yIconSize_ = *h;
  return kVmrOk;
}

int OTKNode::setLayCoordsFromOTKRectangular(otkdb_buffer buf) {
  int w = 0, h = 0;
  int result = getOTKRectangularSize(buf, &w, &h);
  // Sizing fails when there is no record; the node then gets a fixed square, while xIconSize_ and
  // yIconSize_ keep their values.
  if (result != kVmrOk) w = h = kUnsizedNodeSide;
  resize(w, h);
  // An indicator's console position is its centre, that of other elements the upper left corner. A
  // 32 by 32 icon at 100, 50 is centred on 116, -66.
  if (record_ && record_->otkElementCategory() == kOtkIndicator) moveTo(xOTK_, -yOTK_);
  else moveTo(xOTK_ + xIconSize_ / 2, -(yOTK_ + yIconSize_ / 2));
  return result;
}

int OTKNode::setLayCoordsFromOTKBus() {
  int w = 0, h = 0;
  getOTKBusSize(&w, &h);
  resizeWithoutOcclude(w, h);
  // The centre is the middle of the two ends: 100, 50 and 132, 50 give 116, -50.
  moveTo(xOTK_ + (x1OTK_ - xOTK_) / 2, -(yOTK_ + (y1OTK_ - yOTK_) / 2));
  return kVmrOk;
}

short OTKNode::setOTKCoordsFromLay(const KWRect *frame) {
  if (!frame || !record_) return kVmrBadArgument;
  return isBus() ? setOTKBusCoordsFromLay(frame) : setOTKRectangularCoordsFromLay(frame);
}

// Reverses setLayCoordsFromOTKRectangular, measured from the frame's upper left corner. With the
// frame at 10, 0 and a 32 by 32 icon centred on 126, -66, the distances are 116 and 66 and the
// console position is 100, 50. zOTK_ is not changed.
short OTKNode::setOTKRectangularCoordsFromLay(const KWRect *frame) {
  long left = frame->left(), top = frame->top();
  long cx = x() - left;
  long cy = y() - top;
  cy = cy < 0 ? -cy : cy;
  if (record_->otkElementCategory() == kOtkIndicator) {
    xOTK_ = static_cast<int>(cx);
    yOTK_ = static_cast<int>(cy);
  } else {
    xOTK_ = static_cast<int>(cx - xIconSize_ / 2);
    yOTK_ = static_cast<int>(cy - yIconSize_ / 2);
  }
  return kVmrOk;
}

short OTKNode::setOTKBusCoordsFromLay(const KWRect *frame) {
  long bx = x() - frame->left();
  long by = y() - frame->top();
  by = by < 0 ? -by : by;
  long w = width(), h = height();
  // The layout leaves only a centre and a size, so the direction of the bus is decided here:
  // vertical for a hierarchical layout with level orientation 1, horizontal otherwise.
  bool vertical = pOTKDigraph_ && pOTKDigraph_->layoutStyle() == KW_STYLE_HIERARCHICAL &&
                  pOTKDigraph_->pHGraph()->pHTailor()->hlevelOrientation() == 1;
  if (vertical) {
    xOTK_ = x1OTK_ = static_cast<int>(bx);
    yOTK_ = static_cast<int>(by - h / 2);
    y1OTK_ = static_cast<int>(by - h / 2 + h);
  } else {
    xOTK_ = static_cast<int>(bx - w / 2);
    // Adding the full width to the first end keeps an odd length whole: with centre 116 and width
    // 33 the ends are 100 and 133, where adding half twice would lose one.
    x1OTK_ = static_cast<int>(bx - w / 2 + w);
    yOTK_ = y1OTK_ = static_cast<int>(by);
  }
  return kVmrOk;
}

int OTKNode::whereisBusLabel(int *where, KWRect *anchor) {
  long ax = xOTK_, ay = -yOTK_, bx = x1OTK_, by = -y1OTK_;
  // The left end carries the label. On a vertical bus it is the end lower on the screen: for 100,
  // 50 and 100, 90 the graph y values are -50 and -90, so the second end is taken.
  bool take_a = ax < bx || (ax == bx && ay <= by);
  anchor->x(take_a ? ax : bx);
  anchor->y(take_a ? ay : by);
  anchor->width(kMinBusExtent);
  anchor->height(kMinBusExtent);
  *where = kLabelBelow;
  return kVmrOk;
}

// Rectangles are given by their centre. An anchor at y -66 with height 32 has its lower edge at
// -82, and a label 12 high is centred on -88, directly below it.
int OTKNode::initOTKDisplayLabel(OTKMain *main, const KWRect *anchor, KWRect *label, int where) {
  if (where != kLabelBelow) return kVmrBadArgument;
  long lx = anchor->x();
  long ly = anchor->y() - (anchor->height() >> 1);
  int w = 0, h = 0;
  const char *name = pNameText()->pString();
  // Without a context, a name or a measurable text the label is an empty rectangle at the anchor,
  // and the call still succeeds.
  if (!main || !*name || !main->iconLabelExtent(name, &w, &h)) {
    *label = KWRect(lx, ly, 0, 0);
    return kVmrOk;
  }
  *label = KWRect(lx, ly - h / 2, w, h);
  return kVmrOk;
}

int OTKNode::isPositioned() const {
  // z takes part in the test because 0, 0 alone is a valid position.
  if (xOTK_ == 0 && yOTK_ == 0 && zOTK_ == -1) return 0;
  return xOTK_ <= kConsoleMaxCoordinate && yOTK_ <= kConsoleMaxCoordinate ? 1 : 0;
}

ElementWrite OTKNode::writeDBNode() {
  // Without a record there is nothing to store, which counts as success.
  if (!record_) return ElementWrite::Stored;
  return isBus() ? writeDBBusNode() : writeDBRectangularNode();
}

// A rectangular element has no second end; zeros are stored for it, and storedAt compares against
// the same zeros.
ElementWrite OTKNode::writeDBRectangularNode() { return writePosition(0, 0); }

ElementWrite OTKNode::writeDBBusNode() { return writePosition(x1OTK_, y1OTK_); }

// Another process may have deleted the element or taken it out of the view
// since the view was read: writing it would put it back.
ElementWrite OTKNode::readForWrite(otkdb_buffer buf) const {
  // An element that is gone is skipped, while a read that failed for another reason is reported as
  // refused.
  if (!otkdb_read(record_->pElementName()->pString(), buf))
    return otk_error == OTKDB_ERR_NOT_FOUND ? ElementWrite::Skipped : ElementWrite::Refused;
  int x = 0, y = 0, z = 0;
  return otkdb_get_view(buf, currentViewName(), &x, &y, &z, nullptr, nullptr) ? ElementWrite::Stored
                                                                               : ElementWrite::Skipped;
}

// The second end comes as a parameter because for rectangular elements it is 0, 0 and not the
// node's own fields.
bool OTKNode::storedAt(otkdb_buffer buf, int x1, int y1) const {
  int x = 0, y = 0, z = 0, stored_x1 = 0, stored_y1 = 0;
  return otkdb_get_view(buf, currentViewName(), &x, &y, &z, &stored_x1, &stored_y1) && x == xOTK_ && y == yOTK_ &&
         z == zOTK_ && stored_x1 == x1 && stored_y1 == y1;
}

// An update costs far more than the read, which the library answers from
// what the view's read left it: only an element that moved or changed group
// is written.
ElementWrite OTKNode::writePosition(int x1, int y1) {
  otkdb_buffer buf;
  ElementWrite found = readForWrite(buf);
  if (found != ElementWrite::Stored) return found;
  // Old place and old group text must be taken before the buffer is changed; after
  // otkdb_add_to_view, storedAt would compare the new position with itself.
  bool in_place = storedAt(buf, x1, y1);
  std::string group = group_text(buf);
  if (!otkdb_add_to_view(buf, currentViewName(), xOTK_, yOTK_, zOTK_, x1, y1) ||
      writeOTKGroupID(main(), buf) != kVmrOk)
    return ElementWrite::Refused;
  if (in_place && group_text(buf) == group) return ElementWrite::Stored;
  return otkdb_update(buf) ? ElementWrite::Stored : ElementWrite::Refused;
}

// Leaves the position found in the database alone. Unlike writePosition it updates without
// comparing the old group with the new one.
ElementWrite OTKNode::writeDBGroupId(OTKMain *main) {
  otkdb_buffer buf;
  ElementWrite found = readForWrite(buf);
  if (found != ElementWrite::Stored) return found;
  if (writeOTKGroupID(main, buf) != kVmrOk) return ElementWrite::Refused;
  return otkdb_update(buf) ? ElementWrite::Stored : ElementWrite::Refused;
}

int OTKNode::draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC outlineGC,
                  GC fillGC) {
  if (!record_) return kVmrBadArgument;
  if (isBus()) return drawOTKBus(transform, display, drawable, displayClass, outlineGC);
  return drawOTKRectangular(transform, display, drawable, displayClass, outlineGC, fillGC);
}

int OTKNode::drawOTKBus(KWTransform *transform, Display *display, unsigned long drawable, int displayClass,
                        GC outlineGC) {
  if (!isPositioned()) return 1;
  long ax = xOTK_, ay = -yOTK_;
  long bx = x1OTK_, by = -y1OTK_;
  // The second end can be 0, 0 here when it was not set through initOTKBusNode; the same default
  // length applies.
  if (x1OTK_ == 0 && y1OTK_ == 0) {
    bx = xOTK_ + kDefaultBusLength;
    by = -yOTK_;
  }
  int x0 = static_cast<int>(transform->xToDevice(ax)), y0 = static_cast<int>(-transform->yToDevice(ay));
  int x1 = static_cast<int>(transform->xToDevice(bx)), y1 = static_cast<int>(-transform->yToDevice(by));
  unsigned long black = BlackPixel(display, DefaultScreen(display));
  int r = record_->glyphR(), g = record_->glyphG(), b = record_->glyphB();
  // A white bus would vanish on a light background, so it is drawn black; a black glyph colour is
  // drawn grey.
  bool white = r == 255 && g == 255 && b == 255;
  XSetForeground(display, outlineGC, black);
  if (displayClass != kMonochromeDisplay && !white) {
    bool black_glyph = r == 0 && g == 0 && b == 0;
    int red = black_glyph ? kBusGrey : r << kColorShift;
    int green = black_glyph ? kBusGrey : g << kColorShift;
    int blue = black_glyph ? kBusGrey : b << kColorShift;
    // When no colour cell can be had, the black set above stays in force and the bus is still
    // drawn.
    if (shared_color(display, pixel_, red, green, blue)) XSetForeground(display, outlineGC, pixel_);
    else std::fputs(vmr_message(kMsgNoColorCell), stderr);
  }
  XDrawLine(display, drawable, outlineGC, x0, y0, x1, y1);
  // The end markers are black whatever the line's colour, and the caller's GC is left black.
  XSetForeground(display, outlineGC, black);
  XDrawRectangle(display, drawable, outlineGC, x0 - 1, y0 - 1, 2, 2);
  XDrawRectangle(display, drawable, outlineGC, x1 - 1, y1 - 1, 2, 2);
  return 0;
}

int OTKNode::drawOTKRectangular(KWTransform *transform, Display *display, unsigned long drawable, int displayClass,
                                GC outlineGC, GC fillGC) {
  if (!isPositioned()) return 1;
  bool indicator = record_->otkElementCategory() == kOtkIndicator;
  // The indicator's position is its centre, so half the size is taken off to reach the corner the
  // drawing starts from.
  long left = indicator ? xOTK_ - xIconSize_ / 2 : xOTK_;
  long top = indicator ? yOTK_ - yIconSize_ / 2 : yOTK_;
  int x0 = static_cast<int>(transform->xToDevice(left));
  // Both edges are transformed and then subtracted, so the box matches the transformed positions
  // of its sides.
  int x1 = static_cast<int>(transform->xToDevice(left + xIconSize_));
  int ytop = static_cast<int>(-transform->yToDevice(-top));
  int ybottom = static_cast<int>(-transform->yToDevice(-top - yIconSize_));
  int w = x1 - x0, h = ybottom - ytop;
  int r = record_->glyphR(), g = record_->glyphG(), b = record_->glyphB();
  bool grey = displayClass == kMonochromeDisplay || indicator || record_->otkElementCategory() == kOtkStripChart ||
              (r == 0 && g == 0 && b == 0);
  unsigned long black = BlackPixel(display, DefaultScreen(display));
  if (!shared_color(display, pixel_, grey ? kBoxGrey : r << kColorShift, grey ? kBoxGrey : g << kColorShift,
                    grey ? kBoxGrey : b << kColorShift)) {
    std::fputs(vmr_message(kMsgNoColorCell), stderr);
    pixel_ = black;
  }
  XSetForeground(display, fillGC, pixel_);
  const char *type = record_->pElementTypeName()->pString();
  if (std::strcmp(type, "view.subnet") == 0) {
    // The ellipse spans the full width and is inset at top and bottom by a tenth of the width: for
    // a 100 by 100 box it is 100 by 80.
    int e = w / 10;
    XFillArc(display, drawable, fillGC, x0, ytop + e, w, h - 2 * e, 0, kFullCircle);
    XDrawArc(display, drawable, outlineGC, x0, ytop + e, w, h - 2 * e, 0, kFullCircle);
  } else if (std::strcmp(type, "view.network") == 0) {
    // Inset on all four sides by a twentieth of the width: a 100 by 100 box holds a circle of 90.
    int e = w / 20;
    XFillArc(display, drawable, fillGC, x0 + e, ytop + e, w - 2 * e, h - 2 * e, 0, kFullCircle);
    XDrawArc(display, drawable, outlineGC, x0 + e, ytop + e, w - 2 * e, h - 2 * e, 0, kFullCircle);
  } else {
    XFillRectangle(display, drawable, fillGC, x0, ytop, w, h);
    if (outlineGC) XDrawRectangle(display, drawable, outlineGC, x0, ytop, w, h);
  }
  // The fill GC belongs to the caller, so the element's colour must not stay in it.
  XSetForeground(display, fillGC, black);
  return 0;
}

// Gives nullptr for a null object as well as for one of another class, so callers test the result.
OTKNode *OTKNodeCastDown(KWObject *object) { return dynamic_cast<OTKNode *>(object); }
