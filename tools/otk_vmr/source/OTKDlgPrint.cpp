/*
 * Builds the print window, runs its main loop and answers its buttons and choices. The graph made
 * by init holds the settings in its writer; setPrintPanelFields carries them into the form and
 * writePrintDefaults carries them back. Print and the two calculations share one path: mark the
 * window busy, open the database, check and save the form, then call execPrint. The choice
 * handlers change just which controls are shown or active. init must come before
 * createPrintWindow, which uses the graph, and the handlers need the window objects that
 * createPrintWindow stores.
 */
#include "OTKDlgPrint.h"

#include <cstdio>
#include <memory>
#include <string>

#include "OTKDigraph.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "otkdb.h"
#include "otkdlgprint_window1.h"
#include "trellik/event.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

OTKDlgPrint *pOTKDlgPrintGlobal = nullptr;

namespace {

// Sent with its terminating zero.
constexpr char kStartMessageData[] = "VMR_CREATE";
// snprintf cuts a longer status text to 255 characters plus the terminating zero.
constexpr std::size_t kStatusBytes = 256;

// Shows or hides each control.
void show(std::initializer_list<trellik::Object *> controls, bool shown) {
  for (trellik::Object *control : controls) {
    if (shown)
      control->show();
    else
      control->hide();
  }
}

void activate(std::initializer_list<trellik::Object *> controls, bool active) {
  for (trellik::Object *control : controls) control->set_active(active);
}

}  // namespace

// The graph belongs to this object. The global is cleared just when it names this very dialog, so
// destroying a copy leaves the original reachable for the callbacks.
OTKDlgPrint::~OTKDlgPrint() {
  delete pOTKDigraph_;
  if (pOTKDlgPrintGlobal == this) pOTKDlgPrintGlobal = nullptr;
}

// Null before init has made the graph, so callers test the result. The pointer belongs to the
// current graph and has to be fetched again after printDefaults replaces that graph.
OTKPSControl *OTKDlgPrint::writer() const {
  return pOTKDigraph_ ? OTKPSControlCastDown(pOTKDigraph_->pPSControl()) : nullptr;
}

const char *OTKDlgPrint::currentViewName() const {
  return pOTKMain_ ? pOTKMain_->pOTKConsole()->pCurrentOTKViewName()->pString() : "";
}

// main must not be null. A graph that could not be made is reported as kVmrNoResource, and
// createPrintWindow must not be called then, because it uses the graph untested.
int OTKDlgPrint::init(OTKMain *main, int argc, char **argv) {
  pOTKMain_ = main;
  pOTKDigraph_ = main->newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 1, argc, argv);
  return pOTKDigraph_ ? kVmrOk : kVmrNoResource;
}

int OTKDlgPrint::createPrintWindow() {
  if (!trellik::has_display()) {
    std::fputs(vmr_message(kMsgPrintNeedsDisplay), stderr);
    return kVmrNoResource;
  }
  otkdlgprint_window1_objects *objects = &Otkdlgprint_window1;
  // The global and the window objects are both set before setPrintPanelFields runs, since the
  // notify methods it calls work on the stored objects and not on a parameter.
  pOTKDlgPrintGlobal = this;
  objects->objects_initialize(nullptr);
  pOTKDlgPrintTRKObjects_ = objects;
  progressWindow_ = reinterpret_cast<unsigned long>(objects->window1);
  pOTKDigraph_->progressWindow(progressWindow_);
  display_ = trellik::display();

  const char *user = pOTKMain_->pOTKConsole()->pOTKUserName()->pString();
  if (*user) objects->window1->set_title(std::string(kLabelVimmar) + "(" + user + ")");
  setPrintPanelFields(objects, pOTKDigraph_);
  // The explicit length keeps the terminating zero in the string: 10 letters and the zero make 11
  // bytes. Building it from the pointer alone would stop at 10.
  const std::string start_data(kStartMessageData, sizeof(kStartMessageData));
  objects->window1->send_client_message(kPrintStartMessageType, start_data);
  objects->window1->show();
  return kVmrOk;
}

int OTKDlgPrint::execPrintDialog(int *, char **) {
  int created = createPrintWindow();
  if (created != kVmrOk) return created;
  trellik::main_loop(*pOTKDlgPrintTRKObjects_->window1);
  return kVmrOk;
}

// The event's content is not looked at; the message just blanks the footer.
int OTKDlgPrint::processClientMessage(const trellik::Event &) {
  displayStatus(" ", 1);
  return kVmrOk;
}

