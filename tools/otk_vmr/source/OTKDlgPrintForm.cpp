// The print form and the print settings: settings to form, and form to
// settings with the checks that stop a print run before anything is saved.
#include <cmath>
#include <cstdio>
#include <string>

#include "OTKDigraph.h"
#include "OTKDlgPrint.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "otkdlgprint_window1.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

using Objects = otkdlgprint_window1_objects;
using Field = trellik::TextField *Objects::*;
using Box = trellik::CheckBoxes *Objects::*;
using Decimal = trellik::NumericField *Objects::*;

constexpr std::size_t kNoticeBytes = 256;
constexpr int kFormatEPS = 1;
// Stored in the writer when element names are switched on. Reading back treats any value but 0 as
// on.
constexpr int kElementNamesOn = 2;

// One size of the paper (PostScript) or of the image (EPS); its range is its field's.
struct SizeRow {
  Decimal field;
  double (OTKPSControl::*get)() const;
  void (OTKPSControl::*set)(double);
};

// Width, height and border, in that order, for each format.
constexpr SizeRow kPaperRows[] = {
    {&Objects::printPaperWidthInch, &OTKPSControl::paperWidthInch, &OTKPSControl::paperWidthInch},
    {&Objects::printPaperHeightInch, &OTKPSControl::paperHeightInch, &OTKPSControl::paperHeightInch},
    {&Objects::printPaperBorderInch, &OTKPSControl::paperBorderInch, &OTKPSControl::paperBorderInch},
};
constexpr SizeRow kImageRows[] = {
    {&Objects::printImageWidthInch, &OTKPSControl::imageWidthInch, &OTKPSControl::imageWidthInch},
    {&Objects::printImageHeightInch, &OTKPSControl::imageHeightInch, &OTKPSControl::imageHeightInch},
    {&Objects::printImageBorderInch, &OTKPSControl::imageBorderInch, &OTKPSControl::imageBorderInch},
};

// The whole numbers of the page count and scale with their ranges.
struct CountRow {
  trellik::NumericField *Objects::*field;
  int (KWPSControl::*get)() const;
  void (KWPSControl::*set)(int);
  int minimum;
  int maximum;
};

// These limits apply for both formats, since writeSizeSettings goes through the whole table
// whichever one is chosen.
constexpr CountRow kCountRows[] = {
    {&Objects::printPSScaleFactor, &KWPSControl::scaleFactor, &KWPSControl::scaleFactor, 10, 1000},
    {&Objects::printPageColumns, &KWPSControl::numberOfPageColumns, &KWPSControl::numberOfPageColumns, 1, 100},
    {&Objects::printPageRows, &KWPSControl::numberOfPageRows, &KWPSControl::numberOfPageRows, 1, 100},
};

// The boxes that stand for a plain on (1) or off (0).
struct BoxRow {
  Box box;
  int (OTKPSControl::*get)() const;
  void (OTKPSControl::*set)(int);
};

// The boxes without font fields of their own; those with fonts go through set_box_with_fonts when
// the form is filled.
constexpr BoxRow kPlainBoxes[] = {
    {&Objects::printShowBorder, &OTKPSControl::showGraphBorder, &OTKPSControl::showGraphBorder},
    {&Objects::printShowIcons, &OTKPSControl::showIcons, &OTKPSControl::showIcons},
    {&Objects::printShowCropMarks, &OTKPSControl::showCropMarks, &OTKPSControl::showCropMarks},
};

// A font of the drawing: its name and size fields, its text and size.
struct FontRow {
  Field name;
  Decimal size;
  // Gives the writer's own text object, which is changed in place, so a font name needs no setter
  // in the row.
  KWText *(KWPSControl::*text)();
  double (KWPSControl::*get)() const;
  void (KWPSControl::*set)(double);
};

constexpr FontRow kFontRows[] = {
    {&Objects::printNodeFontName, &Objects::printNodeFontSize, &KWPSControl::pNodeFontText,
     &KWPSControl::nodeFontSizeWorld, &KWPSControl::nodeFontSizeWorld},
    {&Objects::printPageLabelFontName, &Objects::printPageLabelFontSize, &KWPSControl::pPageLabelFontText,
     &KWPSControl::pageLabelFontSize, &KWPSControl::pageLabelFontSize},
    {&Objects::printPageNumFontName, &Objects::printPageNumFontSize, &KWPSControl::pPageNumberFontText,
     &KWPSControl::pageNumberFontSize, &KWPSControl::pageNumberFontSize},
};

// The decimal fields of the form count hundredths.
constexpr double kHundredths = 100.0;

void show_decimal(trellik::NumericField *field, double value) {
  field->set_number(static_cast<int>(std::lround(value * kHundredths)));
}

