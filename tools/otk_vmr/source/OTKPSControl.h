// The program's PostScript writer: a printed view looks like the console's,
// with icons from the icon files, buses with boxes at their ends, names in
// white boxes and the elements' glyph colours. It also carries the print
// settings of the print window.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "kw/kwdlist.h"
#include "kw/kwpscontrol.h"

class OTKDigraph;
class OTKEdge;
class OTKNode;

// printDest values.
constexpr int kPrintToPrinter = 0;
constexpr int kPrintToFile = 1;
constexpr int kPrintToPreviewer = 2;

// EPSScaleTo values.
constexpr int kEPSActualSize = 0;
constexpr int kEPSKeepWidth = 1;
constexpr int kEPSKeepHeight = 2;
constexpr int kEPSBothFromSettings = 3;

class OTKPSControl : public KWPSControl {
 public:
  OTKPSControl();
  OTKPSControl(const OTKPSControl &other) : KWPSControl(other) { memberwiseConstructorShared(other); }
  OTKPSControl &operator=(const OTKPSControl &other) {
    if (this != &other) {
      KWPSControl::operator=(other);
      memberwiseConstructorShared(other);
    }
    return *this;
  }
  ~OTKPSControl() override;
  void vCopyConstructor(const KWObject *source) override;
  // The icon list belongs to one prolog and is not copied.
  void memberwiseConstructorShared(const OTKPSControl &other);

  // Hooks of the library's writer.
  int printCommentsPS(KWDigraph *graph) override;
  int printPrologPS(KWDigraph *graph) override;
  int printNodePSProc(KWDigraph *graph) override;
  int printNodePSLabelProc(KWDigraph *graph) override;
  int printEdgePSProc(KWDigraph *graph) override;
  int printNodePS(KWNode *node, int unused) override;
  int printEdgePS(KWEdge *edge) override;
  int printNodePSLabel(KWNode *node) override;
  int printDigraphPS(KWDigraph *graph, KWRect *rect) override;
  int printPageLabelPS(int row, int column) override;
  int setDevicePageInfo(KWDigraph *graph) override;

  // The icon procedures and the bus procedure the graph's nodes need.
  int printOTKNodePSProcs(OTKDigraph *graph);
  int printIconPSProc(OTKNode *node, const char *elementTypeName, const char *iconFileName);
  // One image block for imagemask, from the items of an icon file (and its mask).
  int printImagePS(FILE *bits, FILE *maskBits, long width, long height, const char *indent);
  int printBusNodePSProc(OTKDigraph *graph);
  int printIconPS(OTKNode *node);
  int printBusNodePS(OTKNode *node);
  int printBusNodePSLabel(OTKNode *node);
  int printOTKNodePSRect(OTKNode *node);
  // Colour of an element, 0.0 to 1.0 per component: black unless colorVMR is on.
  int getPSRGBFromOTKNode(OTKNode *node, double *red, double *green, double *blue);
  int getPSRGBFromOTKEdge(OTKEdge *edge, double *red, double *green, double *blue);
  // Writes text unchanged: 4 without stream or text, 2 when the write fails, else 0.
  static int fastFileOutputRaw(FILE *stream, const char *text);

  // directory becomes fileDirectory; a non-empty name gives fileName name.ps
  // (0), none the placeholder "$VIEW.ps" (2).
  int setFilePrintFields(const char *directory, const char *name);

  KWDList *pPrintedIconDList() { return &printedIconDList_; }
  KWText *pPrinterName() { return &printerName_; }
  KWText *pFileDirectory() { return &fileDirectory_; }
  KWText *pFileName() { return &fileName_; }
  KWText *pPreviewCommand() { return &previewCommand_; }

  KW_SETTING(int, printDest, kPrintToPrinter)
  KW_SETTING(int, printerCopies, 1)
  KW_SETTING(int, colorVMR, 0)
  KW_SETTING(int, showIcons, 1)
  KW_SETTING(int, EPSScaleTo, kEPSBothFromSettings)
  KW_SETTING(double, paperWidthInch, 8.5)
  KW_SETTING(double, paperHeightInch, 11.0)
  KW_SETTING(double, paperBorderInch, 0.5)
  KW_SETTING(double, imageWidthInch, 5.0)
  KW_SETTING(double, imageHeightInch, 5.0)
  KW_SETTING(double, imageBorderInch, 0.0)

 private:
  // A text through fastFileOutput.
  int write(const std::string &text);
  int writeFragments(const char *const *fragments, std::size_t count);
  // One label call line with the name centred at x above y.
  int writeLabelLine(const char *name, long x, long y);
  // The node's world rectangle on the page.
  KWRect scaledRect(long x, long y, long width, long height);
  // An icon's side on the page, at least one point.
  long scaledIconSide(long pixels);
  // Icons of this type that cannot be read are printed as boxes in this output.
  void dropIconsOfType(OTKNode *node, const char *elementTypeName);

  KWDList printedIconDList_;
  KWText printerName_{"lp"};
  KWText fileDirectory_;
  KWText fileName_;
  KWText previewCommand_;
};

OTKPSControl *OTKPSControlCastDown(KWObject *object);