void OTKDlgPrint::displayStatus(const char *text, short flush) {
  if (!progressWindow_) return;
  reinterpret_cast<trellik::Frame *>(progressWindow_)->set_left_footer(text);
  // Xlib buffers requests, so without the flush the text could stay unseen until the event loop
  // runs again, after the long work it announces.
  if (flush && display_) XFlush(display_);
}

// Each caller pairs this with printButtonDone on its way out, also after a failure; a return in
// between would leave the window busy.
int OTKDlgPrint::printButtonPress(otkdlgprint_window1_objects *objects) {
  objects->window1->set_busy(true);
  displayStatus(" ", 1);
  objects->controls1->set_busy(true);
  objects->controls2->set_busy(true);
  return kVmrOk;
}

int OTKDlgPrint::printButtonDone(otkdlgprint_window1_objects *objects) {
  objects->window1->set_busy(false);
  objects->controls1->set_busy(false);
  objects->controls2->set_busy(false);
  return kVmrOk;
}

// The database is opened first, so when that fails the form is neither checked nor stored.
// Otherwise the result is that of writePrintDefaults, and callers go on to execPrint just for
// kVmrOk.
int OTKDlgPrint::openAndSaveSettings(otkdlgprint_window1_objects *objects) {
  if (!otkdb_open()) {
    std::fputs(vmr_message(kMsgDatabaseOpenFailed), stderr);
    show_notice(0, kVMRM110E, vmr_message(kNoticeDatabaseOpenFailed), nullptr);
    return kVmrNoResource;
  }
  displayStatus(vmr_message(kFooterSavingSettings), 1);
  return writePrintDefaults(objects);
}

int OTKDlgPrint::printApply(otkdlgprint_window1_objects *objects, unsigned long, const trellik::Event *) {
  printButtonPress(objects);
  int result = openAndSaveSettings(objects);
  if (result == kVmrOk) execPrint(pOTKDigraph_, objects, 0);
  printButtonDone(objects);
  return result;
}

// Both calculation buttons end here and are told apart by item, the button's address as a number.
// execPrint runs with calculateOnly set to 1, and the figures are then read from the writer. The
// page count message is given two ints and the image size message two doubles, so the conversions
// in those texts must match.
void OTKDlgPrint::printCalcButtonNotify(otkdlgprint_window1_objects *objects, unsigned long item,
                                        const trellik::Event *) {
  printButtonPress(objects);
  int result = openAndSaveSettings(objects);
  if (result == kVmrOk) result = execPrint(pOTKDigraph_, objects, 1);
  OTKPSControl *settings = writer();
  if (result == kVmrOk && settings) {
    char status[kStatusBytes];
    if (item == reinterpret_cast<unsigned long>(objects->printCalcPages))
      std::snprintf(status, sizeof(status), vmr_message(kFooterPageCount), settings->numberOfPageColumns(),
                    settings->numberOfPageRows());
    else
      std::snprintf(status, sizeof(status), vmr_message(kFooterImageSize), settings->imageWidthInch(),
                    settings->imageHeightInch());
    displayStatus(status, 1);
  }
  printButtonDone(objects);
}

// Refills the form from the settings in memory, which drops what was typed since. Values stored by
// an earlier Print or calculation stay, as they are already in the writer.
int OTKDlgPrint::printReset(otkdlgprint_window1_objects *objects, unsigned long, const trellik::Event *) {
  printButtonPress(objects);
  setPrintPanelFields(objects, pOTKDigraph_);
  printButtonDone(objects);
  return kVmrOk;
}

int OTKDlgPrint::printDefaults(otkdlgprint_window1_objects *objects, unsigned long, const trellik::Event *) {
  printButtonPress(objects);
  // The new graph is made before the old one is deleted, so if none can be made the dialog keeps
  // its present settings. The replacement must be given the progress window again. Nothing is
  // saved here; the settings file changes with the next Print or calculation.
  std::unique_ptr<OTKDigraph> defaults(pOTKMain_->newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 0, 0, nullptr));
  if (defaults) {
    delete pOTKDigraph_;
    pOTKDigraph_ = defaults.release();
    pOTKDigraph_->progressWindow(progressWindow_);
  }
  setPrintPanelFields(objects, pOTKDigraph_);
  printButtonDone(objects);
  return kVmrOk;
}

