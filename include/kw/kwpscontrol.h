// The PostScript and EPS writer: pages, prolog, nodes, edges, labels, through hooks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "kw/kwsetting.h"
#include "kw/kwtext.h"
#include "kw/kwtransform.h"

class KWDigraph;
class KWEdge;
class KWNode;

class KWPSColor : public KWObject {
public:
    KWPSColor() = default;
    KWPSColor(double red, double green, double blue) : red_(red), green_(green), blue_(blue) {}
    KW_OBJECT_COPIES(KWPSColor, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWPSColor& other);
    KW_SETTING(double, red, 0.0)
    KW_SETTING(double, green, 0.0)
    KW_SETTING(double, blue, 0.0)
};

// A 1-bit image as rows of 16-bit items, most significant bit leftmost: what an icon
// loader hands over for printing.
struct KWBitmap {
    long width = 0;
    long height = 0;
    std::vector<std::uint16_t> items;
};

class KWPSControl : public KWObject {
public:
    KWPSControl();
    KW_OBJECT_COPIES(KWPSControl, KWObject)
    // Copies the settings; never the stream.
    void memberwiseConstructorShared(const KWPSControl& other);

    // Hooks, in the order of the writer's table. Each returns 0 when all its writes
    // succeeded, else the OR of 2 (write failure) and 4 (no stream or text).
    ~KWPSControl() override;
    void vCopyConstructor(const KWObject* source) override;
    // DSC header comments up to "%%EndComments".
    virtual int printCommentsPS(KWDigraph* graph);
    // Procedures KWNODEC and KWEDGEC, fonts KWNODEFONT, KWPAGELABELFONT, KWPAGENUMBERFONT.
    virtual int printPrologPS(KWDigraph* graph);
    virtual int printSetupPS(KWDigraph* graph);
    // The base defines no node procedure of its own: nodes are drawn with KWNODEC.
    virtual int printNodePSProc(KWDigraph* graph);
    // The label procedure KWNODELBL (string, x, y).
    virtual int printNodePSLabelProc(KWDigraph* graph);
    virtual int printEdgePSProc(KWDigraph* graph);
    // A node: its box, then its label when labeledNodes is on. The int is not used.
    virtual int printNodePS(KWNode* node, int unused);
    virtual int printEdgePS(KWEdge* edge);
    virtual int printNodePSLabel(KWNode* node);
    // Writes the whole file: page info, comments, prolog, pages, trailer. 0, 2 when the
    // file cannot be made or any write failed, 4 without a graph or path.
    virtual int writePostScriptFile(KWDigraph* graph, const char* path);
    virtual int writePostScriptPages(KWDigraph* graph);
    // The drawing of one page, clipped to the page's part of the drawing.
    virtual int writePostScriptDigraph(KWDigraph* graph);
    // Draws the edges and nodes that meet rect (world units), in the set order.
    virtual int printDigraphPS(KWDigraph* graph, KWRect* rect);
    virtual int printNodesPS(KWDigraph* graph);
    // A node's box in pNodeColor, bordered when showNodeBorders is on; flag 1 asks for a shadow.
    virtual int printNodePSRect(KWNode* node, int shadowFlag);
    virtual int printEdgesPS(KWDigraph* graph);
    virtual int prePrintPS(KWDigraph* graph);
    virtual int prePrintPSProlog(KWDigraph* graph);
    virtual int postPrintPS(KWDigraph* graph);
    virtual int prePrintSinglePagePS(int row, int column);
    // Page label texts above the printable area of page (row, column), rows from the top.
    virtual int printPageLabelPS(int row, int column);
    virtual int postPrintSinglePagePS(int row, int column);
    // Widens every node to hold its label in the node font; 0.
    virtual int resizeNodesToLabels(KWDigraph* graph);
    // Fixes pages, columns, rows and the transform for graph. 0, 4 without a graph,
    // 2 when the page leaves no printable area.
    virtual int setDevicePageInfo(KWDigraph* graph);

