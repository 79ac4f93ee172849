// The writer's prolog and the drawing of nodes, edges and labels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"
#include "kw/kwpscontrol.h"

namespace {

// KWNODEC: a filled four-cornered shape with a border and, on request, a shadow.
// KWEDGEC: a straight line of a width and colour.
const char* const KW_PROLOG_PROCEDURES =
    "/KWNODEC { % x1 y1 x2 y2 x3 y3 x4 y4 rfill gfill bfill rborder gborder bborder shadowflag\n"
    "  16 dict begin\n"
    "  /flag exch def /bb exch def /gb exch def /rb exch def /bf exch def /gf exch def /rf exch def\n"
    "  /y4 exch def /x4 exch def /y3 exch def /x3 exch def /y2 exch def /x2 exch def /y1 exch def /x1 exch def\n"
    "  /outline { newpath x1 y1 moveto x2 y2 lineto x3 y3 lineto x4 y4 lineto closepath } def\n"
    "  flag 1 eq KWSHADOWS and { gsave 3 -3 translate 0.5 setgray outline fill grestore } if\n"
    "  outline gsave rf gf bf setrgbcolor fill grestore\n"
    "  rb gb bb setrgbcolor 0.5 setlinewidth stroke\n"
    "  end\n"
    "} bind def\n"
    "/KWEDGEC { % x1 y1 x2 y2 linewidth r g b\n"
    "  8 dict begin\n"
    "  /b exch def /g exch def /r exch def /lw exch def /y2 exch def /x2 exch def /y1 exch def /x1 exch def\n"
    "  r g b setrgbcolor lw setlinewidth newpath x1 y1 moveto x2 y2 lineto stroke\n"
    "  end\n"
    "} bind def\n";

// Centres the string on x with y as its baseline: at x 100, a string 40 wide starts at 80.
// KWNODEFONT is looked up when the procedure runs, so printPrologPS must have defined it by the
// first label.
const char* const KW_LABEL_PROCEDURE =
    "/KWNODELBL { % string x y\n"
    "  3 dict begin\n"
    "  /y exch def /x exch def /s exch def\n"
    "  KWNODEFONT setfont 0 0 0 setrgbcolor\n"
    "  x s stringwidth pop 2 div sub y moveto s show\n"
    "  end\n"
    "} bind def\n";

constexpr double KW_EDGE_LINE_WIDTH = 1.0;
// Keeps a strongly reduced drawing from asking for a font of size zero.
constexpr double KW_SMALLEST_FONT_POINTS = 1.0;
// Average glyph width of the label fonts, in font sizes, for sizing nodes to their labels.
constexpr double KW_AVERAGE_GLYPH_WIDTH = 0.6;
// Twelve items of four hex digits make lines of 48 digits.
constexpr int KW_IMAGE_ITEMS_PER_LINE = 12;
constexpr std::uint16_t KW_FULL_MASK_ITEM = 0xffff;

// Edges count as inside, so areas that merely touch do meet. That also lets a vertical or
// horizontal line through, whose area has no width or height.
bool meets(const KWRect& rect, long left, long bottom, long right, long top) {
    return left <= rect.right() && rect.left() <= right && bottom <= rect.top() && rect.bottom() <= top;
}

}  // namespace

// The font name is written as an escaped string and turned into a name by cvn, so blanks or
// brackets in it do not break the program text.
int KWPSControl::printFontDefinition(const char* name, const KWText& font, double size) {
    int result = printFormatted("/%s ", name);
    result |= printPSString(font.pString());
    return result | printFormatted(" cvn findfont %.4f scalefont def\n", std::max(size, KW_SMALLEST_FONT_POINTS));
}

double KWPSControl::nodeFontSizeDevice() const {
    return std::max(nodeFontSizeWorld_ * transform_.scale(), KW_SMALLEST_FONT_POINTS);
}

int KWPSControl::printPrologPS(KWDigraph*) {
    int result = printFormatted("/KWSHADOWS %s def\n", shadows_ ? "true" : "false");
    result |= printFormatted("%s", KW_PROLOG_PROCEDURES);
    result |= printFontDefinition("KWNODEFONT", nodeFont_, nodeFontSizeDevice());
    result |= printFontDefinition("KWPAGELABELFONT", pageLabelFont_, pageLabelFontSize_);
    return result | printFontDefinition("KWPAGENUMBERFONT", pageNumberFont_, pageNumberFontSize_);
}

// Nothing to add here, as KWNODEC is already part of the prolog text; the same holds for KWEDGEC
// below.
int KWPSControl::printNodePSProc(KWDigraph*) { return KW_OK; }

int KWPSControl::printNodePSLabelProc(KWDigraph*) { return printFormatted("%s", KW_LABEL_PROCEDURE); }

int KWPSControl::printEdgePSProc(KWDigraph*) { return KW_OK; }

int KWPSControl::printDigraphPS(KWDigraph* graph, KWRect* rect) {
    if (!graph) return KW_BAD_ARGUMENT;
    // Both drawing loops skip what lies outside visible_. A null rect selects the graph's whole
    // frame.
    visible_ = rect ? *rect : *graph->pFrameBoundingRect();
    if (drawNodesBeforeEdges_) return printNodesPS(graph) | printEdgesPS(graph);
    return printEdgesPS(graph) | printNodesPS(graph);
}

