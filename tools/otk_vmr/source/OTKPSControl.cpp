#include "OTKPSControl.h"

#include <string>

namespace {
constexpr const char *kViewFileName = "$VIEW.ps";
constexpr const char *kPostScriptSuffix = ".ps";
// Shows a PostScript file; the print run hands it the file's path.
constexpr const char *kDefaultPreviewCommand = "gv";
constexpr const char *kDefaultPageLabel = "Kexworth";
constexpr const char *kDefaultFont = "Helvetica";
constexpr double kDefaultFontSize = 10.0;
}  // namespace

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

void OTKPSControl::vCopyConstructor(const KWObject *source) {
  if (const auto *writer = dynamic_cast<const OTKPSControl *>(source)) *this = *writer;
}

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