double lowest(const trellik::NumericField *field) { return field->minimum() / kHundredths; }
double highest(const trellik::NumericField *field) { return field->maximum() / kHundredths; }

// The validation calls take controls as plain numbers, so the compiler cannot catch a wrong
// control type here.
unsigned long handle(const void *object) { return reinterpret_cast<unsigned long>(object); }

// Looks at the lowest bit alone: 1 and 3 count as checked, 0 and 2 do not.
bool checked(const trellik::CheckBoxes *box) { return (box->value() & 1) != 0; }

// A box with two font fields: on and active for 1, off and inactive for 0;
// other values leave the box as it is.
void set_box_with_fonts(trellik::CheckBoxes *box, trellik::TextField *name, trellik::TextField *size, int value) {
  if (value != 0 && value != 1) return;
  box->set_value(value);
  name->set_active(value == 1);
  size->set_active(value == 1);
}

}  // namespace

int OTKDlgPrint::setPrintPanelFields(otkdlgprint_window1_objects *o, OTKDigraph *graph) {
  OTKPSControl *settings = graph ? OTKPSControlCastDown(graph->pPSControl()) : nullptr;
  if (!o || !settings) return kVmrOk;
  o->printDestination->set_value(settings->printDest());
  o->printPrinterName->set_value(settings->pPrinterName()->pString());
  o->printPrinterCopies->set_number(settings->printerCopies());
  o->printFileDirectory->set_value(settings->pFileDirectory()->pString());
  o->printFileFileName->set_value(settings->pFileName()->pString());
  o->printPreviewCommand->set_value(settings->pPreviewCommand()->pString());
  printDestinationNotify(settings->printDest());
  o->printPSScaleBy->set_value(settings->useScaleFactor() != 0 ? 1 : 0);
  o->printEPSScaleTo->set_value(settings->EPSScaleTo());
  o->printFormat->set_value(settings->EPSF() == 1 ? kFormatEPS : 0);
  printFormatNotify(o->printFormat->value());
  for (const SizeRow &row : kPaperRows) show_decimal(o->*row.field, (settings->*row.get)());
  for (const SizeRow &row : kImageRows) show_decimal(o->*row.field, (settings->*row.get)());
  for (const CountRow &row : kCountRows) (o->*row.field)->set_number((settings->*row.get)());
  o->printOrientation->set_value(settings->rotate() != 0 ? 1 : 0);
  int names = settings->labeledNodes() != 0 ? 1 : 0;
  set_box_with_fonts(o->printShowElementNames, o->printNodeFontName, o->printNodeFontSize, names);
  set_box_with_fonts(o->printShowPageLabels, o->printPageLabelFontName, o->printPageLabelFontSize,
                     settings->showPageLabels());
  o->printShowBorder->set_value(settings->showGraphBorder() == 1 ? 1 : 0);
  set_box_with_fonts(o->printShowPageNumbers, o->printPageNumFontName, o->printPageNumFontSize,
                     settings->showPageNumbers());
  o->printShowIcons->set_value(settings->showIcons() == 1 ? 1 : 0);
  o->printShowCropMarks->set_value(settings->showCropMarks() == 1 ? 1 : 0);
  o->printMonoOutput->set_value(settings->colorVMR() == 1 ? 0 : 1);
  for (const FontRow &row : kFontRows) {
    (o->*row.name)->set_value((settings->*row.text)()->pString());
    show_decimal(o->*row.size, (settings->*row.get)());
  }
  expandDialog(expandDialog_);
  return kVmrOk;
}

// The three steps run in this order because writeSizeSettings needs the format that
// writeFormSettings stores. Each step writes straight into the writer, so after a failure the
// values accepted so far stay in memory while the settings file is untouched. The file is written
// once all three have succeeded.
int OTKDlgPrint::writePrintDefaults(otkdlgprint_window1_objects *o) {
  OTKPSControl *settings = writer();
  if (!o || !settings) return kVmrBadArgument;
  int result = writeFormSettings(o, *settings);
  if (result == kVmrOk) result = writeSizeSettings(o, *settings);
  if (result == kVmrOk) result = writeDisplaySettings(o, *settings);
  if (result != kVmrOk) return result;
  pOTKDigraph_->writeModelFile(pOTKMain_->pPrintModelFile()->pString());
  return kVmrOk;
}

