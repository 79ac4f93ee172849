// The print window's control set: a main panel with destination, format,
// sizes, scaling, orientation, colour and the buttons, and the display-options
// panel beside it that "+" and "-" show and hide.
#pragma once

#include "trellik/button.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/text_field.h"

// Every control of the print window carries this help key.
inline constexpr const char *kPrintWindowHelpKey = "vmr:printWindow";

// Each control has a virtual creator and a pointer field of the same name, and both lists run in
// the same order: printApply_create goes with printApply. Adding or removing a control means
// changing both lists and its place in the creation order. The fields are plain pointers that
// start null, so code that runs before objects_initialize has finished can meet a control that is
// not there yet.
class otkdlgprint_window1_objects {
 public:
  // Lets a derived set be deleted through a base pointer. Being defaulted, it deletes none of the
  // controls the raw pointers refer to, so their lifetime does not end with the set.
  virtual ~otkdlgprint_window1_objects() = default;
  // Creates the controls in creation order, the frame under owner (null: a new
  // top-level frame), and fits the panels and the frame.
  void objects_initialize(trellik::Frame *owner);
  // Fits the main panel, the options panel when shown, then the frame.
  void fit_panels_and_frame();

  // Virtual creators let a derived set replace one control and keep the rest. Calls made from a
  // base constructor would still reach the base versions, so creation has to wait for
  // objects_initialize, after the object is complete. A null owner is valid here, because the
  // frame can stand at top level.
  virtual trellik::Frame *window1_create(trellik::Frame *owner);
  // Both panels take the frame as owner, while the creators of controls and groups take a panel.
  // That fixes the order: the frame, then a panel, then whatever lies on that panel.
  virtual trellik::Panel *controls1_create(trellik::Frame *owner);
  virtual trellik::ExclusiveChoice *printDestination_create(trellik::Panel *owner);
  virtual trellik::TextField *printPrinterName_create(trellik::Panel *owner);
  virtual trellik::TextField *printPreviewCommand_create(trellik::Panel *owner);
  virtual trellik::TextField *printFileDirectory_create(trellik::Panel *owner);
  // A group creator has no parameter for the group's members, just the panel. The controls it
  // arranges have to be reached some other way, such as through the fields, and so must exist
  // before it runs. The group numbers give no hint of the order: group12 and group9 come before
  // group1.
  virtual trellik::Group *group12_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPrinterCopies_create(trellik::Panel *owner);
  virtual trellik::TextField *printFileFileName_create(trellik::Panel *owner);
  virtual trellik::Group *group9_create(trellik::Panel *owner);
  virtual trellik::ExclusiveChoice *printFormat_create(trellik::Panel *owner);
  virtual trellik::Group *group7_create(trellik::Panel *owner);
  // Width, height and border follow one pattern of five steps: the image field, the paper field, a
  // group, a message and a second group. For the width these are printImageWidthInch,
  // printPaperWidthInch, group1, printWmessage and group4.
  virtual trellik::NumericField *printImageWidthInch_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPaperWidthInch_create(trellik::Panel *owner);
  virtual trellik::Group *group1_create(trellik::Panel *owner);
  virtual trellik::Message *printWmessage_create(trellik::Panel *owner);
  virtual trellik::Group *group4_create(trellik::Panel *owner);
  virtual trellik::NumericField *printImageHeightInch_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPaperHeightInch_create(trellik::Panel *owner);
  virtual trellik::Group *group2_create(trellik::Panel *owner);
  virtual trellik::Message *printHmessage_create(trellik::Panel *owner);
  virtual trellik::Group *group3_create(trellik::Panel *owner);
  virtual trellik::NumericField *printImageBorderInch_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPaperBorderInch_create(trellik::Panel *owner);
  virtual trellik::Group *group5_create(trellik::Panel *owner);
  virtual trellik::Message *printBordermessage_create(trellik::Panel *owner);
  virtual trellik::Group *group6_create(trellik::Panel *owner);
  // The two scaling choices have separate notify callbacks with the same signature. The compiler
  // would accept the callbacks swapped, so each has to be matched to its control by name.
  virtual trellik::ExclusiveChoice *printEPSScaleTo_create(trellik::Panel *owner);
  virtual trellik::ExclusiveChoice *printPSScaleBy_create(trellik::Panel *owner);
  virtual trellik::Group *group8_create(trellik::Panel *owner);
  virtual trellik::Group *group13_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPageColumns_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPSScaleFactor_create(trellik::Panel *owner);
  virtual trellik::Message *printPercentmessage_create(trellik::Panel *owner);
  virtual trellik::Group *group18_create(trellik::Panel *owner);
  virtual trellik::Group *group19_create(trellik::Panel *owner);
  virtual trellik::Button *printCalcImageSize_create(trellik::Panel *owner);
  virtual trellik::Group *group21_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPageRows_create(trellik::Panel *owner);
  virtual trellik::Button *printCalcPages_create(trellik::Panel *owner);
  virtual trellik::Group *group20_create(trellik::Panel *owner);
  // The one exclusive choice with no notify callback of its own among those declared below.
  virtual trellik::ExclusiveChoice *printOrientation_create(trellik::Panel *owner);
  virtual trellik::Group *group22_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *printMonoOutput_create(trellik::Panel *owner);
  virtual trellik::Button *printApply_create(trellik::Panel *owner);
  virtual trellik::Button *printReset_create(trellik::Panel *owner);
  virtual trellik::Button *printDefaults_create(trellik::Panel *owner);
  virtual trellik::Group *group14_create(trellik::Panel *owner);
  virtual trellik::Group *group24_create(trellik::Panel *owner);
  // Declared ahead of controls2, the panel it shows. In that order controls2 is still null while
  // this button is being made, so the creator cannot use it; the callback can, once creation is
  // complete.
  virtual trellik::Button *printExpand_create(trellik::Panel *owner);
  virtual trellik::Group *group23_create(trellik::Panel *owner);
  // From here on the creators belong to the options panel. Their owner has the same type as
  // before, so passing controls1 by mistake would compile and put the control on the wrong panel.
  virtual trellik::Panel *controls2_create(trellik::Frame *owner);
  virtual trellik::CheckBoxes *printShowIcons_create(trellik::Panel *owner);
  // Element names, page labels and page numbers share a pattern: a check box, a font name, a font
  // size and a group that follows them. These three check boxes are also the ones with notify
  // callbacks below.
  virtual trellik::CheckBoxes *printShowElementNames_create(trellik::Panel *owner);
  virtual trellik::TextField *printNodeFontName_create(trellik::Panel *owner);
  virtual trellik::NumericField *printNodeFontSize_create(trellik::Panel *owner);
  virtual trellik::Group *group10_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *printShowPageLabels_create(trellik::Panel *owner);
  virtual trellik::TextField *printPageLabelFontName_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPageLabelFontSize_create(trellik::Panel *owner);
  virtual trellik::Group *group11_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *printShowBorder_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *printShowPageNumbers_create(trellik::Panel *owner);
  virtual trellik::TextField *printPageNumFontName_create(trellik::Panel *owner);
  virtual trellik::NumericField *printPageNumFontSize_create(trellik::Panel *owner);
  virtual trellik::Group *group17_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *printShowCropMarks_create(trellik::Panel *owner);
  virtual trellik::Group *group15_create(trellik::Panel *owner);
  virtual trellik::Button *printCollapse_create(trellik::Panel *owner);
  virtual trellik::Group *group16_create(trellik::Panel *owner);