// One group of fields is shown for each destination and the other two are hidden. A value outside
// the range leaves the form as it is.
void OTKDlgPrint::printDestinationNotify(int value) {
  otkdlgprint_window1_objects *o = pOTKDlgPrintTRKObjects_;
  if (value < kPrintToPrinter || value > kPrintToPreviewer) return;
  show({o->printPrinterName, o->printPrinterCopies}, value == kPrintToPrinter);
  show({o->printFileDirectory, o->printFileFileName}, value == kPrintToFile);
  show({o->printPreviewCommand}, value == kPrintToPreviewer);
}

void OTKDlgPrint::printFormatNotify(int value) {
  otkdlgprint_window1_objects *o = pOTKDlgPrintTRKObjects_;
  if (value == 0) {
    show({o->printImageWidthInch, o->printImageHeightInch, o->printImageBorderInch, o->printEPSScaleTo,
          o->printCalcImageSize},
         false);
    show({o->printPaperWidthInch, o->printPaperHeightInch, o->printPaperBorderInch, o->printPSScaleBy}, true);
    // The width and height labels serve both formats, and printEPSScaleToNotify may have made them
    // inactive, so they are activated again for paper.
    activate({o->printWmessage, o->printHmessage}, true);
    // The scale factor and page count fields are left out of the lists above because the current
    // scaling choice decides which of them appear.
    printPSScaleByNotify(o->printPSScaleBy->value());
    return;
  }
  if (value != 1) return;
  show({o->printPaperWidthInch, o->printPaperHeightInch, o->printPaperBorderInch, o->printPSScaleBy,
        o->printPSScaleFactor, o->printPercentmessage, o->printCalcPages, o->printPageColumns, o->printPageRows},
       false);
  show({o->printImageWidthInch, o->printImageHeightInch, o->printImageBorderInch, o->printEPSScaleTo,
        o->printCalcImageSize},
       true);
  printEPSScaleToNotify(o->printEPSScaleTo->value());
}

void OTKDlgPrint::printPSScaleByNotify(int value) {
  otkdlgprint_window1_objects *o = pOTKDlgPrintTRKObjects_;
  if (value != 0 && value != 1) return;
  bool percent = value == 1;
  show({o->printPSScaleFactor, o->printPercentmessage, o->printCalcPages}, percent);
  show({o->printPageColumns, o->printPageRows}, !percent);
}

void OTKDlgPrint::printEPSScaleToNotify(int value) {
  otkdlgprint_window1_objects *o = pOTKDlgPrintTRKObjects_;
  if (value < kEPSActualSize || value > kEPSBothFromSettings) return;
  // With kEPSKeepWidth the width field is active, the height field inactive and the calculation
  // available. With kEPSBothFromSettings both fields are active and the calculation is not, as no
  // side is left to work out.
  bool width = value == kEPSKeepWidth || value == kEPSBothFromSettings;
  bool height = value == kEPSKeepHeight || value == kEPSBothFromSettings;
  activate({o->printImageWidthInch, o->printWmessage}, width);
  activate({o->printImageHeightInch, o->printHmessage}, height);
  activate({o->printCalcImageSize}, value != kEPSBothFromSettings);
}

void OTKDlgPrint::expandDialog(int state) {
  // The state is stored even without a window, and setPrintPanelFields applies it once the form is
  // filled. Values other than 1 count as collapsed.
  expandDialog_ = state;
  otkdlgprint_window1_objects *o = pOTKDlgPrintTRKObjects_;
  if (!o) return;
  bool expanded = state == 1;
  o->printExpand->set_active(!expanded);
  activate(
      {o->printShowIcons, o->printShowElementNames, o->printNodeFontName, o->printNodeFontSize, o->printShowPageLabels,
       o->printPageLabelFontName, o->printPageLabelFontSize, o->printShowBorder, o->printShowPageNumbers,
       o->printPageNumFontName, o->printPageNumFontSize, o->printShowCropMarks, o->printCollapse},
      expanded);
  if (!expanded) {
    o->controls2->hide();
    o->fit_panels_and_frame();
    return;
  }
  o->controls2->show();
  o->fit_panels_and_frame();
  // The height is copied after the fit, so that it is the final height of the first panel; the
  // collapse button is then lined up with the expand button.
  o->controls2->set_height(o->controls1->height());
  o->printCollapse->move(o->printCollapse->x(), o->printExpand->y());
}

OTKDlgPrint *OTKDlgPrintCastDown(KWObject *object) { return dynamic_cast<OTKDlgPrint *>(object); }