int OTKDlgPrint::writeFormSettings(otkdlgprint_window1_objects *o, OTKPSControl &settings) {
  settings.printDest(o->printDestination->value());
  settings.pPrinterName()->pString(o->printPrinterName->value().c_str());
  settings.printerCopies(o->printPrinterCopies->number());
  settings.pFileDirectory()->pString(o->printFileDirectory->value().c_str());
  // The file name and the preview command are required whichever destination is chosen, so an
  // empty one stops a run to the printer too.
  if (takeRequiredText(o->printFileFileName, kVMRM502E, kNoticeNoFileName, settings.pFileName()) != kVmrOk)
    return kVmrFailed;
  if (takeRequiredText(o->printPreviewCommand, kVMRM506E, kNoticeNoPreviewCommand, settings.pPreviewCommand()) !=
      kVmrOk)
    return kVmrFailed;
  // Must be stored before writeSizeSettings, which picks the paper or the image table by it.
  settings.EPSF(o->printFormat->value() == kFormatEPS ? 1 : 0);
  return kVmrOk;
}

// An empty field leaves the stored text as it was. A field holding just blanks is not empty and is
// accepted.
int OTKDlgPrint::takeRequiredText(trellik::TextField *field, const VmrNotice &notice, const char *text, KWText *store) {
  std::string value = field->value();
  if (value.empty()) {
    show_notice(progressWindow_, notice, vmr_message(text), nullptr);
    displayStatus(vmr_message(kFooterPrintFailed), 1);
    return kVmrFailed;
  }
  store->pString(value.c_str());
  return kVmrOk;
}

int OTKDlgPrint::writeSizeSettings(otkdlgprint_window1_objects *o, OTKPSControl &settings) {
  const bool eps = settings.EPSF() == 1;
  const SizeRow *rows = eps ? kImageRows : kPaperRows;
  const double smallest = lowest(o->*rows[0].field);
  for (int i = 0; i < 3; ++i) {
    const SizeRow &row = rows[i];
    double value = 0.0;
    int checked_value =
        pOTKMain_->validateFloatField(handle(o->controls1), handle(o->*row.field), lowest(o->*row.field),
                                      highest(o->*row.field),
                                      progressWindow_, (settings.*row.get)(), nullptr, &value);
    if (checked_value != kVmrOk) return checked_value;
    (settings.*row.set)(value);
  }
  const double twice_border = 2 * (settings.*rows[2].get)();
  const struct {
    double side;
    const VmrNotice &notice;
    const char *text;
  } sides[] = {{(settings.*rows[0].get)(), kVMRM053E, kNoticeWidthBorder},
               {(settings.*rows[1].get)(), kVMRM054E, kNoticeHeightBorder}};
  for (const auto &side : sides) {
    if (side.side - twice_border >= smallest) continue;
    char text[kNoticeBytes];
    std::snprintf(text, sizeof(text), vmr_message(side.text), smallest);
    show_notice(progressWindow_, side.notice, text, nullptr);
    displayStatus(vmr_message(kFooterValidationFailed), 1);
    return kVmrFailed;
  }
  settings.useScaleFactor(o->printPSScaleBy->value() != 0 ? 1 : 0);
  for (const CountRow &row : kCountRows) {
    int value = 0;
    trellik::TextField *field = o->*row.field;
    int checked_value = pOTKMain_->validateIntField(handle(o->controls1), handle(field), row.minimum, row.maximum,
                                                    progressWindow_, (settings.*row.get)(), &value);
    if (checked_value != kVmrOk) return checked_value;
    (settings.*row.set)(value);
  }
  return kVmrOk;
}

int OTKDlgPrint::writeDisplaySettings(otkdlgprint_window1_objects *o, OTKPSControl &settings) {
  settings.EPSScaleTo(o->printEPSScaleTo->value());
  settings.rotate(o->printOrientation->value() == 1 ? 1 : 0);
  settings.colorVMR(checked(o->printMonoOutput) ? 0 : 1);
  settings.labeledNodes(checked(o->printShowElementNames) ? kElementNamesOn : 0);
  settings.showPageLabels(checked(o->printShowPageLabels) ? 1 : 0);
  settings.showPageNumbers(checked(o->printShowPageNumbers) ? 1 : 0);
  for (const BoxRow &row : kPlainBoxes) (settings.*row.set)(checked(o->*row.box) ? 1 : 0);
  for (const FontRow &row : kFontRows) {
    std::string name = (o->*row.name)->value();
    if (!name.empty()) (settings.*row.text)()->pString(name.c_str());
    double size = 0.0;
    int checked_value =
        pOTKMain_->validateFloatField(handle(o->controls2), handle(o->*row.size), lowest(o->*row.size),
                                      highest(o->*row.size),
                                      progressWindow_, (settings.*row.get)(), nullptr, &size);
    if (checked_value != kVmrOk) return checked_value;
    (settings.*row.set)(size);
  }
  return kVmrOk;
}