  // Null until the frame has been created. The same holds for the fields below, each of which has
  // its creator above.
  trellik::Frame *window1 = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::ExclusiveChoice *printDestination = nullptr;
  trellik::TextField *printPrinterName = nullptr;
  trellik::TextField *printPreviewCommand = nullptr;
  trellik::TextField *printFileDirectory = nullptr;
  trellik::Group *group12 = nullptr;
  trellik::NumericField *printPrinterCopies = nullptr;
  trellik::TextField *printFileFileName = nullptr;
  trellik::Group *group9 = nullptr;
  trellik::ExclusiveChoice *printFormat = nullptr;
  trellik::Group *group7 = nullptr;
  trellik::NumericField *printImageWidthInch = nullptr;
  trellik::NumericField *printPaperWidthInch = nullptr;
  trellik::Group *group1 = nullptr;
  trellik::Message *printWmessage = nullptr;
  trellik::Group *group4 = nullptr;
  trellik::NumericField *printImageHeightInch = nullptr;
  trellik::NumericField *printPaperHeightInch = nullptr;
  trellik::Group *group2 = nullptr;
  trellik::Message *printHmessage = nullptr;
  trellik::Group *group3 = nullptr;
  trellik::NumericField *printImageBorderInch = nullptr;
  trellik::NumericField *printPaperBorderInch = nullptr;
  trellik::Group *group5 = nullptr;
  trellik::Message *printBordermessage = nullptr;
  trellik::Group *group6 = nullptr;
  trellik::ExclusiveChoice *printEPSScaleTo = nullptr;
  trellik::ExclusiveChoice *printPSScaleBy = nullptr;
  trellik::Group *group8 = nullptr;
  trellik::Group *group13 = nullptr;
  trellik::NumericField *printPageColumns = nullptr;
  trellik::NumericField *printPSScaleFactor = nullptr;
  trellik::Message *printPercentmessage = nullptr;
  trellik::Group *group18 = nullptr;
  trellik::Group *group19 = nullptr;
  trellik::Button *printCalcImageSize = nullptr;
  trellik::Group *group21 = nullptr;
  trellik::NumericField *printPageRows = nullptr;
  trellik::Button *printCalcPages = nullptr;
  trellik::Group *group20 = nullptr;
  trellik::ExclusiveChoice *printOrientation = nullptr;
  trellik::Group *group22 = nullptr;
  trellik::CheckBoxes *printMonoOutput = nullptr;
  trellik::Button *printApply = nullptr;
  trellik::Button *printReset = nullptr;
  trellik::Button *printDefaults = nullptr;
  trellik::Group *group14 = nullptr;
  trellik::Group *group24 = nullptr;
  trellik::Button *printExpand = nullptr;
  trellik::Group *group23 = nullptr;
  // A non-null pointer says that the panel exists, not that it is visible: it can be hidden and
  // shown again. Fitting has to ask the panel itself whether it is shown.
  trellik::Panel *controls2 = nullptr;
  trellik::CheckBoxes *printShowIcons = nullptr;
  trellik::CheckBoxes *printShowElementNames = nullptr;
  trellik::TextField *printNodeFontName = nullptr;
  trellik::NumericField *printNodeFontSize = nullptr;
  trellik::Group *group10 = nullptr;
  trellik::CheckBoxes *printShowPageLabels = nullptr;
  trellik::TextField *printPageLabelFontName = nullptr;
  trellik::NumericField *printPageLabelFontSize = nullptr;
  trellik::Group *group11 = nullptr;
  trellik::CheckBoxes *printShowBorder = nullptr;
  trellik::CheckBoxes *printShowPageNumbers = nullptr;
  trellik::TextField *printPageNumFontName = nullptr;
  trellik::NumericField *printPageNumFontSize = nullptr;
  trellik::Group *group17 = nullptr;
  trellik::CheckBoxes *printShowCropMarks = nullptr;
  trellik::Group *group15 = nullptr;
  trellik::Button *printCollapse = nullptr;
  trellik::Group *group16 = nullptr;

