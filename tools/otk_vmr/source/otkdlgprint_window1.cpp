#include "otkdlgprint_window1.h"

#include <algorithm>
#include <string>
#include <vector>

#include "OTKMain.h"
#include "print_window_icon.h"
#include "vmr_messages.h"

// The shared set of the print window; its pointers mean nothing until objects_initialize has
// filled them.
otkdlgprint_window1_objects Otkdlgprint_window1;

namespace {

using trellik::Group;
using trellik::GroupAlign;
using trellik::GroupLayout;
using trellik::Placeable;

// Starting size of the frame and of both panels; the fit calls replace it later.
constexpr int kWindowWidth = 328;
constexpr int kWindowHeight = 400;
// Space between the right edge of controls1 and the left edge of controls2.
constexpr int kPanelGap = 2;
constexpr int kRoomToFit = 2000;
// Field widths count the characters shown, not the characters that can be entered; kStoredLength
// sets that limit.
constexpr int kWideField = 22;
constexpr int kInchField = 5;
constexpr int kFontNameField = 10;
constexpr int kFontSizeField = 3;
constexpr int kStoredLength = 80;

// The decimal fields count hundredths of an inch or of a point.
constexpr int kHundredths = 2;
struct DecimalRange {
  int lowest;
  int highest;
};
constexpr DecimalRange kPaperSide = {100, 10000};
constexpr DecimalRange kImageSide = {50, 10000};
constexpr DecimalRange kBorder = {0, 500};
constexpr DecimalRange kFontSize = {200, 5000};

// Looks up each text with vmr_label and keeps the order given, so the position of a choice in the
// call is its position in the control. The results are held as strings of their own.
std::vector<std::string> labels(std::initializer_list<const char *> texts) {
  std::vector<std::string> looked_up;
  for (const char *text : texts) looked_up.emplace_back(vmr_label(text));
  return looked_up;
}

// A null label becomes an empty one and is not passed to vmr_label. The help key is the same for
// everything placed in this window.
trellik::ItemPlace place(int x, int y, const char *label, bool hidden = false) {
  return {.x = x, .y = y, .label = label ? vmr_label(label) : "", .hidden = hidden, .help_key = kPrintWindowHelpKey};
}

// Ties a control to its set and returns it with its own type, so a create method can build,
// register and return in one expression. Groups are returned without this step, so
// otkdlgprint_window1_of is meant for controls and panels, not for groups.
template <class Control>
Control *keep(Control *control, otkdlgprint_window1_objects *objects) {
  return keep_in_set(control, objects, kPrintWindowHelpKey);
}

// A field can hold more than it shows: with shown 22 the user sees 22 characters of up to 80.
trellik::TextField *text_field(trellik::Panel &panel, int x, int y, const char *label, int shown, bool hidden = false) {
  return trellik::TextField::create(
      panel, {.item = place(x, y, label, hidden), .shown_length = shown, .stored_length = kStoredLength});
}

// The field starts at its minimum, so the value is in range from the beginning:
// printPSScaleFactor, with limits 10 and 999, starts at 10.
trellik::NumericField *numeric_field(trellik::Panel &panel, int x, int y, const char *label, int minimum, int maximum,
                                     bool hidden = false) {
  return trellik::NumericField::create(
      panel, {.text = {.item = place(x, y, label, hidden), .shown_length = kInchField, .stored_length = kStoredLength},
              .minimum = minimum,
              .maximum = maximum,
              .value = minimum});
}

trellik::NumericField *decimal_field(trellik::Panel &panel, int x, int y, const char *label, int shown,
                                     DecimalRange range) {
  return trellik::NumericField::create(
      panel, {.text = {.item = place(x, y, label), .shown_length = shown, .stored_length = kStoredLength},
              .minimum = range.lowest,
              .maximum = range.highest,
              .value = range.lowest,
              .decimals = kHundredths});
}

// One choice out of several. rows is 1 unless the caller asks for more, as printEPSScaleTo does
// with its four choices.
trellik::ExclusiveChoice *exclusive(trellik::Panel &panel, int x, int y, const char *label,
                                    std::initializer_list<const char *> choices, trellik::ChoiceNotify notify,
                                    int rows = 1, bool hidden = false) {
  return trellik::ExclusiveChoice::create(
      panel,
      {.item = place(x, y, label, hidden), .choices = labels(choices), .rows = rows, .notify = std::move(notify)});
}

// A single box: the text is its one choice, not a label, which is why the place gets a null label.
// Without a notify argument a click calls nothing, and the state has to be read from the control.
trellik::CheckBoxes *check_box(trellik::Panel &panel, int x, int y, const char *text,
                               trellik::ChoiceNotify notify = {}) {
  return trellik::CheckBoxes::create(
      panel, {.item = place(x, y, nullptr), .choices = labels({text}), .notify = std::move(notify)});
}

trellik::Button *button(trellik::Panel &panel, int x, int y, const char *label, trellik::ButtonNotify notify,
                        bool hidden = false) {
  return trellik::Button::create(panel, {.item = place(x, y, label, hidden), .notify = std::move(notify)});
}

trellik::Message *message(trellik::Panel &panel, int x, int y, const char *text) {
  return trellik::Message::create(panel, {.item = place(x, y, text)});
}

// A place: controls at one spot of which one is shown at a time, their label
// ends lined up so that the column they stand in aligns them all.
Group *place_group(trellik::Panel &panel, std::vector<Placeable *> members) {
  // First pass: find the rightmost label end. With members at x 38 and 60 and label widths of,
  // say, 90 and 66, the ends are 128 and 126, so label_end becomes 128.
  int label_end = 0;
  for (const Placeable *member : members) label_end = std::max(label_end, member->x() + member->label_width());
  // Second pass: shift each member so that its label ends there. In the same example the second
  // one moves to 128 - 66 = 62 and the first stays at 38. All take the y of the first member,
  // which its own move leaves unchanged.
  for (Placeable *member : members) member->move(label_end - member->label_width(), members.front()->y());
  // The list is moved only now, after both loops have used it.
  return Group::create(panel, {.members = std::move(members)});
}

// Lays the members out in a row starting where the first one stands. The list must not be empty,
// since front() is read.
Group *row_group(trellik::Panel &panel, std::vector<Placeable *> members, int spacing, GroupAlign align) {
  // x and y are taken before the call because the braces below move members away before their x
  // and y entries are evaluated.
  const int x = members.front()->x();
  const int y = members.front()->y();
  return Group::create(
      panel,
      {.layout = GroupLayout::row, .members = std::move(members), .x = x, .y = y, .spacing = spacing, .align = align});
}

}  // namespace

