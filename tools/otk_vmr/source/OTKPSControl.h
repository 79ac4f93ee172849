// The program's PostScript writer and the print settings it carries. Its
// drawing hooks come with the print run; here are its fields and defaults.
#pragma once

#include "kw/kwdlist.h"
#include "kw/kwpscontrol.h"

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
  KWDList printedIconDList_;
  KWText printerName_{"lp"};
  KWText fileDirectory_;
  KWText fileName_;
  KWText previewCommand_;
};

OTKPSControl *OTKPSControlCastDown(KWObject *object);