    // One image block for imagemask: indent, the matrix line, then items in hexadecimal
    // twelve to a line, each ANDed with the mask's item when a mask is given.
    int printImageBlockPS(const KWBitmap& bits, const KWBitmap* mask, const char* indent);
    // Writes text to the stream as a PostScript string "(...)", escaped whatever it holds.
    int printPSString(const char* text);
    // What stands between the parentheses of that string: backslash and parentheses
    // escaped, control and non-ASCII bytes as octal escapes.
    static std::string psStringBody(const char* text);
    // A name that stays one executable PostScript name whatever text holds: a plain
    // name (a letter, then letters, digits and "._-") as it stands, any other text as
    // "x#" followed by its bytes, those outside that set as "#" and two hex digits.
    static std::string psName(const char* text);

    FILE* pStream() const { return stream_; }
    void pStream(FILE* stream) { stream_ = stream; }
    KWTransform* pTransform() { return &transform_; }
    KWPSColor* pNodeColor() { return &nodeColor_; }
    KWPSColor* pEdgeColor() { return &edgeColor_; }
    KWText* pNodeFontText() { return &nodeFont_; }
    KWText* pPageLabelFontText() { return &pageLabelFont_; }
    KWText* pPageNumberFontText() { return &pageNumberFont_; }
    KWText* pPageLabelText1() { return &pageLabel1_; }
    KWText* pPageLabelText2() { return &pageLabel2_; }

    int numberOfPages() const { return numberOfPageColumns_ * numberOfPageRows_; }
    // The node font's size on the page: its world size at the drawing's scale, never below the smallest font.
    double nodeFontSizeDevice() const;
    int worldUnitsPerInch() const;
    double edgeGray() const { return edgeGray_; }

    KW_SETTING(int, EPSF, 0)
    // The drawing is turned a quarter to the left on the page.
    KW_SETTING(int, rotate, 0)
    // Pages follow from scaleFactor instead of the column and row counts.
    KW_SETTING(int, useScaleFactor, 0)
    KW_SETTING(int, scaleFactor, 100)
    KW_SETTING(int, numberOfPageColumns, 1)
    KW_SETTING(int, numberOfPageRows, 1)
    KW_SETTING(int, labeledNodes, 1)
    KW_SETTING(double, nodeFontSizeWorld, 10.0)
    KW_SETTING(double, pageLabelFontSize, 10.0)
    KW_SETTING(double, pageNumberFontSize, 10.0)
    KW_SETTING(int, showPageLabels, 1)
    KW_SETTING(int, showGraphBorder, 0)
    KW_SETTING(int, showPageNumbers, 1)
    KW_SETTING(int, showCropMarks, 0)
    // Without it the drawing is never enlarged beyond actual size to fill the pages.
    KW_SETTING(int, fillPages, 1)
    // Off: every colour is written as its grey level.
    KW_SETTING(int, color, 1)
    // Unit of pageWidth, pageHeight and pageBorder: 0 inches, 1 centimetres.
    KW_SETTING(int, units, 0)
    KW_SETTING(int, shadows, 0)
    KW_SETTING(int, drawNodesBeforeEdges, 0)
    KW_SETTING(int, showNodeBorders, 1)
    KW_SETTING(double, pageWidth, 8.5)
    KW_SETTING(double, pageHeight, 11.0)
    KW_SETTING(double, pageBorder, 0.5)

protected:
    // The page's printable area in points, in the drawing's own direction.
    double areaWidthPoints() const;
    double areaHeightPoints() const;
    // "r g b" of colour (grey when colour output is off) followed by a blank.
    int printColorPS(const KWPSColor& colour);
    int printFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    double toPoints(double length) const;
    int printPageDecorations(int row, int column);
    int printPageNumberPS(int row, int column);
    int printCropMarksPS();
    int printGraphBorderPS();
    int printFontDefinition(const char* name, const KWText& font, double size);
    int pageNumber(int row, int column) const { return (row - 1) * numberOfPageColumns_ + column; }

    FILE* stream_ = nullptr;
    KWTransform transform_;
    KWPSColor nodeColor_{0.95, 0.95, 0.95};
    KWPSColor edgeColor_;
    KWText nodeFont_{"Helvetica"};
    KWText pageLabelFont_{"Helvetica"};
    KWText pageNumberFont_{"Helvetica"};
    KWText pageLabel1_;
    KWText pageLabel2_;
    double edgeGray_ = 0.0;
    // The page being written and the world rectangle it shows.
    int currentRow_ = 1;
    int currentColumn_ = 1;
    KWRect visible_;
};