// Way back from a control to its set, used by the callbacks. The control must have gone through
// keep.
otkdlgprint_window1_objects *otkdlgprint_window1_of(const trellik::Object &control) {
  return control_set_of<otkdlgprint_window1_objects>(control);
}

// Call once, with the frame that is to own the window. A group reads its members from this object,
// so each control comes before the group that holds it and each inner group before the outer one.
// The second panel is placed by the fitted width of the first, so the left side has to be finished
// and fitted before the right side is begun.
void otkdlgprint_window1_objects::objects_initialize(trellik::Frame *owner) {
  window1 = window1_create(owner);
  controls1 = controls1_create(window1);
  printDestination = printDestination_create(controls1);
  printPrinterName = printPrinterName_create(controls1);
  printPreviewCommand = printPreviewCommand_create(controls1);
  printFileDirectory = printFileDirectory_create(controls1);
  group12 = group12_create(controls1);
  printPrinterCopies = printPrinterCopies_create(controls1);
  printFileFileName = printFileFileName_create(controls1);
  group9 = group9_create(controls1);
  printFormat = printFormat_create(controls1);
  group7 = group7_create(controls1);
  printImageWidthInch = printImageWidthInch_create(controls1);
  printPaperWidthInch = printPaperWidthInch_create(controls1);
  group1 = group1_create(controls1);
  printWmessage = printWmessage_create(controls1);
  group4 = group4_create(controls1);
  printImageHeightInch = printImageHeightInch_create(controls1);
  printPaperHeightInch = printPaperHeightInch_create(controls1);
  group2 = group2_create(controls1);
  printHmessage = printHmessage_create(controls1);
  group3 = group3_create(controls1);
  printImageBorderInch = printImageBorderInch_create(controls1);
  printPaperBorderInch = printPaperBorderInch_create(controls1);
  group5 = group5_create(controls1);
  printBordermessage = printBordermessage_create(controls1);
  group6 = group6_create(controls1);
  printEPSScaleTo = printEPSScaleTo_create(controls1);
  printPSScaleBy = printPSScaleBy_create(controls1);
  group8 = group8_create(controls1);
  group13 = group13_create(controls1);
  printPageColumns = printPageColumns_create(controls1);
  printPSScaleFactor = printPSScaleFactor_create(controls1);
  printPercentmessage = printPercentmessage_create(controls1);
  group18 = group18_create(controls1);
  group19 = group19_create(controls1);
  printCalcImageSize = printCalcImageSize_create(controls1);
  group21 = group21_create(controls1);
  printPageRows = printPageRows_create(controls1);
  printCalcPages = printCalcPages_create(controls1);
  group20 = group20_create(controls1);
  printOrientation = printOrientation_create(controls1);
  group22 = group22_create(controls1);
  printMonoOutput = printMonoOutput_create(controls1);
  printApply = printApply_create(controls1);
  printReset = printReset_create(controls1);
  printDefaults = printDefaults_create(controls1);
  group14 = group14_create(controls1);
  group24 = group24_create(controls1);
  printExpand = printExpand_create(controls1);
  group23 = group23_create(controls1);
  // Enlarges the frame first, or controls1 could not grow to its full content in the next step.
  make_room();
  controls1->fit();
  // Reads the position and width of controls1, which are final only after the fit above.
  controls2 = controls2_create(window1);
  printShowIcons = printShowIcons_create(controls2);
  printShowElementNames = printShowElementNames_create(controls2);
  printNodeFontName = printNodeFontName_create(controls2);
  printNodeFontSize = printNodeFontSize_create(controls2);
  group10 = group10_create(controls2);
  printShowPageLabels = printShowPageLabels_create(controls2);
  printPageLabelFontName = printPageLabelFontName_create(controls2);
  printPageLabelFontSize = printPageLabelFontSize_create(controls2);
  group11 = group11_create(controls2);
  printShowBorder = printShowBorder_create(controls2);
  printShowPageNumbers = printShowPageNumbers_create(controls2);
  printPageNumFontName = printPageNumFontName_create(controls2);
  printPageNumFontSize = printPageNumFontSize_create(controls2);
  group17 = group17_create(controls2);
  printShowCropMarks = printShowCropMarks_create(controls2);
  group15 = group15_create(controls2);
  printCollapse = printCollapse_create(controls2);
  group16 = group16_create(controls2);
  // Again before fitting: controls2 lies to the right of controls1 and needs room there.
  make_room();
  controls2->fit();
  // Shrinks the frame from the temporary 2000 by 2000 back to what it contains.
  window1->fit();
  // Comes last because it works from the final frame size.
  extend_panels();
}

