// The print window's controls and the rules that show, hide, activate and
// deactivate them, worked as a user would on the test display.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cmath>
#include <memory>

#include "print_fixture.h"
#include "typed_field_rows.h"
#include "../trellik/xtest_driver.h"

namespace {

using vmr_test::PrintWindowTest;
using Objects = otkdlgprint_window1_objects;

// Every control that carries a label or choices, with them as shown.
struct LabelRow {
  // Printed when a check fails. The label would not do, as "inches", "Size:" and "Font Name:" each
  // occur several times.
  const char *name;
  // A function and not a pointer, because the table is built before a window exists; it is called
  // with the controls of the window under test.
  std::function<trellik::Item *(Objects &)> control;
  std::string label;
  // Empty for a control without choices. The test relies on this to decide whether the item may be
  // treated as a Choice.
  std::vector<std::string> choices;
};

// Expands to the first two members of a LabelRow, the control's name as text and the function that
// finds it, so that the two cannot drift apart. The stated return type turns the various control
// types into a plain Item pointer.
#define ITEM(member) #member, [](Objects & o) -> trellik::Item * { return o.member; }

// A check box has an empty label and its text as its single choice, so a row for one differs from
// a row for a button, which has a label and no choices.
const std::vector<LabelRow> kLabels = {
    {ITEM(printDestination), "Destination:", {"Printer", "File", "Previewer"}},
    {ITEM(printPrinterName), "Printer Name:", {}},
    {ITEM(printPreviewCommand), "Command:", {}},
    {ITEM(printFileDirectory), "Directory:", {}},
    {ITEM(printPrinterCopies), "Copies:", {}},
    {ITEM(printFileFileName), "File:", {}},
    {ITEM(printFormat), "PostScript Format:", {"PS", "EPS"}},
    {ITEM(printImageWidthInch), "Image Width:", {}},
    {ITEM(printPaperWidthInch), "Paper Width:", {}},
    {ITEM(printWmessage), "inches", {}},
    {ITEM(printImageHeightInch), "Image Height:", {}},
    {ITEM(printPaperHeightInch), "Paper Height:", {}},
    {ITEM(printHmessage), "inches", {}},
    {ITEM(printImageBorderInch), "Image Border:", {}},
    {ITEM(printPaperBorderInch), "Page Border:", {}},
    {ITEM(printBordermessage), "inches", {}},
    {ITEM(printEPSScaleTo), "Scale To:", {"Actual Size", "Width", "Height", "Both"}},
    {ITEM(printPSScaleBy), "Scale By:", {"Pages", "Percent"}},
    {ITEM(printPageColumns), "Page Columns:", {}},
    {ITEM(printPSScaleFactor), "Scale Factor:", {}},
    {ITEM(printPercentmessage), "percent", {}},
    {ITEM(printCalcImageSize), "Calculate Size", {}},
    {ITEM(printPageRows), "Page Rows:", {}},
    {ITEM(printCalcPages), "Calculate Pages", {}},
    {ITEM(printOrientation), "Orientation:", {"Upright", "Sideways"}},
    {ITEM(printMonoOutput), "", {"Monchrome Printer"}},
    {ITEM(printApply), "Print", {}},
    {ITEM(printReset), "Reset", {}},
    {ITEM(printDefaults), "Defaults", {}},
    {ITEM(printExpand), "+", {}},
    {ITEM(printShowIcons), "", {"Show element icons"}},
    {ITEM(printShowElementNames), "", {"Show element names"}},
    {ITEM(printNodeFontName), "Font Name:", {}},
    {ITEM(printNodeFontSize), "Size:", {}},
    {ITEM(printShowPageLabels), "", {"Show page label"}},
    {ITEM(printPageLabelFontName), "Font Name:", {}},
    {ITEM(printPageLabelFontSize), "Size:", {}},
    {ITEM(printShowBorder), "", {"Show page border"}},
    {ITEM(printShowPageNumbers), "", {"Show page numbers"}},
    {ITEM(printPageNumFontName), "Font Name:", {}},
    {ITEM(printPageNumFontSize), "Size:", {}},
    {ITEM(printShowCropMarks), "", {"Show crop marks"}},
    {ITEM(printCollapse), "-", {}},
};

TEST_F(PrintWindowTest, EveryControlCarriesItsLabelHelpKeyAndControlSet) {
  EXPECT_EQ(controls().window1->title(), "Vimmar(tester)");
  EXPECT_EQ(controls().window1->icon_label(), "Print");
  EXPECT_FALSE(controls().window1->resize_corner());
  EXPECT_TRUE(controls().window1->has_footer());
  for (const LabelRow &row : kLabels) {
    SCOPED_TRACE(row.name);
    trellik::Item *item = row.control(controls());
    if (row.choices.empty()) {
      EXPECT_EQ(item->label(), row.label);
    } else {
      // The cast is not checked at run time. It holds because choices are listed just for controls
      // that are of type Choice, and a new row must keep to that.
      auto *choice = static_cast<trellik::Choice *>(item);
      EXPECT_EQ(choice->label(), row.label);
      // Stops the test on a mismatch, since the loop below goes by the control's count and would
      // read past the end of the row's list if the control had more choices.
      ASSERT_EQ(choice->count(), static_cast<int>(row.choices.size()));
      for (int i = 0; i < choice->count(); ++i) EXPECT_EQ(choice->choice(i), row.choices[i]);
    }
    EXPECT_EQ(item->help_key(), "vmr:printWindow");
    // Looks up the control set from the item alone and must arrive at this window's own set, the
    // way back from a single control to its window.
    EXPECT_EQ(otkdlgprint_window1_of(*item), &controls());
  }
  const struct {
    trellik::NumericField *field;
    int minimum, maximum;
  } ranges[] = {{controls().printPrinterCopies, 0, 999},
                {controls().printPageColumns, 1, 100},
                {controls().printPSScaleFactor, 10, 999},
                {controls().printPageRows, 1, 100}};
  for (const auto &range : ranges) {
    SCOPED_TRACE(range.field->label());
    EXPECT_EQ(range.field->minimum(), range.minimum);
    EXPECT_EQ(range.field->maximum(), range.maximum);
    // A field stores as many characters as its highest value has digits: 3 for 100 as well as for
    // 999.
    EXPECT_EQ(range.field->stored_length(), static_cast<int>(std::to_string(range.maximum).size()));
  }
}

TEST_F(PrintWindowTest, TheFormShowsTheDefaultSettingsAndTheStartMessageClearsTheFooter) {
  // Number fields are compared as text, which also checks their form: sizes in inches and font
  // sizes show two decimals, while copies, pages and the scale factor show none.
  const struct {
    trellik::TextField *field;
    std::string text;
  } fields[] = {{controls().printPrinterName, "lp"},
                {controls().printPrinterCopies, "1"},
                {controls().printFileDirectory, environment_.home()},
                {controls().printFileFileName, "$VIEW.ps"},
                {controls().printPreviewCommand, "gv"},
                {controls().printPaperWidthInch, "8.50"},
                {controls().printPaperHeightInch, "11.00"},
                {controls().printPaperBorderInch, "0.50"},
                {controls().printImageWidthInch, "5.00"},
                {controls().printImageHeightInch, "5.00"},
                {controls().printImageBorderInch, "0.00"},
                {controls().printPSScaleFactor, "100"},
                {controls().printPageColumns, "1"},
                {controls().printPageRows, "1"},
                {controls().printNodeFontName, "Helvetica"},
                {controls().printNodeFontSize, "10.00"},
                {controls().printPageLabelFontName, "Helvetica"},
                {controls().printPageLabelFontSize, "10.00"},
                {controls().printPageNumFontName, "Helvetica"},
                {controls().printPageNumFontSize, "10.00"}};
  for (const auto &expected : fields) EXPECT_EQ(expected.field->value(), expected.text) << expected.field->label();
  // For a check box the value is 1 when checked and 0 when not; for the others it is the position
  // of the choice, so 3 under Scale To is "Both".
  const struct {
    trellik::Choice *choice;
    int value;
  } choices[] = {
      {controls().printDestination, 0}, {controls().printFormat, 0},           {controls().printPSScaleBy, 0},
      {controls().printEPSScaleTo, 3},  {controls().printOrientation, 0},      {controls().printMonoOutput, 1},
      {controls().printShowIcons, 1},   {controls().printShowElementNames, 1}, {controls().printShowPageLabels, 1},
      {controls().printShowBorder, 0},  {controls().printShowPageNumbers, 1},  {controls().printShowCropMarks, 0}};
  for (const auto &expected : choices) EXPECT_EQ(expected.choice->value(), expected.value) << expected.choice->label();
  // A cleared footer holds one space and not an empty text, so the comparison has to be with " ".
  EXPECT_EQ(window_->footer(), " ");
  EXPECT_FALSE(controls().controls2->shown());
  EXPECT_TRUE(controls().printExpand->active());
}

// Which controls a rule leaves shown.
struct ShownRow {
  const char *what;
  // Acts on the window as the row before left it, since the test does not press Defaults between
  // rows.
  std::function<void(vmr_print::PrintWindow &)> act;
  // Object is enough here because shown() is what the test asks of these controls.
  std::vector<std::function<trellik::Object *(Objects &)>> shown;
  std::vector<std::function<trellik::Object *(Objects &)>> hidden;
};

// Like ITEM, but without the name, so it can stand in a plain list of controls.
#define C(member) [](Objects &o) -> trellik::Object * { return o.member; }

// The order of the rows matters. "PS by pages" chooses the format alone and counts on Scale By
// still being at its default, Pages. The row after it switches to Percent and leaves it so, and
// "EPS" then has to hide the percent controls that were just on show. Moving a row can change what
// it tests or make it fail.
const std::vector<ShownRow> kShownRows = {
    {"printer",
     [](auto &w) { w.choose(w.controls().printDestination, 0); },
     {C(printPrinterName), C(printPrinterCopies)},
     {C(printPreviewCommand), C(printFileDirectory), C(printFileFileName)}},
    {"file",
     [](auto &w) { w.choose(w.controls().printDestination, 1); },
     {C(printFileDirectory), C(printFileFileName)},
     {C(printPreviewCommand), C(printPrinterName), C(printPrinterCopies)}},
    {"previewer",
     [](auto &w) { w.choose(w.controls().printDestination, 2); },
     {C(printPreviewCommand)},
     {C(printPrinterName), C(printPrinterCopies), C(printFileDirectory), C(printFileFileName)}},
    {"PS by pages",
     [](auto &w) { w.choose(w.controls().printFormat, 0); },
     {C(printPaperWidthInch), C(printPaperHeightInch), C(printPaperBorderInch), C(printPSScaleBy), C(printPageColumns),
      C(printPageRows)},
     {C(printImageWidthInch), C(printImageHeightInch), C(printImageBorderInch), C(printEPSScaleTo),
      C(printCalcImageSize), C(printPSScaleFactor), C(printPercentmessage), C(printCalcPages)}},
    {"PS by percent, back from EPS",
     [](auto &w) {
       // Percent is chosen first, then hidden by EPS. Returning to PS must bring back the percent
       // controls and not fall back to the page counts.
       w.choose(w.controls().printPSScaleBy, 1);
       w.choose(w.controls().printFormat, 1);
       w.choose(w.controls().printFormat, 0);
     },
     {C(printPSScaleFactor), C(printPercentmessage), C(printCalcPages)},
     {C(printPageColumns), C(printPageRows)}},
    {"EPS",
     [](auto &w) { w.choose(w.controls().printFormat, 1); },
     {C(printImageWidthInch), C(printImageHeightInch), C(printImageBorderInch), C(printEPSScaleTo),
      C(printCalcImageSize)},
     {C(printPaperWidthInch), C(printPaperHeightInch), C(printPaperBorderInch), C(printPSScaleBy),
      C(printPSScaleFactor), C(printPercentmessage), C(printCalcPages), C(printPageColumns), C(printPageRows)}},
};

// Both lists of a row are checked, because a rule that showed every control would pass the first
// list alone.
TEST_F(PrintWindowTest, DestinationFormatAndScaleByShowTheirControls) {
  for (const ShownRow &row : kShownRows) {
    SCOPED_TRACE(row.what);
    row.act(*window_);
    for (const auto &control : row.shown) EXPECT_TRUE(control(controls())->shown());
    for (const auto &control : row.hidden) EXPECT_FALSE(control(controls())->shown());
  }
  // Directory and file name take the places of printer name and copies.
  window_->choose(controls().printDestination, 1);
  EXPECT_EQ(controls().printFileDirectory->y(), controls().printPrinterName->y());
  EXPECT_EQ(controls().printFileFileName->y(), controls().printPrinterCopies->y());
  // The place where a label ends and the value begins. The labels differ in length, so the left
  // edges may differ too, but the values must stand in one column when the destination changes.
  auto label_end = [](const trellik::Item *item) { return item->x() + item->label_width(); };
  EXPECT_EQ(label_end(controls().printFileDirectory), label_end(controls().printPrinterName));
  EXPECT_EQ(label_end(controls().printFileFileName), label_end(controls().printPrinterCopies));
}

// The width can be edited for Width and Both, the height for Height and Both. With Both the two
// sizes are given by the user and nothing is left to work out, so Calculate Size is inactive,
// though it stays shown. The unit text beside a field follows the field.
TEST_F(PrintWindowTest, ScaleToMakesTheImageFieldsActiveAsItAllows) {
  window_->choose(controls().printFormat, 1);
  const struct {
    int value;
    bool width, height, calculate;
  } rows[] = {{0, false, false, true}, {1, true, false, true}, {2, false, true, true}, {3, true, true, false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.value);
    window_->choose(controls().printEPSScaleTo, row.value);
    EXPECT_EQ(controls().printImageWidthInch->active(), row.width);
    EXPECT_EQ(controls().printWmessage->active(), row.width);
    EXPECT_EQ(controls().printImageHeightInch->active(), row.height);
    EXPECT_EQ(controls().printHmessage->active(), row.height);
    EXPECT_EQ(controls().printCalcImageSize->active(), row.calculate);
    EXPECT_TRUE(controls().printCalcImageSize->shown());
    EXPECT_TRUE(controls().printImageBorderInch->active());
  }
}

TEST_F(PrintWindowTest, PlusAndMinusShowAndHideTheDisplayOptionsAndResetKeepsTheState) {
  // Measured before the panel opens, so the end of the test can check that minus gives back
  // exactly this width.
  const int collapsed_width = controls().window1->width();
  window_->press(controls().printExpand);
  EXPECT_EQ(window_->dialog().expandDialog(), 1);
  EXPECT_TRUE(controls().controls2->shown());
  EXPECT_FALSE(controls().printExpand->active());
  EXPECT_TRUE(controls().printCollapse->active());
  // Crop marks stand here for the options in the second panel: being shown is not enough, they
  // must also be active while it is open and inactive once it is closed.
  EXPECT_TRUE(controls().printShowCropMarks->active());
  EXPECT_EQ(controls().printCollapse->y(), controls().printExpand->y());
  EXPECT_EQ(controls().controls2->height(), controls().controls1->height());
  EXPECT_GT(controls().window1->width(), collapsed_width);
  // The second panel lies to the right of the main one without covering it, which is why the
  // window has to grow.
  EXPECT_GE(controls().controls2->x(), controls().controls1->right());

  window_->press(controls().printReset);
  EXPECT_TRUE(controls().controls2->shown()) << "the expanded state survives Reset";
  window_->press(controls().printDefaults);
  EXPECT_TRUE(controls().controls2->shown()) << "and Defaults";

  window_->press(controls().printCollapse);
  EXPECT_EQ(window_->dialog().expandDialog(), 0);
  EXPECT_FALSE(controls().controls2->shown());
  EXPECT_TRUE(controls().printExpand->active());
  EXPECT_FALSE(controls().printShowCropMarks->active());
  EXPECT_EQ(controls().window1->width(), collapsed_width);
}

// Unchecking never takes a field away, so the usual sequence of clicks cannot show what a check
// box makes active. The second part therefore starts from fields that were made inactive by hand.
TEST_F(PrintWindowTest, FontBoxesOnlyEverMakeTheirFieldsActive) {
  window_->press(controls().printExpand);
  window_->check(controls().printShowPageLabels, false);
  EXPECT_TRUE(controls().printPageLabelFontName->active()) << "unchecking leaves the fields active";
  EXPECT_TRUE(controls().printPageLabelFontSize->active());

  const struct {
    trellik::CheckBoxes *box;
    trellik::TextField *name, *size;
  } boxes[] = {{controls().printShowElementNames, controls().printNodeFontName, controls().printNodeFontSize},
               {controls().printShowPageNumbers, controls().printPageNumFontName, controls().printPageNumFontSize}};
  for (const auto &row : boxes) {
    SCOPED_TRACE(row.box->choice(0));
    // Both fields are active at this point. Without these two calls the checks below could not
    // tell whether the box did anything.
    row.name->set_active(false);
    row.size->set_active(false);
    // Unchecking still runs the box's rule, and that makes the size field active but leaves the
    // font name as it was. Checking the box again makes the name active as well.
    window_->check(row.box, false);
    EXPECT_FALSE(row.name->active()) << "off: only the size field";
    EXPECT_TRUE(row.size->active());
    window_->check(row.box, true);
    EXPECT_TRUE(row.name->active());
  }
}

TEST_F(PrintWindowTest, AClickInTheMainPanelClearsTheFooterButNotOnPlus) {
  // The clicks below go through the display and not straight to the controls, so the window has to
  // be on the screen first.
  xtest::show(*controls().window1);
  // Puts a known text in the footer, so that a cleared footer and an untouched one can be told
  // apart.
  window_->dialog().displayStatus("left alone", 1);
  xtest::click(controls().printExpand->control());
  EXPECT_EQ(window_->footer(), "left alone");
  // Proves that the click arrived. Without it, a click that missed the plus button would also
  // leave the footer alone, and the check before it would pass for the wrong reason.
  EXPECT_TRUE(controls().controls2->shown());
  // "inches" is plain text with no action of its own, so what clears the footer here is the click
  // in the panel.
  xtest::click(controls().printWmessage->control());
  EXPECT_EQ(window_->footer(), " ");
}

// How a print field is reached: the destination, format, scaling and options that show it and let
// "Calculate Pages" or "Calculate Size" save the settings with any of its values.
struct PrintFieldUse {
  // With nothing given, the use is a print to the printer in PS, scaled by pages, with the display
  // options hidden.
  int destination = 0;
  int format = 0;  // PS, EPS
  // The same number means different things: 1 is Percent in PS but Width in EPS.
  int scale = 0;   // PS: Pages or Percent; EPS: what the image is scaled to
  bool expanded = false;
  // A width may be valid in itself and still be refused together with the borders. This hook sets
  // the other sizes so that the check of width and borders does not get in the way of the field
  // under test.
  std::function<void(Objects &)> room{};  // sizes that leave room for any value of the field
};

// Brings the form from its defaults to the state a field needs. The caller presses Defaults first,
// since this sets the choices but does not undo sizes left by an earlier field.
void reach(vmr_print::PrintWindow &w, const PrintFieldUse &use) {
  Objects &o = w.controls();
  w.choose(o.printDestination, use.destination);
  w.choose(o.printFormat, use.format);
  w.choose(use.format == 0 ? o.printPSScaleBy : o.printEPSScaleTo, use.scale);
  // Plus is inactive once the options are open, and Defaults does not close them, so for later
  // fields the press is skipped.
  if (use.expanded && o.printExpand->active()) w.press(o.printExpand);
  // Checking these boxes makes the font name and size fields active, so that they can be typed
  // into.
  for (trellik::CheckBoxes *box : {o.printShowElementNames, o.printShowPageLabels, o.printShowPageNumbers})
    w.check(box, true);
  if (use.room) use.room(o);
}

// The print settings as the next print window reads them from the settings file.
std::unique_ptr<OTKDigraph> saved_print_settings(vmr_print::PrintWindow &w) {
  // Makes a separate graph, owned by the caller, so the values are those a new window would start
  // from and not the ones the current window has in memory.
  return std::unique_ptr<OTKDigraph>(w.main().newOTKDigraph(kDialogPrint, KW_STYLE_HIERARCHICAL, 1, 0, nullptr));
}

// The reference points into the graph and is good only while the graph lives. The tests below use
// it within the same expression as the graph that owns it.
OTKPSControl &print_settings(OTKDigraph &graph) { return *OTKPSControlCastDown(graph.pPSControl()); }

// Turns inches or points into whole numbers that can be compared exactly. Rounding is needed
// because 0.29 * 100 comes out slightly below 29 in binary arithmetic, and cutting it off would
// give 28.
int hundredths(double value) { return static_cast<int>(std::lround(value * 100)); }

// Every number field of the print window, each row of keys: the field shows what the settings file
// then holds, and a second calculation, untouched, keeps both.
TEST_F(PrintWindowTest, EveryNumberFieldShowsWhatTheSettingsFileHolds) {
  struct Field {
    trellik::NumericField *Objects::*field;
    PrintFieldUse use;
    // Reads the setting in the same whole units as the field's number: hundredths for sizes with
    // decimals, the plain count for the others.
    std::function<int(OTKPSControl &)> stored;
    bool in_file = true;  // kept in the settings file, not only for the prints of this window
  };
  // With borders of 0 nothing is taken off a width, so even the paper's least width, 1.00, passes
  // the check.
  const auto no_borders = [](Objects &o) {
    o.printPaperBorderInch->set_number(0);
    o.printImageBorderInch->set_number(0);
  };
  // The reverse of the case above: with every side at its highest, there is as much room as the
  // form allows for a large border.
  const auto wide_pages = [](Objects &o) {
    for (trellik::NumericField *side : {o.printPaperWidthInch, o.printPaperHeightInch, o.printImageWidthInch,
                                        o.printImageHeightInch})
      side->set_number(side->maximum());
  };
  // The use also has to make the field active: the image width is reached with Scale To at Width
  // (1) and the image height at Height (2). The image border is active at every setting, so it
  // keeps the default 0.
  const Field fields[] = {
      // The file keeps 0 copies as typed, and a later window reads it as 1 copy.
      {&Objects::printPrinterCopies, {}, [](OTKPSControl &c) { return c.printerCopies(); }, false},
      {&Objects::printPageColumns, {}, [](OTKPSControl &c) { return c.numberOfPageColumns(); }, false},
      {&Objects::printPageRows, {}, [](OTKPSControl &c) { return c.numberOfPageRows(); }, false},
      {&Objects::printPSScaleFactor, {.scale = 1}, [](OTKPSControl &c) { return c.scaleFactor(); }, false},
      {&Objects::printPaperWidthInch, {.room = no_borders},
       [](OTKPSControl &c) { return hundredths(c.paperWidthInch()); }},
      {&Objects::printPaperHeightInch, {.room = no_borders},
       [](OTKPSControl &c) { return hundredths(c.paperHeightInch()); }},
      {&Objects::printPaperBorderInch, {.room = wide_pages},
       [](OTKPSControl &c) { return hundredths(c.paperBorderInch()); }},
      {&Objects::printImageWidthInch, {.format = 1, .scale = 1, .room = no_borders},
       [](OTKPSControl &c) { return hundredths(c.imageWidthInch()); }},
      {&Objects::printImageHeightInch, {.format = 1, .scale = 2, .room = no_borders},
       [](OTKPSControl &c) { return hundredths(c.imageHeightInch()); }},
      {&Objects::printImageBorderInch, {.format = 1, .room = wide_pages},
       [](OTKPSControl &c) { return hundredths(c.imageBorderInch()); }},
      {&Objects::printNodeFontSize, {.expanded = true},
       [](OTKPSControl &c) { return hundredths(c.nodeFontSizeWorld()); }, false},
      {&Objects::printPageLabelFontSize, {.expanded = true},
       [](OTKPSControl &c) { return hundredths(c.pageLabelFontSize()); }, false},
      {&Objects::printPageNumFontSize, {.expanded = true},
       [](OTKPSControl &c) { return hundredths(c.pageNumberFontSize()); }, false},
  };
  for (const Field &f : fields) {
    trellik::NumericField &field = *(controls().*f.field);
    // Clears what the field before left, above all borders of 0 or sides at their highest, which
    // reach() does not put back.
    window_->press(controls().printDefaults);
    reach(*window_, f.use);
    // Each format has its own calculation button on show, and either of them saves the settings.
    // The button is chosen to match the format, as a user would find it.
    trellik::Button *calculate = f.use.format == 0 ? controls().printCalcPages : controls().printCalcImageSize;
    // The highest value takes the most digits, so if it fits the box, shorter values do too. It is
    // also the number in the field when the first row of keys is typed.
    field.set_number(field.maximum());
    EXPECT_TRUE(xtest::shows_whole(field.control())) << field.label() << " shows its longest number whole";
    for (const vmr_test::TypedRow &row : vmr_test::typed_rows()) {
      SCOPED_TRACE(field.label() + " " + row.what);
      // Worked out before typing, because the result can depend on the number the field holds now,
      // for instance when a key is refused.
      const int expected = row.expected(field, field.number());
      // The rows share one window, so an old refusal in the footer could otherwise pass for this
      // row's.
      controls().window1->set_left_footer(" ");
      vmr_test::type_row(field, row);
      if (row.refused) {
        EXPECT_EQ(window_->footer(), vmr_test::refusal_footer(field));
      }
      // The second round starts from what the first left in the form. A value that was changed in
      // saving or showing it, for example by rounding once more, would differ on one of the two.
      for (int calculation = 0; calculation < 2; ++calculation) {
        // Removed each time, so that the file found after the press was written by this
        // calculation.
        std::filesystem::remove(settings_file());
        window_->press(calculate);
        ASSERT_TRUE(std::filesystem::exists(settings_file())) << window_->footer();
        EXPECT_EQ(f.stored(settings()), expected) << calculation;
        if (f.in_file) {
          // Checks the file itself through a fresh graph, while the line above checks the settings
          // the window holds. The two could differ if a value were kept in memory but not written.
          EXPECT_EQ(f.stored(print_settings(*saved_print_settings(*window_))), expected) << calculation;
        }
        EXPECT_EQ(field.value(), field.text_of(expected)) << calculation;
      }
    }
  }
}

// A text longer than a field stores is refused at the key that would overrun it, with a footer saying
// so: the field and the settings file keep the first 80 characters, never a silent cut.
TEST_F(PrintWindowTest, TextFieldsRefuseWhatTheyCannotStore) {
  struct Field {
    trellik::TextField *Objects::*field;
    PrintFieldUse use;
    std::function<std::string(OTKPSControl &)> stored;
    // False for the font names, which are checked in this window's settings but not read back from
    // the file.
    bool in_file = true;
  };
  const Field fields[] = {
      {&Objects::printPrinterName, {}, [](OTKPSControl &c) { return c.pPrinterName()->pString(); }},
      {&Objects::printPreviewCommand, {.destination = 2}, [](OTKPSControl &c) { return c.pPreviewCommand()->pString(); }},
      {&Objects::printFileDirectory, {.destination = 1}, [](OTKPSControl &c) { return c.pFileDirectory()->pString(); }},
      {&Objects::printFileFileName, {.destination = 1}, [](OTKPSControl &c) { return c.pFileName()->pString(); }},
      {&Objects::printNodeFontName, {.expanded = true}, [](OTKPSControl &c) { return c.pNodeFontText()->pString(); },
       false},
      {&Objects::printPageLabelFontName, {.expanded = true},
       [](OTKPSControl &c) { return c.pPageLabelFontText()->pString(); }, false},
      {&Objects::printPageNumFontName, {.expanded = true},
       [](OTKPSControl &c) { return c.pPageNumberFontText()->pString(); }, false},
  };
  for (const Field &f : fields) {
    trellik::TextField &field = *(controls().*f.field);
    SCOPED_TRACE(field.label());
    window_->press(controls().printDefaults);
    reach(*window_, f.use);
    controls().window1->set_left_footer(" ");
    vmr_test::type_row(field, {"longer than the field stores", true, "#", true, nullptr});
    // The expected text is as long as the field can store. It is built from the field's own
    // length, which the next line ties to 80, the number the footer names.
    const std::string kept(static_cast<std::size_t>(field.stored_length()), '1');
    EXPECT_EQ(field.stored_length(), 80);
    EXPECT_EQ(field.value(), kept);
    EXPECT_EQ(window_->footer(), "This field holds at most 80 characters.");
    // Two rounds again: a text filled to its limit must come through saving and showing unchanged,
    // without losing its last character on the second pass.
    for (int calculation = 0; calculation < 2; ++calculation) {
      std::filesystem::remove(settings_file());
      // The uses above leave the format at PS, so Calculate Pages is the right button for each of
      // these fields.
      window_->press(controls().printCalcPages);
      ASSERT_TRUE(std::filesystem::exists(settings_file())) << window_->footer();
      EXPECT_EQ(f.stored(settings()), kept) << calculation;
      if (f.in_file) {
        EXPECT_EQ(f.stored(print_settings(*saved_print_settings(*window_))), kept) << calculation;
      }
      EXPECT_EQ(field.value(), kept) << calculation;
    }
  }
}

}  // namespace