 private:
  // Takes no arguments and returns nothing, so it has to work from the controls the fields point
  // to, and is of use only once they exist.
  void make_room();
  // Both panels reach the frame's right and bottom edges.
  void extend_panels();
};

// The one control set of the process.
extern otkdlgprint_window1_objects Otkdlgprint_window1;

// The control set a control of the window keeps under INSTANCE.
otkdlgprint_window1_objects *otkdlgprint_window1_of(const trellik::Object &control);

// Notify callbacks: each finds its control set and calls the dialog.
void printApply_notify_callback(trellik::Button &item);
// The button is the only argument, so the control set has to come from the key data stored under
// INSTANCE. That key must be set before the button can be pressed.
void printReset_notify_callback(trellik::Button &item);
void printDefaults_notify_callback(trellik::Button &item);
void printCalcPages_notify_callback(trellik::Button &item);
void printCalcImageSize_notify_callback(trellik::Button &item);
// Showing or hiding the options panel changes the space the frame needs, which is why fitting
// treats that panel as optional and handles the frame last.
void printExpand_notify_callback(trellik::Button &item);
void printCollapse_notify_callback(trellik::Button &item);
// The item arrives as the general Choice type, so one signature serves exclusive choices and check
// boxes alike. What the integer means therefore depends on the kind of control the callback is
// attached to.
void otkdlgprint_window1_printDestination_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printFormat_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printPSScaleBy_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printEPSScaleTo_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printShowElementNames_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printShowPageNumbers_notify_callback(trellik::Choice &item, int value);
void otkdlgprint_window1_printShowPageLabels_notify_callback(trellik::Choice &item, int value);
// Has the same signature as printControlAreaSelect_notify_callback, so the compiler cannot tell
// the two apart when they are attached to a panel.
void otkdlgprint_window1_controls1_event_callback(trellik::Panel &panel, const trellik::Event &event);
void printControlAreaSelect_notify_callback(trellik::Panel &panel, const trellik::Event &event);
// Takes the frame instead of a panel, so the set is looked up from the frame, which therefore
// needs the INSTANCE key just as the controls do.
void printAnyEvent_notify_callback(trellik::Frame &frame, const trellik::Event &event);