// A panel never grows past its frame: the frame makes room before panels take their size.
void otkdlgprint_window1_objects::make_room() { window1->set_size(kRoomToFit, kRoomToFit); }

// Repeats the sizing steps of objects_initialize on a window that is already built, for use when
// the visible contents have changed. Both panels must exist. A hidden controls2 is not fitted.
void otkdlgprint_window1_objects::fit_panels_and_frame() {
  make_room();
  controls1->fit();
  if (controls2->shown()) controls2->fit();
  window1->fit();
  extend_panels();
}

// Stretches the panels to the frame's edges. With a content height of 400 and controls1 at y 0,
// controls1 becomes 400 high and keeps its width. A visible controls2 also takes the rest of the
// width: at x 330 in a frame 700 wide it gets 370.
void otkdlgprint_window1_objects::extend_panels() {
  const int bottom = window1->content_height();
  controls1->set_height(bottom - controls1->y());
  if (controls2->shown()) controls2->set_size(window1->width() - controls2->x(), bottom - controls2->y());
}

trellik::Frame *otkdlgprint_window1_objects::window1_create(trellik::Frame *owner) {
  // Bound by reference, so the addresses passed below are those of the icon's own images and not
  // of a local copy.
  const PrintWindowIcon &icon = print_window_icon();
  // Created hidden, so the window is not seen while it is being filled and resized.
  trellik::Frame *frame = trellik::Frame::create({.owner = owner,
                                                  .title = vmr_label("Vimmar Print"),
                                                  .width = kWindowWidth,
                                                  .height = kWindowHeight,
                                                  .footer = true,
                                                  .resize_corner = false,
                                                  .hidden = true,
                                                  .icon = &icon.image,
                                                  .icon_mask = &icon.mask,
                                                  .icon_label = vmr_label("Print")});
  // Lets printAnyEvent_notify_callback pick out the message that starts printing.
  frame->set_event_interposer(printAnyEvent_notify_callback);
  return keep(frame, this);
}