namespace {

// Every text of the print window shows whole, in each destination and format
// with the display options shown, and so does the footer of a print to a
// file in a long directory with them hidden.
TEST_F(PrintWindowTest, EveryTextShowsWhole) {
  // Opens the display options first, so their texts are measured along with those of the main
  // panel in all six combinations of destination and format.
  window_->press(controls().printExpand);
  for (int destination : {0, 1, 2})
    for (int format : {0, 1}) {
      SCOPED_TRACE("destination " + std::to_string(destination) + ", format " + std::to_string(format));
      window_->choose(controls().printDestination, destination);
      window_->choose(controls().printFormat, format);
      // Comparing with an empty list, and not just asking whether it is empty, makes a failure
      // print the texts that are cut.
      EXPECT_EQ(xtest::cut_texts(*controls().window1), std::vector<std::string>{});
    }
  const std::string directory = environment_.home() + "/a-rather-long-directory-for-prints";
  std::filesystem::create_directory(directory);
  // With the options hidden the window is narrower and the footer has less room, which makes this
  // the harder case for a long path.
  window_->press(controls().printCollapse);
  window_->choose(controls().printDestination, 1);
  window_->choose(controls().printFormat, 0);
  window_->type(controls().printFileDirectory, directory);
  window_->press(controls().printApply);
  // Lets the display catch up with the new footer before its text is measured.
  xtest::settle();
  // Makes sure that the long text is the one in the footer. After a failed print the short "Print
  // failed." would fit easily and the last check would show nothing.
  EXPECT_EQ(window_->footer(), "Print completed to file '" + directory + "/Net-1.ps'.");
  EXPECT_EQ(xtest::cut_texts(*controls().window1), std::vector<std::string>{});
}

}  // namespace
