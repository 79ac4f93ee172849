// The print window's notify callbacks: each finds the control set its control
// keeps and hands the event to the print dialog.
#include "OTKDlgPrint.h"
#include "otkdlgprint_window1.h"
#include "trellik/event.h"

namespace {

// The node font and page number boxes make both their fields active only when
// switched on; the page label box makes them active either way.
void activate_font_fields(trellik::TextField *name, trellik::TextField *size, bool name_too) {
  size->set_active(true);
  if (name_too) name->set_active(true);
}

}  // namespace

// pOTKDlgPrintGlobal must be set before any event arrives, as no callback tests it. The button's
// address travels as a number that identifies the item, which needs an unsigned long as wide as a
// pointer.
void printApply_notify_callback(trellik::Button &item) {
  pOTKDlgPrintGlobal->printApply(otkdlgprint_window1_of(item), reinterpret_cast<unsigned long>(&item), nullptr);
}

void printReset_notify_callback(trellik::Button &item) {
  pOTKDlgPrintGlobal->printReset(otkdlgprint_window1_of(item), reinterpret_cast<unsigned long>(&item), nullptr);
}

void printDefaults_notify_callback(trellik::Button &item) {
  pOTKDlgPrintGlobal->printDefaults(otkdlgprint_window1_of(item), reinterpret_cast<unsigned long>(&item), nullptr);
}

// Both calculate buttons end in printCalcButtonNotify, so the item number is the only argument
// that differs between them.
void printCalcPages_notify_callback(trellik::Button &item) {
  pOTKDlgPrintGlobal->printCalcButtonNotify(otkdlgprint_window1_of(item), reinterpret_cast<unsigned long>(&item),
                                            nullptr);
}

void printCalcImageSize_notify_callback(trellik::Button &item) {
  pOTKDlgPrintGlobal->printCalcButtonNotify(otkdlgprint_window1_of(item), reinterpret_cast<unsigned long>(&item),
                                            nullptr);
}

// The argument is the wanted state: 1 for expanded, 0 for collapsed.
void printExpand_notify_callback(trellik::Button &) { pOTKDlgPrintGlobal->expandDialog(1); }

void printCollapse_notify_callback(trellik::Button &) { pOTKDlgPrintGlobal->expandDialog(0); }

void otkdlgprint_window1_printDestination_notify_callback(trellik::Choice &, int value) {
  pOTKDlgPrintGlobal->printDestinationNotify(value);
}

void otkdlgprint_window1_printFormat_notify_callback(trellik::Choice &, int value) {
  pOTKDlgPrintGlobal->printFormatNotify(value);
}

void otkdlgprint_window1_printPSScaleBy_notify_callback(trellik::Choice &, int value) {
  pOTKDlgPrintGlobal->printPSScaleByNotify(value);
}

void otkdlgprint_window1_printEPSScaleTo_notify_callback(trellik::Choice &, int value) {
  pOTKDlgPrintGlobal->printEPSScaleToNotify(value);
}

// The control has one box, so bit 0 of value is its state: 1 & 1 gives true, 0 & 1 gives false.
void otkdlgprint_window1_printShowElementNames_notify_callback(trellik::Choice &item, int value) {
  otkdlgprint_window1_objects *objects = otkdlgprint_window1_of(item);
  activate_font_fields(objects->printNodeFontName, objects->printNodeFontSize, value & 1);
}

void otkdlgprint_window1_printShowPageNumbers_notify_callback(trellik::Choice &item, int value) {
  otkdlgprint_window1_objects *objects = otkdlgprint_window1_of(item);
  activate_font_fields(objects->printPageNumFontName, objects->printPageNumFontSize, value & 1);
}

void otkdlgprint_window1_printShowPageLabels_notify_callback(trellik::Choice &item, int) {
  otkdlgprint_window1_objects *objects = otkdlgprint_window1_of(item);
  activate_font_fields(objects->printPageLabelFontName, objects->printPageLabelFontSize, true);
}

// Sees the panel's events through the interposer set in controls1_create and passes on mouse
// button presses and releases.
void otkdlgprint_window1_controls1_event_callback(trellik::Panel &panel, const trellik::Event &event) {
  if (event.kind() == trellik::EventKind::button_press || event.kind() == trellik::EventKind::button_release)
    printControlAreaSelect_notify_callback(panel, event);
}

// Acts on the release of button 1 alone, so presses passed on from above end here.
void printControlAreaSelect_notify_callback(trellik::Panel &panel, const trellik::Event &event) {
  if (event.kind() != trellik::EventKind::button_release || event.button() != 1) return;
  const trellik::Button *expand = otkdlgprint_window1_of(panel)->printExpand;
  // The right and bottom edges are exclusive: a release at x equal to expand->x() counts as on the
  // button, one at x equal to expand->right() does not.
  bool on_expand = event.x() >= expand->x() && event.x() < expand->right() && event.y() >= expand->y() &&
                   event.y() < expand->bottom();
  // Elsewhere on the panel the click replaces the status text with a single space; on the expand
  // button the status is left as it is.
  if (!on_expand) pOTKDlgPrintGlobal->displayStatus(" ", 0);
}

// Set as the frame's interposer in window1_create. Client messages of another type, and other
// events, are ignored here.
void printAnyEvent_notify_callback(trellik::Frame &, const trellik::Event &event) {
  if (event.kind() == trellik::EventKind::client_message && event.message_type() == kPrintStartMessageType)
    pOTKDlgPrintGlobal->processClientMessage(event);
}