trellik::Panel *otkdlgprint_window1_objects::controls1_create(trellik::Frame *owner) {
  trellik::Panel *panel =
      trellik::Panel::create(*owner, {.x = 0, .y = 0, .width = kWindowWidth, .height = kWindowHeight, .border = true});
  // Only this panel gets the interposer; clicks on controls2 do not pass through it.
  panel->set_event_interposer(otkdlgprint_window1_controls1_event_callback);
  return keep(panel, this);
}

// The user's choice of destination goes to printDestinationNotify in the print dialog.
trellik::ExclusiveChoice *otkdlgprint_window1_objects::printDestination_create(trellik::Panel *owner) {
  return keep(exclusive(*owner, 48, 8, "Destination:", {"Printer", "File", "Previewer"},
                        otkdlgprint_window1_printDestination_notify_callback),
              this);
}

// This field and the next two are all created at y 39, as alternatives for one line of the window.
// None is created hidden, and this class does not pick the one to show.
trellik::TextField *otkdlgprint_window1_objects::printPrinterName_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 38, 39, "Printer Name:", kWideField), this);
}

trellik::TextField *otkdlgprint_window1_objects::printPreviewCommand_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 60, 39, "Command:", kWideField), this);
}

trellik::TextField *otkdlgprint_window1_objects::printFileDirectory_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 65, 39, "Directory:", kWideField), this);
}

// Their labels differ in length, so lining up the label ends makes the entry boxes start at the
// same x, whichever one is showing.
trellik::Group *otkdlgprint_window1_objects::group12_create(trellik::Panel *owner) {
  return place_group(*owner, {printPrinterName, printPreviewCommand, printFileDirectory});
}

// Accepts 0 to 999 and starts at 0.
trellik::NumericField *otkdlgprint_window1_objects::printPrinterCopies_create(trellik::Panel *owner) {
  return keep(numeric_field(*owner, 81, 62, "Copies:", 0, 999), this);
}

trellik::TextField *otkdlgprint_window1_objects::printFileFileName_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 103, 62, "File:", kWideField), this);
}

// Second shared line: the copies for a printer or the file name for a file.
trellik::Group *otkdlgprint_window1_objects::group9_create(trellik::Panel *owner) {
  return place_group(*owner, {printPrinterCopies, printFileFileName});
}

trellik::ExclusiveChoice *otkdlgprint_window1_objects::printFormat_create(trellik::Panel *owner) {
  return keep(
      exclusive(*owner, 8, 85, "PostScript Format:", {"PS", "EPS"}, otkdlgprint_window1_printFormat_notify_callback),
      this);
}

// With a single member the place leaves it where it is: label_end is its own label end, so it
// moves to its own x.
trellik::Group *otkdlgprint_window1_objects::group7_create(trellik::Panel *owner) {
  return place_group(*owner, {printFormat});
}

trellik::NumericField *otkdlgprint_window1_objects::printImageWidthInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 43, 116, "Image Width:", kInchField, kImageSide), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPaperWidthInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 46, 116, "Paper Width:", kInchField, kPaperSide), this);
}

// Image and paper width share the line; the height and border lines below are built the same way.
trellik::Group *otkdlgprint_window1_objects::group1_create(trellik::Panel *owner) {
  return place_group(*owner, {printImageWidthInch, printPaperWidthInch});
}

trellik::Message *otkdlgprint_window1_objects::printWmessage_create(trellik::Panel *owner) {
  return keep(message(*owner, 183, 118, "inches"), this);
}

// The unit stands outside group1, so one message serves both alternatives of the line.
trellik::Group *otkdlgprint_window1_objects::group4_create(trellik::Panel *owner) {
  return row_group(*owner, {group1, printWmessage}, 4, GroupAlign::bottom_edges);
}

trellik::NumericField *otkdlgprint_window1_objects::printImageHeightInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 37, 139, "Image Height:", kInchField, kImageSide), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPaperHeightInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 40, 139, "Paper Height:", kInchField, kPaperSide), this);
}

trellik::Group *otkdlgprint_window1_objects::group2_create(trellik::Panel *owner) {
  return place_group(*owner, {printImageHeightInch, printPaperHeightInch});
}