int KWPSControl::printNodesPS(KWDigraph* graph) {
    int result = KW_OK;
    for (KWObject* object : *graph->pNodeDList()) {
        auto node = static_cast<KWNode*>(object);
        // A label hangs below its node: the reach below counts the font too.
        long below = static_cast<long>(std::ceil(nodeFontSizeWorld_ * 2));
        // With a font of 10 the reach is 20, so a node whose bottom is at 110 is still drawn on a
        // page that ends at 100, for the sake of its label.
        if (meets(visible_, node->left(), node->bottom() - below, node->right(), node->top()))
            result |= printNodePS(node, 0);
    }
    return result;
}

int KWPSControl::printEdgesPS(KWDigraph* graph) {
    int result = KW_OK;
    for (KWObject* object : *graph->pEdgeDList()) {
        auto edge = static_cast<KWEdge*>(object);
        const KWPad& first = *edge->pFirstPad();
        const KWPad& second = *edge->pSecondPad();
        // Tests the box around the two ends, which may let through a slanted edge that misses the
        // page but never drops one that crosses it. The ends can lie in either order, hence min
        // and max.
        if (meets(visible_, std::min(first.x(), second.x()), std::min(first.y(), second.y()),
                  std::max(first.x(), second.x()), std::max(first.y(), second.y())))
            result |= printEdgePS(edge);
    }
    return result;
}

// The label follows the shape, because the fill would otherwise cover text that overlaps it.
int KWPSControl::printNodePS(KWNode* node, int) {
    if (!node) return KW_BAD_ARGUMENT;
    int result = printNodePSRect(node, shadows_ ? 1 : 0);
    if (labeledNodes_) result |= printNodePSLabel(node);
    return result;
}

// The numbers must come in the order KWNODEC takes from the stack: four corners starting at the
// lower left and going up, fill colour, border colour, shadow flag.
int KWPSControl::printNodePSRect(KWNode* node, int shadowFlag) {
    if (!node) return KW_BAD_ARGUMENT;
    KWRect box = transform_.rectToDevice(*node->pRect());
    int result = printFormatted("%ld %ld %ld %ld %ld %ld %ld %ld ", box.left(), box.bottom(), box.left(), box.top(),
                                box.right(), box.top(), box.right(), box.bottom());
    result |= printColorPS(nodeColor_);
    // KWNODEC strokes the outline in either case. Without borders it gets the fill colour and so
    // does not stand out.
    result |= printColorPS(showNodeBorders_ ? KWPSColor() : nodeColor_);
    // The procedure compares the flag with 1, so other nonzero values are brought to 1.
    return result | printFormatted("%d KWNODEC\n", shadowFlag ? 1 : 0);
}

int KWPSControl::printEdgePS(KWEdge* edge) {
    if (!edge) return KW_BAD_ARGUMENT;
    // The trailing blank matters, since the colour values follow on the same line.
    int result = printFormatted("%ld %ld %ld %ld %.2f ", transform_.xToDevice(edge->pFirstPad()->x()),
                                transform_.yToDevice(edge->pFirstPad()->y()), transform_.xToDevice(edge->pSecondPad()->x()),
                                transform_.yToDevice(edge->pSecondPad()->y()), KW_EDGE_LINE_WIDTH);
    result |= printColorPS(edgeColor_);
    return result | printFormatted("KWEDGEC\n");
}

int KWPSControl::printNodePSLabel(KWNode* node) {
    if (!node) return KW_BAD_ARGUMENT;
    KWRect box = transform_.rectToDevice(*node->pRect());
    int result = printPSString(node->pNameText()->pString());
    return result | printFormatted(" %ld %ld KWNODELBL\n", box.x(), std::lround(box.bottom() - nodeFontSizeDevice()));
}

// Widens nodes but never narrows them. Going through resize marks the graph, so the next
// setDevicePageInfo takes in the new widths.
int KWPSControl::resizeNodesToLabels(KWDigraph* graph) {
    if (!graph) return KW_BAD_ARGUMENT;
    for (KWObject* object : *graph->pNodeDList()) {
        auto node = static_cast<KWNode*>(object);
        // Ten characters at font size 12 ask for 10 * 12 * 0.6 = 72: a node 60 wide grows to 72,
        // one of 100 stays.
        auto wanted = std::lround(std::ceil(node->pNameText()->length() * nodeFontSizeWorld_ * KW_AVERAGE_GLYPH_WIDTH));
        if (wanted > node->width()) node->resize(wanted, node->height());
    }
    return KW_OK;
}

int KWPSControl::printImageBlockPS(const KWBitmap& bits, const KWBitmap* mask, const char* indent) {
    if (!stream_ || !indent) return KW_BAD_ARGUMENT;
    // The matrix has a negative height because the rows come top first while PostScript counts
    // upwards. With true, the 1 bits are painted.
    int result = printFormatted("%s%ld %ld true [%ld 0 0 -%ld 0 %ld]\n%s{ <", indent, bits.width, bits.height, bits.width,
                                bits.height, bits.height, indent);
    for (std::size_t index = 0; index < bits.items.size(); ++index) {
        // Without a mask, or past the end of a shorter one, the bits pass unchanged. Otherwise
        // f0f0 under mask 0ff0 becomes 00f0.
        std::uint16_t maskItem = mask && index < mask->items.size() ? mask->items[index] : KW_FULL_MASK_ITEM;
        result |= printFormatted("%04lx", static_cast<unsigned long>(bits.items[index] & maskItem));
        bool lineFull = (index + 1) % KW_IMAGE_ITEMS_PER_LINE == 0;
        // No break follows the last item, so 24 items make two lines and not an empty third.
        if (lineFull && index + 1 < bits.items.size()) result |= printFormatted("\n   %s", indent);
    }
    return result | printFormatted(">\n%s} imagemask\n", indent);
}
