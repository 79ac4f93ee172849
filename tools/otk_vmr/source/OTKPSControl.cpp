/*
 * Writes a view graph as PostScript by overriding the printing steps of KWPSControl. First come
 * the procedures, one per icon type plus one for buses, then the calls that use them for each node
 * and edge. A node's icon file name links the two stages: when a type's icon cannot be opened the
 * name is cleared, and the node is later printed as a box. Positions pass through the transform
 * before they are written. Colours come from the elements' records, with black doubling as no
 * colour. Write results are combined with OR, so a failed piece does not stop the following ones.
 */
#include "OTKPSControl.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <cstdint>
#include <string>
#include <utility>

#include "OTKDigraph.h"
#include "OTKEdge.h"
#include "OTKNode.h"
#include "OTKPSProcedures.h"
#include "trellik/icon_file.h"
#include "vmr_messages.h"
#include "vmr_results.h"

namespace {
// Used by the constructor and again by setFilePrintFields when no name is given.
constexpr const char *kViewFileName = "$VIEW.ps";
constexpr const char *kPostScriptSuffix = ".ps";
// Shows a PostScript file; the print run hands it the file's path.
constexpr const char *kDefaultPreviewCommand = "gv";
constexpr const char *kDefaultPageLabel = "Kexworth";
constexpr const char *kDefaultFont = "Helvetica";
constexpr double kDefaultFontSize = 10.0;

// Boxes of strip charts and indicators, and of elements printed without colour.
constexpr double kBoxGrey = 0.95;
// Glyph colours run from 0 to 255, PostScript colours from 0 to 1.
constexpr double kGlyphScale = 255.0;
constexpr double kBusLineWidth = 2.0;
// A bus end is a rectangle of this side around the end point.
constexpr long kBusEndSide = 2;
constexpr int kIconMaskFlag = 1;
constexpr int kLabelBackground = 1;
// Margin around the label text: 4 units for a font size of 10.
constexpr double kLabelWhiteSpacePerFontSize = 2.0 / 5.0;
// The drawing rectangle grows by this many node font sizes across and down,
// so that labels wider or lower than their nodes are drawn on every page.
constexpr double kLabelReachAcross = 32.0 / 2.0;
constexpr double kLabelReachDown = 2.0;
// Appended directly to the icon's path, with no separator.
constexpr const char *kMaskSuffix = "mask";

// The exact comparisons with 0.0 and 1.0 work because glyph values 0 and 255 divided by 255.0 give
// exactly those numbers.
struct RGB {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  bool isBlack() const { return red == 0.0 && green == 0.0 && blue == 0.0; }
  bool isWhite() const { return red == 1.0 && green == 1.0 && blue == 1.0; }
  // Lets black stand for no colour given: callers replace it with white or grey to suit what they
  // print.
  RGB orIfBlack(RGB other) const { return isBlack() ? other : *this; }
};
constexpr RGB kWhite{1.0, 1.0, 1.0};
constexpr RGB kBlack{0.0, 0.0, 0.0};
constexpr RGB kGrey{kBoxGrey, kBoxGrey, kBoxGrey};

// An element without a record is black, which callers then treat as having no colour. A component
// of 51 becomes 0.2.
RGB glyphColour(const OTKCluster *record) {
  if (!record) return kBlack;
  return {record->glyphR() / kGlyphScale, record->glyphG() / kGlyphScale, record->glyphB() / kGlyphScale};
}

void setColour(KWPSColor *target, RGB colour) {
  target->red(colour.red);
  target->green(colour.green);
  target->blue(colour.blue);
}

// A node without a record matches none of the categories tested in this code and is therefore
// printed as a plain box.
int categoryOf(const OTKNode *node) {
  return node->pOTKCluster() ? node->pOTKCluster()->otkElementCategory() : kOtkInvalid;
}

const char *typeNameOf(const OTKNode *node) {
  return node->pOTKCluster() ? node->pOTKCluster()->pElementTypeName()->pString() : "";
}

// Formats twice: once to learn the length, once into a string of that size. The attribute lets the
// compiler check the arguments against the format where it can see it.
__attribute__((format(printf, 1, 2))) std::string formatted(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  // The first vsnprintf uses up its argument list, so it gets a copy and the original is left for
  // the second.
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative length reports a formatting error; the result is then an empty string.
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  // The extra byte is for the terminating zero, which lands on the string's own terminator.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace

// These defaults let a writer print without further settings: colour on, nodes labelled, Helvetica
// at size 10 for page and node labels. The edge colour set here is replaced for each edge by
// printEdgePS.
OTKPSControl::OTKPSControl() : fileName_(kViewFileName), previewCommand_(kDefaultPreviewCommand) {
  fillPages(1);
  useScaleFactor(0);
  pPageLabelText1()->pString(kDefaultPageLabel);
  pPageLabelFontText()->pString(kDefaultFont);
  pageLabelFontSize(kDefaultFontSize);
  color(1);
  pEdgeColor()->red(0.0);
  pEdgeColor()->green(0.0);
  pEdgeColor()->blue(0.0);
  labeledNodes(1);
  pNodeFontText()->pString(kDefaultFont);
  nodeFontSizeWorld(kDefaultFontSize);
  shadows(0);
  drawNodesBeforeEdges(0);
}

OTKPSControl::~OTKPSControl() { printedIconDList_.deleteAllFromDList(); }

// A source of another class leaves this writer unchanged.
void OTKPSControl::vCopyConstructor(const KWObject *source) {
  if (const auto *writer = dynamic_cast<const OTKPSControl *>(source)) *this = *writer;
}

// The list of printed icon types is left out: it is working state of one pass over a graph, and
// its entries belong to the writer that made them.
void OTKPSControl::memberwiseConstructorShared(const OTKPSControl &other) {
  printDest_ = other.printDest_;
  printerCopies_ = other.printerCopies_;
  colorVMR_ = other.colorVMR_;
  showIcons_ = other.showIcons_;
  EPSScaleTo_ = other.EPSScaleTo_;
  paperWidthInch_ = other.paperWidthInch_;
  paperHeightInch_ = other.paperHeightInch_;
  paperBorderInch_ = other.paperBorderInch_;
  imageWidthInch_ = other.imageWidthInch_;
  imageHeightInch_ = other.imageHeightInch_;
  imageBorderInch_ = other.imageBorderInch_;
  printerName_ = other.printerName_;
  fileDirectory_ = other.fileDirectory_;
  fileName_ = other.fileName_;
  previewCommand_ = other.previewCommand_;
}

// Empty text counts as written; a short write is reported as kVmrFailed.
int OTKPSControl::fastFileOutputRaw(FILE *stream, const char *text) {
  if (!stream || !text) return kVmrBadArgument;
  std::size_t length = std::strlen(text);
  if (length == 0) return kVmrOk;
  return std::fwrite(text, 1, length, stream) == length ? kVmrOk : kVmrFailed;
}

int OTKPSControl::write(const std::string &text) { return fastFileOutput(pStream(), text.c_str()); }

// Goes on after a failure; the combined result still shows that a fragment was not written.
int OTKPSControl::writeFragments(const char *const *fragments, std::size_t count) {
  int result = kVmrOk;
  for (std::size_t i = 0; i < count; ++i) result |= fastFileOutput(pStream(), fragments[i]);
  return result;
}

KWRect OTKPSControl::scaledRect(long x, long y, long width, long height) {
  return pTransform()->rectToDevice(KWRect(x, y, width, height));
}

// At a small scale an icon could round down to 0, and PostScript cannot work with a zero scale, so
// one unit is the least.
long OTKPSControl::scaledIconSide(long pixels) { return std::max(pTransform()->lengthToDevice(pixels), 1L); }

int OTKPSControl::printCommentsPS(KWDigraph *graph) {
  KWPSControl::printCommentsPS(graph);
  return kVmrOk;
}

int OTKPSControl::printPrologPS(KWDigraph *graph) {
  int result = KWPSControl::printPrologPS(graph);
  // The small font is needed only along with page labels. It has half their size, 5 for the
  // default 10, the same half printPageLabelPS uses for its offset.
  if (!showPageLabels()) return result;
  result |= fastFileOutput(pStream(), otk_ps::kSmallPageLabelFontName);
  return result | write(formatted(otk_ps::kSmallPageLabelFont, psName(pPageLabelFontText()->pString()).c_str(),
                                      pageLabelFontSize() / 2.0));
}

int OTKPSControl::printNodePSProc(KWDigraph *graph) {
  KWPSControl::printNodePSProc(graph);
  printOTKNodePSProcs(OTKDigraphCastDown(graph));
  return kVmrOk;
}

// Takes the place of the base class's label procedure, which is not called; writeLabelLine
// supplies the arguments.
int OTKPSControl::printNodePSLabelProc(KWDigraph *) {
  return writeFragments(otk_ps::kLabelProc, std::size(otk_ps::kLabelProc));
}

int OTKPSControl::printEdgePSProc(KWDigraph *graph) {
  KWPSControl::printEdgePSProc(graph);
  return kVmrOk;
}

// Runs before the nodes are printed, since a PostScript procedure has to be defined before it is
// called. Icon procedures are written once per element type, the bus procedure once if the graph
// has a bus.
int OTKPSControl::printOTKNodePSProcs(OTKDigraph *graph) {
  if (!graph) return kVmrOk;
  bool busWritten = false;
  for (std::size_t i = 0; i < graph->numberOfNodes(); ++i) {
    OTKNode *node = OTKNodeCastDown(graph->nodeAt(i));
    if (!node) continue;
    int category = categoryOf(node);
    if ((category == kOtkComponent || category == kOtkView) && showIcons())
      printIconPSProc(node, typeNameOf(node), node->pElementTypeIconFile()->pString());
    if (category == kOtkBus && !busWritten) {
      printBusNodePSProc(graph);
      busWritten = true;
    }
  }
  // Emptied so that the next printing writes its procedures again: another output file does not
  // have the ones defined here.
  printedIconDList_.deleteAllFromDList();
  return kVmrOk;
}

// No procedure exists for this type, so each node of the type must lose its icon name. Otherwise
// printNodePS would call an undefined procedure and the PostScript interpreter would stop with an
// error.
void OTKPSControl::dropIconsOfType(OTKNode *node, const char *elementTypeName) {
  std::string type = elementTypeName;
  OTKDigraph *graph = node->pOTKDigraph();
  // Without a graph the other nodes of the type cannot be reached; just this one is changed.
  if (!graph) {
    node->pElementTypeIconFile()->pString("");
    return;
  }
  for (std::size_t i = 0; i < graph->numberOfNodes(); ++i) {
    OTKNode *each = OTKNodeCastDown(graph->nodeAt(i));
    if (each && type == typeNameOf(each)) each->pElementTypeIconFile()->pString("");
  }
}

// Writes the procedure that draws one element type's icon. The work is done for the first node of
// a type; later nodes of that type find it in the list and return at once.
int OTKPSControl::printIconPSProc(OTKNode *node, const char *elementTypeName, const char *iconFileName) {
  if (!node || !elementTypeName) return kVmrBadArgument;
  if (OTKDigraph::searchDListForText(&printedIconDList_, elementTypeName)) return kVmrOk;
  // Noted before the file is opened, so an icon that cannot be read is reported once and not for
  // every node of the type.
  printedIconDList_.append(new KWText(elementTypeName));
  if (!iconFileName || !*iconFileName) return kVmrOk;
  std::string iconPath = iconFileName;
  trellik::IconHeader icon = trellik::icon_open_header(iconPath);
  if (icon.status != trellik::IconStatus::ok) {
    std::fprintf(stderr, vmr_message(kMsgPsIconNotOpened), iconPath.c_str());
    dropIconsOfType(node, elementTypeName);
    return kVmrOk;
  }
  trellik::IconHeader mask = trellik::icon_open_header(iconPath + kMaskSuffix);
  // Mask and icon are read side by side, which makes sense only at equal sizes. On a mismatch the
  // mask file is released, and the icon goes on as one without a mask.
  if (mask.status == trellik::IconStatus::ok && (mask.width != icon.width || mask.height != icon.height)) {
    std::fprintf(stderr, vmr_message(kMsgPsMaskSizeDiffers), elementTypeName);
    std::fputs(vmr_message(kMsgPsMaskIgnored), stderr);
    mask.file.reset();
  }
  // A borrowed pointer: mask keeps the file open until the function returns.
  FILE *maskFile = mask.file.get();

  int result = write(formatted(otk_ps::kIconProcName, psName(elementTypeName).c_str()));
  result |= writeFragments(otk_ps::kIconProcHead, std::size(otk_ps::kIconProcHead));
  // The icon is drawn at the drawing's scale, one pixel to one world unit, like the node it stands for.
  long width = scaledIconSide(icon.width), height = scaledIconSide(icon.height);
  if (!maskFile)
    result |= write(formatted(otk_ps::kIconFill, static_cast<int>(height), static_cast<int>(width),
                              static_cast<int>(height), static_cast<int>(width)));
  result |= fastFileOutput(pStream(), otk_ps::kIconTranslate);
  result |= write(formatted(otk_ps::kIconScale, width, height));
  if (maskFile) {
    result |= writeFragments(otk_ps::kIconMaskBegin, std::size(otk_ps::kIconMaskBegin));
    // The mask is read twice, first as an image of its own and then together with the icon. The
    // place just after its header is remembered for going back.
    long maskData = std::ftell(maskFile);
    result |= printImagePS(maskFile, nullptr, mask.width, mask.height, otk_ps::kMaskImageIndent);
    // If the file cannot be set back, the icon's pixels are written without the mask.
    if (maskData < 0 || std::fseek(maskFile, maskData, SEEK_SET) != 0) maskFile = nullptr;
    result |= fastFileOutput(pStream(), otk_ps::kIconMaskEnd);
  }
  result |= fastFileOutput(pStream(), otk_ps::kIconPixels);
  result |= printImagePS(icon.file.get(), maskFile, icon.width, icon.height, otk_ps::kIconImageIndent);
  return result | writeFragments(otk_ps::kIconProcTail, std::size(otk_ps::kIconProcTail));
}

// Collects the 16-bit items of both bitmaps in memory, then writes them as one image block.
// Reading starts at the files' current positions, so the headers must already have been passed.
int OTKPSControl::printImagePS(FILE *bits, FILE *maskBits, long width, long height, const char *indent) {
  if (!bits || !indent) return kVmrBadArgument;
  KWBitmap image{width, height, {}};
  KWBitmap mask{width, height, {}};
  std::uint16_t item = 0;
  bool maskLeft = maskBits != nullptr;
  while (trellik::icon_read_item(bits, item)) {
    image.items.push_back(item);
    // Reuses item, so the icon's value has to be stored before this. Once the mask runs out it is
    // not read again, and the icon is still read to its end.
    maskLeft = maskLeft && trellik::icon_read_item(maskBits, item);
    if (maskLeft) mask.items.push_back(item);
  }
  return printImageBlockPS(image, maskBits ? &mask : nullptr, indent);
}

int OTKPSControl::printBusNodePSProc(OTKDigraph *) {
  return writeFragments(otk_ps::kBusProc, std::size(otk_ps::kBusProc));
}

// Chooses the form of a node: icon, bus, bare label or box. An iconic element without a usable
// icon file falls through to the box.
int OTKPSControl::printNodePS(KWNode *kwNode, int) {
  OTKNode *node = OTKNodeCastDown(kwNode);
  if (!node) return kVmrBadArgument;
  // An element without a position is left out, and that is not an error.
  if (!node->isPositioned()) return kVmrOk;
  int category = categoryOf(node);
  bool iconic = category == kOtkComponent || category == kOtkView;
  if (iconic && showIcons() == 1 && *node->pElementTypeIconFile()->pString()) {
    printIconPS(node);
    return kVmrOk;
  }
  if (category == kOtkBus) {
    printBusNodePS(node);
    return kVmrOk;
  }
  // A labelled indicator is printed as its text alone; without labels it gets a box like other
  // elements.
  if (category == kOtkIndicator && labeledNodes()) return printNodePSLabel(node);
  showNodeBorders(1);
  printOTKNodePSRect(node);
  return labeledNodes() ? printNodePSLabel(node) : kVmrOk;
}

int OTKPSControl::printOTKNodePSRect(OTKNode *node) {
  if (!node) return kVmrBadArgument;
  int category = categoryOf(node);
  RGB colour = kGrey;
  // Charts and indicators stay grey even in colour. Elsewhere a black glyph colour also turns
  // grey, so the box does not become solid black.
  if (category != kOtkStripChart && category != kOtkIndicator && colorVMR())
    colour = glyphColour(node->pOTKCluster()).orIfBlack(kGrey);
  setColour(pNodeColor(), colour);
  KWPSControl::printNodePSRect(node, 0);
  return kVmrOk;
}

int OTKPSControl::printIconPS(OTKNode *node) {
  if (!node) return kVmrBadArgument;
  KWRect box = scaledRect(node->x(), node->y(), node->width(), node->height());
  // The node's box is given by its centre and the icon procedure gets the lower left corner: a 32
  // by 32 box centred on 200, 100 starts at 184, 84.
  long xleft = box.x() - (box.width() >> 1);
  long ybottom = box.y() - (box.height() >> 1);
  RGB colour;
  getPSRGBFromOTKNode(node, &colour.red, &colour.green, &colour.blue);
  // Printing without colour also yields black here, so such icons are passed white.
  colour = colour.orIfBlack(kWhite);
  int result = write(formatted(otk_ps::kIconCall, xleft, ybottom, colour.red, colour.green, colour.blue, kIconMaskFlag,
                                   psName(typeNameOf(node)).c_str()));
  if (labeledNodes()) printNodePSLabel(node);
  return result;
}

int OTKPSControl::writeLabelLine(const char *name, long x, long y) {
  double size = nodeFontSizeDevice();
  std::string line = formatted(otk_ps::kLabelCall, psStringBody(name).c_str(), 0.0, 0.0, 0.0, x, y, size,
                               size * kLabelWhiteSpacePerFontSize, kLabelBackground);
  return fastFileOutputRaw(pStream(), line.c_str());
}

// PostScript y grows upwards, so the label goes one font size under the lower edge: for a box at y
// 100 with height 32 and size 10 it is at 74.
int OTKPSControl::printNodePSLabel(KWNode *node) {
  if (!node) return kVmrBadArgument;
  KWRect box = scaledRect(node->x(), node->y(), node->width(), node->height());
  auto y = static_cast<long>(box.y() - (box.height() >> 1) - nodeFontSizeDevice());
  return writeLabelLine(node->pNameText()->pString(), box.x(), y);
}

int OTKPSControl::printBusNodePS(OTKNode *node) {
  if (!node) return kVmrBadArgument;
  // Bus ends are kept in console coordinates; negating y brings them into the graph's, which the
  // transform expects.
  KWRect first = scaledRect(node->xOTK(), -node->yOTK(), kBusEndSide, kBusEndSide);
  KWRect second = scaledRect(node->x1OTK(), -node->y1OTK(), kBusEndSide, kBusEndSide);
  RGB line;
  getPSRGBFromOTKNode(node, &line.red, &line.green, &line.blue);
  // Black ends are filled white while the line itself stays black. The line width follows the
  // scale of the drawing.
  RGB fill = line.orIfBlack(kWhite);
  int result = write(formatted(otk_ps::kBusCall, first.x(), first.y(), second.x(), second.y(), first.width(), kBlack.red,
                               kBlack.green, kBlack.blue, fill.red, fill.green, fill.blue, line.red, line.green,
                               line.blue, kBusLineWidth * pTransform()->scale()));
  if (labeledNodes()) printBusNodePSLabel(node);
  return result;
}

int OTKPSControl::printBusNodePSLabel(OTKNode *node) {
  if (!node) return kVmrBadArgument;
  KWRect first = scaledRect(node->xOTK(), -node->yOTK(), kBusEndSide, kBusEndSide);
  KWRect second = scaledRect(node->x1OTK(), -node->y1OTK(), kBusEndSide, kBusEndSide);
  // When both ends fall on the same device point there is no direction to place the label by; a
  // message names the bus and the label is left out.
  if (first.x() == second.x() && first.y() == second.y()) {
    std::fprintf(stderr, vmr_message(kMsgPsNoBusLabel), node->pNameText()->pString());
    return kVmrOk;
  }
  // The label sits at the left end, or at the lower end of a vertical bus.
  bool firstIsAnchor = first.x() != second.x() ? first.x() < second.x() : first.y() < second.y();
  const KWRect &anchor = firstIsAnchor ? first : second;
  const KWRect &other = firstIsAnchor ? second : first;
  // The label goes to the side the bus does not run towards: below when the other end is level or
  // higher, above when the bus drops away.
  bool below = other.y() >= anchor.y();
  double h = static_cast<double>(anchor.height());
  double s = nodeFontSizeDevice();
  double half = static_cast<double>(anchor.height() >> 1);
  // For an anchor at y 100 with height 2 and font size 10 this gives 87 below and 111 above.
  auto y = static_cast<long>(below ? anchor.y() - half - s - h : anchor.y() - half + s + h);
  return writeLabelLine(node->pNameText()->pString(), anchor.x(), y);
}

int OTKPSControl::printEdgePS(KWEdge *kwEdge) {
  if (!kwEdge) return kVmrBadArgument;
  OTKNode *first = OTKNodeCastDown(kwEdge->pFirstNode());
  OTKNode *second = OTKNodeCastDown(kwEdge->pSecondNode());
  // An edge needs both ends on the page; otherwise nothing is written and the caller is told so.
  if (!first || !second || !first->isPositioned() || !second->isPositioned()) return kVmrNothingDone;
  RGB colour{edgeGray(), edgeGray(), edgeGray()};
  if (colorVMR()) {
    getPSRGBFromOTKEdge(OTKEdgeCastDown(kwEdge), &colour.red, &colour.green, &colour.blue);
    // White lines would not show on white paper.
    if (colour.isWhite()) colour = kBlack;
  }
  setColour(pEdgeColor(), colour);
  return KWPSControl::printEdgePS(kwEdge);
}

// Black is the answer for a node without a record and for printing without colour. The three
// pointers must not be null.
int OTKPSControl::getPSRGBFromOTKNode(OTKNode *node, double *red, double *green, double *blue) {
  RGB colour = colorVMR() && node ? glyphColour(node->pOTKCluster()) : kBlack;
  *red = colour.red;
  *green = colour.green;
  *blue = colour.blue;
  return kVmrOk;
}

int OTKPSControl::getPSRGBFromOTKEdge(OTKEdge *edge, double *red, double *green, double *blue) {
  RGB colour = colorVMR() && edge ? glyphColour(edge->pOTKCluster()) : kBlack;
  *red = colour.red;
  *green = colour.green;
  *blue = colour.blue;
  return kVmrOk;
}

int OTKPSControl::printDigraphPS(KWDigraph *graph, KWRect *rect) {
  if (!rect) {
    KWPSControl::printDigraphPS(graph, rect);
    return kVmrOk;
  }
  // A copy is enlarged, so the caller's rectangle keeps its size. At font size 10 the width grows
  // by 160 and the height by 20.
  KWRect reach = *rect;
  double size = nodeFontSizeWorld();
  reach.width(static_cast<long>(rect->width() + size * kLabelReachAcross));
  reach.height(static_cast<long>(rect->height() + size * kLabelReachDown));
  KWPSControl::printDigraphPS(graph, &reach);
  return kVmrOk;
}

int OTKPSControl::printPageLabelPS(int row, int column) {
  int result = KWPSControl::printPageLabelPS(row, column);
  // The product line belongs on one page of a multi-page print: last row, first column.
  if (row != numberOfPageRows() || column != 1) return result;
  double size = pageLabelFontSize();
  // Half the label size plus a tenth of it: 6 for a size of 10.
  auto offset = static_cast<long>(size / 2.0 + size / 10.0);
  result |= writeFragments(otk_ps::kProductLineHead, std::size(otk_ps::kProductLineHead));
  result |= write(formatted(otk_ps::kProductLine, otk_ps::kProductName, otk_ps::kProductVersion,
                            otk_ps::kLayoutLibraryName));
  result |= write(formatted(otk_ps::kProductLineOffset, offset));
  return result | fastFileOutput(pStream(), otk_ps::kProductLineShow);
}

// Page sizes have to be settled before the base class is called at the end, as it works out the
// page from them.
int OTKPSControl::setDevicePageInfo(KWDigraph *graph) {
  if (graph && EPSF() && EPSScaleTo() != kEPSBothFromSettings) {
    const KWRect *frame = graph->pFrameBoundingRect();
    double perInch = worldUnitsPerInch();
    // The drawing's size in inches with the border on both sides; a rotated drawing exchanges
    // width and height before the image is fitted.
    double w = frame->width() / perInch + 2 * paperBorderInch();
    double h = frame->height() / perInch + 2 * paperBorderInch();
    if (rotate()) std::swap(w, h);
    // An empty drawing without a border keeps the sizes of the settings.
    if (w > 0 && h > 0) {
      if (EPSScaleTo() == kEPSActualSize) {
        imageWidthInch(w);
        imageHeightInch(h);
      } else if (EPSScaleTo() == kEPSKeepWidth) {
        // Keeps the drawing's proportions: 4 by 2 inches at a set width of 6 gives a height of 3.
        // The result replaces the stored image height.
        imageHeightInch(imageWidthInch() * h / w);
      } else if (EPSScaleTo() == kEPSKeepHeight) {
        imageWidthInch(imageHeightInch() * w / h);
      }
    }
  }
  // Encapsulated output takes its page from the image sizes, which may just have been computed,
  // and other output from the paper sizes.
  bool eps = EPSF() != 0;
  pageWidth(eps ? imageWidthInch() : paperWidthInch());
  pageHeight(eps ? imageHeightInch() : paperHeightInch());
  pageBorder(eps ? imageBorderInch() : paperBorderInch());
  return KWPSControl::setDevicePageInfo(graph);
}

// Returns 0 when the given name is used, with the suffix added ("net" becomes "net.ps"), and 2
// when the default name had to be taken.
int OTKPSControl::setFilePrintFields(const char *directory, const char *name) {
  fileDirectory_.pString(directory);
  if (!name || !*name) {
    fileName_.pString(kViewFileName);
    return 2;
  }
  fileName_.pString((std::string(name) + kPostScriptSuffix).c_str());
  return 0;
}

OTKPSControl *OTKPSControlCastDown(KWObject *object) { return dynamic_cast<OTKPSControl *>(object); }