trellik::Message *otkdlgprint_window1_objects::printHmessage_create(trellik::Panel *owner) {
  return keep(message(*owner, 183, 141, "inches"), this);
}

// Nests group2 in a row as group4 does with group1.
trellik::Group *otkdlgprint_window1_objects::group3_create(trellik::Panel *owner) {
  return row_group(*owner, {group2, printHmessage}, 4, GroupAlign::bottom_edges);
}

trellik::NumericField *otkdlgprint_window1_objects::printImageBorderInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 37, 162, "Image Border:", kInchField, kBorder), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPaperBorderInch_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 47, 162, "Page Border:", kInchField, kBorder), this);
}

trellik::Group *otkdlgprint_window1_objects::group5_create(trellik::Panel *owner) {
  return place_group(*owner, {printImageBorderInch, printPaperBorderInch});
}

trellik::Message *otkdlgprint_window1_objects::printBordermessage_create(trellik::Panel *owner) {
  return keep(message(*owner, 183, 164, "inches"), this);
}

// Last of the three measure lines, again a shared spot followed by its unit.
trellik::Group *otkdlgprint_window1_objects::group6_create(trellik::Panel *owner) {
  return row_group(*owner, {group5, printBordermessage}, 4, GroupAlign::bottom_edges);
}

// Four choices in two rows, so it is taller than printPSScaleBy, which shares its spot.
trellik::ExclusiveChoice *otkdlgprint_window1_objects::printEPSScaleTo_create(trellik::Panel *owner) {
  return keep(exclusive(*owner, 71, 185, "Scale To:", {"Actual Size", "Width", "Height", "Both"},
                        otkdlgprint_window1_printEPSScaleTo_notify_callback, 2),
              this);
}

trellik::ExclusiveChoice *otkdlgprint_window1_objects::printPSScaleBy_create(trellik::Panel *owner) {
  return keep(
      exclusive(*owner, 71, 185, "Scale By:", {"Pages", "Percent"}, otkdlgprint_window1_printPSScaleBy_notify_callback),
      this);
}

// The two scale settings are alternatives: one offers targets to scale to, the other a way to
// scale by.
trellik::Group *otkdlgprint_window1_objects::group8_create(trellik::Panel *owner) {
  return place_group(*owner, {printEPSScaleTo, printPSScaleBy});
}

// Wraps group8 alone; group22 lists this outer group, so changes to the scale line belong inside
// it.
trellik::Group *otkdlgprint_window1_objects::group13_create(trellik::Panel *owner) {
  return place_group(*owner, {group8});
}

// From 1 to 100, starting at 1, so a page count of zero cannot arise from the starting value.
trellik::NumericField *otkdlgprint_window1_objects::printPageColumns_create(trellik::Panel *owner) {
  return keep(numeric_field(*owner, 31, 239, "Page Columns:", 1, 100), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPSScaleFactor_create(trellik::Panel *owner) {
  return keep(numeric_field(*owner, 47, 239, "Scale Factor:", 10, 999), this);
}

trellik::Message *otkdlgprint_window1_objects::printPercentmessage_create(trellik::Panel *owner) {
  return keep(message(*owner, 218, 241, "percent"), this);
}

// Joins the factor with its word "percent", so that group19 can treat the two as one alternative
// to printPageColumns.
trellik::Group *otkdlgprint_window1_objects::group18_create(trellik::Panel *owner) {
  return row_group(*owner, {printPSScaleFactor, printPercentmessage}, 4, GroupAlign::bottom_edges);
}

trellik::Group *otkdlgprint_window1_objects::group19_create(trellik::Panel *owner) {
  return place_group(*owner, {printPageColumns, group18});
}

trellik::Button *otkdlgprint_window1_objects::printCalcImageSize_create(trellik::Panel *owner) {
  return keep(button(*owner, 160, 239, "Calculate Size", printCalcImageSize_notify_callback), this);
}

// The button stands beside group19 and so keeps its place next to either the columns or the scale
// factor.
trellik::Group *otkdlgprint_window1_objects::group21_create(trellik::Panel *owner) {
  return row_group(*owner, {group19, printCalcImageSize}, 8, GroupAlign::centred);
}

trellik::NumericField *otkdlgprint_window1_objects::printPageRows_create(trellik::Panel *owner) {
  return keep(numeric_field(*owner, 56, 266, "Page Rows:", 1, 100), this);
}

// Has its own callback, but that callback calls the same dialog method as the one of
// printCalcImageSize.
trellik::Button *otkdlgprint_window1_objects::printCalcPages_create(trellik::Panel *owner) {
  return keep(button(*owner, 100, 266, "Calculate Pages", printCalcPages_notify_callback), this);
}

trellik::Group *otkdlgprint_window1_objects::group20_create(trellik::Panel *owner) {
  return row_group(*owner, {printPageRows, printCalcPages}, 8, GroupAlign::centred);
}

// The empty notify means a change of orientation triggers no call; the choice has to be read when
// it is needed.
trellik::ExclusiveChoice *otkdlgprint_window1_objects::printOrientation_create(trellik::Panel *owner) {
  return keep(exclusive(*owner, 49, 293, "Orientation:", {"Upright", "Sideways"}, {}), this);
}

// Stacks the lines from top to bottom in the order listed, which is not the order of the group
// numbers: group4 (width) comes before group3 (height). Aligning on labels works across the shared
// spots because place_group has already given the members of each spot a common label end.
trellik::Group *otkdlgprint_window1_objects::group22_create(trellik::Panel *owner) {
  return Group::create(*owner, {.layout = GroupLayout::column,
                                .members = {printDestination, group12, group9, group7, group4, group3, group6, group13,
                                            group21, group20, printOrientation},
                                .spacing = 8,
                                .align = GroupAlign::labels});
}

// Stands outside group22 because it has no label to align on; group24 centres it instead.
trellik::CheckBoxes *otkdlgprint_window1_objects::printMonoOutput_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 86, 326, "Monchrome Printer"), this);
}

trellik::Button *otkdlgprint_window1_objects::printApply_create(trellik::Panel *owner) {
  return keep(button(*owner, 73, 359, "Print", printApply_notify_callback), this);
}

trellik::Button *otkdlgprint_window1_objects::printReset_create(trellik::Panel *owner) {
  return keep(button(*owner, 125, 359, "Reset", printReset_notify_callback), this);
}

trellik::Button *otkdlgprint_window1_objects::printDefaults_create(trellik::Panel *owner) {
  return keep(button(*owner, 180, 359, "Defaults", printDefaults_notify_callback), this);
}

// Print, Reset and Defaults as one row, so that group24 can centre them together.
trellik::Group *otkdlgprint_window1_objects::group14_create(trellik::Panel *owner) {
  return row_group(*owner, {printApply, printReset, printDefaults}, 4, GroupAlign::centred);
}

// The whole left side except the expand button. It is anchored with an offset of 8 each way, which
// fixes the margin at the top left.
trellik::Group *otkdlgprint_window1_objects::group24_create(trellik::Panel *owner) {
  return Group::create(*owner, {.layout = GroupLayout::column,
                                .members = {group22, printMonoOutput, group14},
                                .spacing = 10,
                                .align = GroupAlign::centred,
                                .anchored = true,
                                .anchor = {.dx = 8, .dy = 8}});
}

trellik::Button *otkdlgprint_window1_objects::printExpand_create(trellik::Panel *owner) {
  return keep(button(*owner, 289, 359, "+", printExpand_notify_callback), this);
}

// Exists to anchor the single button: its bottom right corner is tied to the bottom right corner
// of group24, so it follows when that group changes size. group24 must therefore be created first.
trellik::Group *otkdlgprint_window1_objects::group23_create(trellik::Panel *owner) {
  return Group::create(*owner, {.members = {printExpand},
                                .anchored = true,
                                .anchor = {.to = group24,
                                           .to_corner = trellik::Corner::bottom_right,
                                           .own_corner = trellik::Corner::bottom_right}});
}

// With controls1 at x 0 and fitted to a width of 328, this panel starts at 0 + 328 + 2 = 330. It
// begins hidden, so extend_panels skips it until it is shown.
trellik::Panel *otkdlgprint_window1_objects::controls2_create(trellik::Frame *owner) {
  return keep(trellik::Panel::create(*owner, {.x = controls1->x() + controls1->width() + kPanelGap,
                                              .y = 0,
                                              .width = kWindowWidth,
                                              .height = kWindowHeight,
                                              .border = true,
                                              .hidden = true}),
              this);
}

trellik::CheckBoxes *otkdlgprint_window1_objects::printShowIcons_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 16, 16, "Show element icons"), this);
}

// The callback reads the font field pointers when the box is clicked, so the fields may be created
// after the box.
trellik::CheckBoxes *otkdlgprint_window1_objects::printShowElementNames_create(trellik::Panel *owner) {
  return keep(
      check_box(*owner, 16, 47, "Show element names", otkdlgprint_window1_printShowElementNames_notify_callback), this);
}

trellik::TextField *otkdlgprint_window1_objects::printNodeFontName_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 16, 78, "Font Name:", kFontNameField), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printNodeFontSize_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 187, 78, "Size:", kFontSizeField, kFontSize), this);
}

// Font name and size on one line, 8 apart; group11 and group17 repeat this for the other two
// fonts.
trellik::Group *otkdlgprint_window1_objects::group10_create(trellik::Panel *owner) {
  return row_group(*owner, {printNodeFontName, printNodeFontSize}, 8, GroupAlign::centred);
}

trellik::CheckBoxes *otkdlgprint_window1_objects::printShowPageLabels_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 16, 101, "Show page label", otkdlgprint_window1_printShowPageLabels_notify_callback),
              this);
}

trellik::TextField *otkdlgprint_window1_objects::printPageLabelFontName_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 16, 132, "Font Name:", kFontNameField), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPageLabelFontSize_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 187, 132, "Size:", kFontSizeField, kFontSize), this);
}

trellik::Group *otkdlgprint_window1_objects::group11_create(trellik::Panel *owner) {
  return row_group(*owner, {printPageLabelFontName, printPageLabelFontSize}, 8, GroupAlign::centred);
}

// No callback, as with the icon and crop mark boxes: these options have no dependent fields.
trellik::CheckBoxes *otkdlgprint_window1_objects::printShowBorder_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 16, 155, "Show page border"), this);
}

// Like the element name box, it is connected to a callback that works on the two fields created
// next.
trellik::CheckBoxes *otkdlgprint_window1_objects::printShowPageNumbers_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 16, 186, "Show page numbers", otkdlgprint_window1_printShowPageNumbers_notify_callback),
              this);
}

trellik::TextField *otkdlgprint_window1_objects::printPageNumFontName_create(trellik::Panel *owner) {
  return keep(text_field(*owner, 16, 217, "Font Name:", kFontNameField), this);
}

trellik::NumericField *otkdlgprint_window1_objects::printPageNumFontSize_create(trellik::Panel *owner) {
  return keep(decimal_field(*owner, 187, 217, "Size:", kFontSizeField, kFontSize), this);
}

trellik::Group *otkdlgprint_window1_objects::group17_create(trellik::Panel *owner) {
  return row_group(*owner, {printPageNumFontName, printPageNumFontSize}, 8, GroupAlign::centred);
}

trellik::CheckBoxes *otkdlgprint_window1_objects::printShowCropMarks_create(trellik::Panel *owner) {
  return keep(check_box(*owner, 16, 240, "Show crop marks"), this);
}

// Aligned on left edges, not on labels, because check boxes and labelled font rows are mixed here.
// The offset of 16 each way is the margin of the panel.
trellik::Group *otkdlgprint_window1_objects::group15_create(trellik::Panel *owner) {
  return Group::create(*owner,
                       {.layout = GroupLayout::column,
                        .members = {printShowIcons, printShowElementNames, group10, printShowPageLabels, group11,
                                    printShowBorder, printShowPageNumbers, group17, printShowCropMarks},
                        .spacing = 8,
                        .align = GroupAlign::left_edges,
                        .anchored = true,
                        .anchor = {.dx = 16, .dy = 16}});
}

trellik::Button *otkdlgprint_window1_objects::printCollapse_create(trellik::Panel *owner) {
  return keep(button(*owner, 16, 359, "-", printCollapse_notify_callback), this);
}

// Anchored by its bottom left corner: dx 16 lines the button up with the margin of group15, and
// the negative dy lifts it 22 from the bottom. Tying it to the bottom keeps it in place there when
// extend_panels changes the height of the panel.
trellik::Group *otkdlgprint_window1_objects::group16_create(trellik::Panel *owner) {
  return Group::create(*owner, {.members = {printCollapse},
                                .anchored = true,
                                .anchor = {.to_corner = trellik::Corner::bottom_left,
                                           .own_corner = trellik::Corner::bottom_left,
                                           .dx = 16,
                                           .dy = -22}});
}
