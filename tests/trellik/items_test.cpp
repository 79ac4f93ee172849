// Every item kind of the gallery under Xvfb: create, set, get, notify on a
// real click or key, and the active and shown states.
#include "xtest_driver.h"

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gallery.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace {

// Drives the gallery window with real clicks and keys and checks each item's value together with
// the line it reports. SetUp builds the gallery with a callback that adds every report to
// reports_, and the tests wait for a given line there, because input reaches the notify procedures
// only as events are handled. Values set by the program are checked directly. TearDown destroys
// the frame and lets its events run out before the next test builds a new gallery.
class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    gallery_ = &gallery::build(OTK_SOURCE_DIR "/testing/icons",
                               [this](const std::string &line) { reports_.push_back(line); });
    xtest::show(*g().frame);
  }
  void TearDown() override {
    // The gallery pointer is still null when SetUp ended early for want of a display.
    if (gallery_) g().frame->destroy();
    if (trellik::has_display()) xtest::settle();
  }
  // Searches all lines since the last clear, not just the newest. A test that expects the same
  // line twice, or none at all, has to clear reports_ first.
  bool reported(const std::string &line) {
    return xtest::wait_for([&] { return std::find(reports_.begin(), reports_.end(), line) != reports_.end(); });
  }
  // Reads what the widget displays, which in a masked field is not what value() gives. Motif
  // returns a copy that the caller must release with XtFree.
  std::string shown_text(trellik::TextField &field) {
    char *text = XmTextFieldGetString(field.control());
    std::string shown = text;
    XtFree(text);
    return shown;
  }

  gallery::Gallery &g() { return *gallery_; }
  gallery::Gallery *gallery_ = nullptr;
  std::vector<std::string> reports_;
};

TEST_F(Items, ButtonNotifiesOnAClickAndNotWhenInactive) {
  xtest::click(g().press->control());
  EXPECT_TRUE(reported("press"));
  // Drops the line of the first click, so that an empty list below proves the inactive button sent
  // nothing.
  reports_.clear();
  g().press->set_active(false);
  EXPECT_FALSE(g().press->active());
  xtest::click(g().press->control());
  EXPECT_TRUE(reports_.empty());
  g().press->set_active(true);
  int calls = 0;
  // The new notify replaces the old one, so the click is counted here and not looked for in the
  // reports.
  g().press->set_notify([&calls](trellik::Button &) { ++calls; });
  xtest::click(g().press->control());
  EXPECT_TRUE(xtest::wait_for([&] { return calls == 1; })) << "the notify changed at run time";
}

TEST_F(Items, ButtonLabelChangesAndGrows) {
  const int before = g().press->width();
  g().press->set_label("Stop Discover And More");
  EXPECT_EQ(g().press->label(), "Stop Discover And More");
  EXPECT_GT(g().press->width(), before);
}

TEST_F(Items, StackChoiceTakesAClickedChoice) {
  EXPECT_EQ(g().style->value(), 0);
  // The first click opens the menu and the second takes the choice; the choice has to be on the
  // screen before it can be clicked.
  xtest::click(g().style->control());
  xtest::click(g().style->choice_widget(2));
  EXPECT_TRUE(reported("style 2"));
  EXPECT_EQ(g().style->value(), 2);
  g().style->set_value(1);
  EXPECT_EQ(g().style->value(), 1);
  // An outside value is neither taken nor brought into range, unlike with the slider: the value
  // stays at 1.
  g().style->set_value(7);
  EXPECT_EQ(g().style->value(), 1) << "a value outside the choices is ignored";
}

TEST_F(Items, StackChoiceRebuiltAtRunTimeUpToItsLimit) {
  std::vector<std::string> choices;
  // Five more choices than the limit, so the count below shows that the surplus is cut off.
  for (int i = 0; i < trellik::kMaxChoices + 5; ++i) choices.push_back("Group " + std::to_string(i));
  g().style->set_choices(choices);
  EXPECT_EQ(g().style->count(), trellik::kMaxChoices);
  EXPECT_EQ(g().style->choice(101), "Group 101");
  g().style->set_value(101);
  EXPECT_EQ(g().style->value(), 101);
  g().style->set_choices({"All", "Ungrouped"});
  EXPECT_EQ(g().style->count(), 2);
  // The old value 101 does not exist in a list of two, so a rebuilt list starts again at its first
  // choice.
  EXPECT_EQ(g().style->value(), 0);
}

TEST_F(Items, ExclusiveChoiceKeepsItsSelectionWhenRelabelled) {
  xtest::click(g().align->choice_widget(2));
  EXPECT_TRUE(reported("align 2"));
  EXPECT_EQ(g().align->value(), 2);
  // Relabelling is tried on an unselected and on the selected choice; neither may move the
  // selection.
  g().align->set_choice(0, "Left");
  g().align->set_choice(2, "Right");
  EXPECT_EQ(g().align->value(), 2);
  EXPECT_EQ(g().align->choice(2), "Right");
  g().align->set_value(0);
  EXPECT_EQ(g().align->value(), 0);
}

// Every entry of a relabelled choice gets room for its text.
TEST_F(Items, RelabelledChoicesGetRoomForTheirLongestText) {
  for (const char *text : {"Right", "Bottom", "A much longer alignment"}) {
    g().align->set_choice(2, text);
    xtest::settle();
    EXPECT_TRUE(xtest::has_room(g().align->choice_widget(2))) << text;
    EXPECT_TRUE(xtest::has_room(g().align->control())) << text;
  }
}

TEST_F(Items, ChoicesInRowsAndColumns) {
  Position first_x = 0, first_y = 0, third_x = 0, third_y = 0, second_x = 0, second_y = 0;
  // Four choices in two rows put two in each row, so choice 2 is the first of the second row.
  trellik::ExclusiveChoice *two_rows = trellik::ExclusiveChoice::create(
      *g().controls, {.item = {.x = 330, .y = 270, .label = "Scale To:"},
                      .choices = {"Actual Size", "Width", "Height", "Both"},
                      .rows = 2});
  // XmNx and XmNy count from the parent widget, which is enough for comparing the choices of one
  // item with each other.
  XtVaGetValues(two_rows->choice_widget(0), XmNx, &first_x, XmNy, &first_y, nullptr);
  XtVaGetValues(two_rows->choice_widget(2), XmNx, &third_x, XmNy, &third_y, nullptr);
  EXPECT_EQ(first_x, third_x) << "the third choice starts the second row";
  EXPECT_GT(third_y, first_y);
  trellik::CheckBoxes *column = trellik::CheckBoxes::create(
      *g().controls, {.item = {.x = 330, .y = 300, .label = "Cluster By:"}, .choices = {"IP Address", "Group ID"},
                      .column = true});
  XtVaGetValues(column->choice_widget(0), XmNx, &first_x, XmNy, &first_y, nullptr);
  XtVaGetValues(column->choice_widget(1), XmNx, &second_x, XmNy, &second_y, nullptr);
  EXPECT_EQ(first_x, second_x);
  EXPECT_GT(second_y, first_y);
}

TEST_F(Items, CheckBoxesGiveABitSet) {
  // Box n stands for the bit of value 1 shifted left by n. Clicking box 1 gives 2, adding box 0
  // gives 3, and clicking box 1 again leaves 1.
  xtest::click(g().options->choice_widget(1));
  EXPECT_TRUE(reported("options 2"));
  xtest::click(g().options->choice_widget(0));
  EXPECT_TRUE(reported("options 3"));
  xtest::click(g().options->choice_widget(1));
  EXPECT_TRUE(reported("options 1"));
  g().options->set_value(2);
  EXPECT_EQ(g().options->value(), 2);
}

TEST_F(Items, SliderKeepsToItsRangeAndNotifiesOnAClick) {
  EXPECT_EQ(g().level->value(), 60);
  // Values outside the range go to the nearest end: 500 becomes 300 and -3 becomes 0.
  g().level->set_value(500);
  EXPECT_EQ(g().level->value(), 300);
  g().level->set_value(-3);
  EXPECT_EQ(g().level->value(), 0);
  g().level->set_value(150);
  // A click in the trough to the right of the slider moves it up.
  Widget scale = g().level->control();
  Dimension width = 0;
  Dimension height = 0;
  XtVaGetValues(scale, XmNwidth, &width, XmNheight, &height, nullptr);
  // The point is measured from the right and bottom edges, so it stays at the end of the trough at
  // whatever size the scale has.
  xtest::click(scale, 1, width - 4, height - 6);
  EXPECT_TRUE(xtest::wait_for([&] { return !reports_.empty(); }));
  ASSERT_FALSE(reports_.empty());
  // Only the start of the line is compared, since how far one click moves the slider is not fixed
  // here. Finding the prefix at position 0 means the line begins with it.
  EXPECT_EQ(reports_.back().rfind("level ", 0), 0u);
  EXPECT_GT(g().level->value(), 150);
}

TEST_F(Items, NumericFieldBringsTypedNumbersIntoRange) {
  EXPECT_EQ(g().count->number(), 32);
  xtest::focus(g().count->control());
  g().count->set_value("");
  // A fourth digit would make no number of 0-999: the field takes three.
  xtest::type("1234");
  xtest::press(XK_Return);
  EXPECT_TRUE(reported("count 123"));
  EXPECT_EQ(g().count->number(), 123);
  g().count->set_number(-5);
  EXPECT_EQ(g().count->value(), "0");
  g().count->set_value("abc");
  EXPECT_EQ(g().count->number(), 0);
}

// Keys other than digits never reach a numeric field; reading it shows the number read.
TEST_F(Items, NumericFieldTakesDigitsOnlyAndShowsWhatItReads) {
  struct Case {
    const char *typed;
    const char *kept;  // what the field holds after the keys
    int number;
  };
  for (const Case &c : {Case{"abc", "", 0}, Case{"4x2", "42", 42}, Case{"-7", "7", 7}, Case{"1500", "150", 150},
                        Case{"", "", 0}}) {
    g().count->set_value("");
    xtest::focus(g().count->control());
    xtest::type(c.typed);
    xtest::settle();
    EXPECT_EQ(shown_text(*g().count), c.kept) << c.typed;
    EXPECT_EQ(g().count->number(), c.number) << c.typed;
    EXPECT_EQ(shown_text(*g().count), std::to_string(c.number)) << c.typed;
  }
}

// A field with decimals and negative numbers: keys that make no number of its form are refused and
// the footer says why; Return shows the number read, brought into the range.
TEST_F(Items, DecimalFieldTakesItsFormAndSaysWhatItRefuses) {
  trellik::set_refusal_text([](const trellik::TextField &field, trellik::FieldRefusal why) {
    return field.label() + (why == trellik::FieldRefusal::number_form ? " number" : " length");
  });
  trellik::NumericField *field = trellik::NumericField::create(
      *g().controls, {.text = {.item = {.x = 400, .y = 300, .label = "Offset:"}, .shown_length = 1},
                      .minimum = -500,
                      .maximum = 1250,
                      .decimals = 2});
  xtest::settle();
  EXPECT_EQ(field->stored_length(), 5) << "-5.00 and 12.50";
  for (int bound : {field->minimum(), field->maximum()}) {
    field->set_number(bound);
    EXPECT_TRUE(xtest::shows_whole(field->control())) << field->value();
  }
  struct Case {
    const char *typed;
    const char *kept;   // what the field holds after the keys
    const char *shown;  // after Return
    bool refused;
  };
  for (const Case &c : {Case{"abc", "", "0.00", true}, Case{"-1.5", "-1.5", "-1.50", false},
                        Case{"1-2", "12", "12.00", true}, Case{"1.234", "1.23", "1.23", true},
                        Case{"1e3", "13", "12.50", true}, Case{"99.99", "99.99", "12.50", false},
                        Case{"-9", "-9", "-5.00", false}, Case{"123456", "12345", "12.50", true},
                        Case{"..5", ".5", "0.50", true}, Case{"", "", "0.00", false}}) {
    SCOPED_TRACE(c.typed);
    field->set_value("");
    g().frame->set_left_footer(" ");
    xtest::focus(field->control());
    xtest::type(c.typed);
    EXPECT_EQ(shown_text(*field), c.kept);
    EXPECT_EQ(g().frame->left_footer(), c.refused ? "Offset: number" : " ");
    xtest::press(XK_Return);
    EXPECT_EQ(shown_text(*field), c.shown);
  }
  // A text the program puts in: more decimals are rounded, no number leaves the number shown.
  field->set_value("3.456");
  EXPECT_EQ(field->number(), 346);
  field->set_value("x");
  EXPECT_EQ(field->number(), 346);
  EXPECT_EQ(field->value(), "3.46");
  trellik::set_refusal_text({});
}

TEST_F(Items, TextFieldRefusesKeysBeyondItsStoredLength) {
  trellik::set_refusal_text([](const trellik::TextField &field, trellik::FieldRefusal why) {
    return field.label() + (why == trellik::FieldRefusal::text_length ? " length" : " number");
  });
  for (trellik::TextField *field : {g().name, g().password}) {
    SCOPED_TRACE(field->label());
    field->set_value("");
    g().frame->set_left_footer(" ");
    xtest::focus(field->control());
    xtest::type(std::string(static_cast<std::size_t>(field->stored_length()) + 2, 'k'));
    EXPECT_EQ(field->value(), std::string(static_cast<std::size_t>(field->stored_length()), 'k'));
    EXPECT_EQ(g().frame->left_footer(), field->label() + " length");
  }
  trellik::set_refusal_text({});
}

TEST_F(Items, TextFieldNotifiesOnReturnAndTab) {
  xtest::focus(g().name->control());
  xtest::type("abc");
  xtest::press(XK_Return);
  EXPECT_TRUE(reported("name enter abc"));
  EXPECT_EQ(g().name->value(), "abc");
  EXPECT_NE(XmGetFocusWidget(g().name->control()), g().name->control()) << "done moves the caret on";
  // Return has moved the focus to another item, so the field must get it back before Tab can be
  // tried on it.
  xtest::focus(g().name->control());
  xtest::press(XK_Tab);
  EXPECT_TRUE(reported("name tab abc"));
}

TEST_F(Items, TakeCaretGivesTheFieldTheFocus) {
  g().password->take_caret();
  xtest::settle();
  EXPECT_EQ(XmGetFocusWidget(g().password->control()), g().password->control());
}

TEST_F(Items, TextFieldErrorKeepsTheCaret) {
  xtest::focus(g().name->control());
  xtest::press(XK_Return);
  // The field is empty, so the line ends right after the blank. For this value the caret stays,
  // while a filled field passes it on.
  EXPECT_TRUE(reported("name enter "));
  EXPECT_EQ(XmGetFocusWidget(g().name->control()), g().name->control());
}

TEST_F(Items, TextFieldCutsValuesToItsStoredLength) {
  trellik::TextField *field = trellik::TextField::create(
      *g().controls, {.item = {.x = 400, .y = 300, .label = "Short:"}, .shown_length = 4, .stored_length = 3});
  // The stored length of 3 does the cutting, not the shown length of 4, which only sets how much
  // is visible.
  field->set_value("abcdef");
  EXPECT_EQ(field->value(), "abc");
  EXPECT_EQ(field->stored_length(), 3);
}

TEST_F(Items, MaskedFieldShowsStarsAndKeepsTheText) {
  xtest::focus(g().password->control());
  xtest::type("secret");
  EXPECT_EQ(g().password->value(), "secret");
  EXPECT_EQ(shown_text(*g().password), "******");
  // The widget holds only stars, so the deletion has to be carried over to the kept text as well.
  xtest::press(XK_BackSpace);
  EXPECT_EQ(g().password->value(), "secre");
  g().password->set_value("xy");
  EXPECT_EQ(g().password->value(), "xy");
  EXPECT_EQ(shown_text(*g().password), "**");
}

TEST_F(Items, ReadOnlyFieldTakesNoTyping) {
  // Both ways to the caret are tried, by call and by click, so that the typing fails for the right
  // reason.
  g().shown_only->take_caret();
  xtest::click(g().shown_only->control());
  xtest::type("zz");
  EXPECT_EQ(g().shown_only->value(), "shown, not typed");
  g().shown_only->set_value("changed by the program");
  EXPECT_EQ(g().shown_only->value(), "changed by the program");
}

TEST_F(Items, MessageTextStyleAndPicture) {
  EXPECT_EQ(g().heading->style(), trellik::TextStyle::bold);
  g().heading->set_text("Plain now", trellik::TextStyle::plain);
  EXPECT_EQ(g().heading->text(), "Plain now");
  EXPECT_EQ(g().heading->style(), trellik::TextStyle::plain);
  EXPECT_TRUE(g().picture->has_picture());
  EXPECT_EQ(g().picture->width(), 64);
  EXPECT_EQ(g().picture->height(), 64);
}

TEST_F(Items, ScrollListRowsSelectionAndClientData) {
  trellik::ScrollList &list = *g().list;
  ASSERT_EQ(list.row_count(), 7);
  EXPECT_EQ(list.row_style(6), trellik::TextStyle::fixed);
  int tag = 0;
  list.set_client_data(1, &tag);
  // The new row pushes the others down by one, so the data set on row 1 is now found at row 2.
  list.insert(0, "first");
  EXPECT_EQ(list.text(0), "first");
  EXPECT_EQ(list.client_data(2), &tag) << "client data moves with its row";
  list.replace(2, "BETA");
  EXPECT_EQ(list.text(2), "BETA");
  // Replacing changes the text alone; the row keeps its client data.
  EXPECT_EQ(list.client_data(2), &tag);
  list.remove(0);
  EXPECT_EQ(list.text(0), "alpha");
  EXPECT_EQ(list.first_selected(), -1);
  list.select(1, true);
  list.select(3, true);
  EXPECT_EQ(list.first_selected(), 1);
  // The search starts after the row it is given and returns -1 when no further row is selected.
  EXPECT_EQ(list.next_selected(1), 3);
  EXPECT_EQ(list.next_selected(3), -1);
  list.select(1, false);
  EXPECT_EQ(list.first_selected(), 3);
  EXPECT_TRUE(reports_.empty()) << "selection by the program does not notify";
  list.clear();
  EXPECT_EQ(list.row_count(), 0);
  EXPECT_EQ(list.first_selected(), -1);
}

TEST_F(Items, ScrollListClickSelectsAndDeselects) {
  Widget list = g().list->list_widget();
  Dimension height = 0;
  XtVaGetValues(list, XmNheight, &height, nullptr);
  // Five rows are visible, so a fifth of the list's height comes close to one row. In a list 100
  // high that is 20, and the click falls at 20 * 2 + 10 = 50, the middle of row 2.
  const int row_height = height / 5;
  xtest::click(list, 1, 20, row_height * 2 + row_height / 2);
  EXPECT_TRUE(reported("select 2"));
  EXPECT_TRUE(g().list->selected(2));
  // Apart by more than a double click.
  trellik::run_for(std::chrono::milliseconds(400));
  xtest::click(list, 1, 20, row_height * 2 + row_height / 2);
  EXPECT_TRUE(reported("deselect 2"));
  EXPECT_FALSE(g().list->selected(2));
}

TEST_F(Items, MenuButtonOpensTheMenuAndAnEntryIsChosen) {
  xtest::click(g().time_button->control());
  Position x0 = 0, y0 = 0, x1 = 0, y1 = 0, x4 = 0, y4 = 0;
  XtVaGetValues(g().time_menu->entry_widget(0), XmNx, &x0, XmNy, &y0, nullptr);
  XtVaGetValues(g().time_menu->entry_widget(1), XmNx, &x1, XmNy, &y1, nullptr);
  XtVaGetValues(g().time_menu->entry_widget(4), XmNx, &x4, XmNy, &y4, nullptr);
  EXPECT_EQ(x1, x0) << "entries run down a column";
  EXPECT_GT(y1, y0);
  // The eight entries run down columns of four, so entry 4 stands beside entry 0 and entry 5 is
  // the second one in the second column.
  EXPECT_GT(x4, x0) << "the fifth entry starts the second column";
  EXPECT_EQ(y4, y0);
  xtest::click(g().time_menu->entry_widget(5));
  EXPECT_TRUE(reported("menu 5"));
  // Choosing the entry also puts its text into the time field.
  EXPECT_EQ(g().time->value(), "1:30");
  EXPECT_EQ(g().time_menu->count(), 8);
}

TEST_F(Items, TextPaneAppendsKeepsItsLimitAndCopiesToItsFile) {
  // mkstemp writes the final name over the X characters, so this must be an array that can be
  // changed.
  char path[] = "/tmp/trellik_pane_XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  trellik::TextPane *pane = trellik::TextPane::create(
      *g().frame, {.x = 0, .y = 0, .width = 100, .height = 50, .read_only = true, .memory_limit = 10, .backing_fd = fd});
  pane->append("0123456");
  // Seven characters and five more make 12, two above the limit of 10, so the leading 01 is
  // dropped.
  pane->append("789ab");
  EXPECT_EQ(pane->text(), "23456789ab") << "the oldest text goes first";
  // This text alone has 13 characters. All the old text goes, and so do the first three characters
  // of the new one.
  pane->append(std::string("overlong text"));
  EXPECT_EQ(pane->text(), "rlong text") << "a text longer than the limit keeps its end";
  // Clearing empties the pane only; the file still holds everything that was appended.
  pane->clear();
  EXPECT_EQ(pane->length(), 0u);
  std::string file;
  char buffer[64];
  // Opened a second time to read from the beginning, since the first descriptor's position has
  // moved on with the writing.
  int in = ::open(path, O_RDONLY);
  for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;) file.append(buffer, static_cast<size_t>(got));
  ::close(in);
  ::unlink(path);
  EXPECT_EQ(file, "0123456789aboverlong text") << "the file keeps everything";
  EXPECT_TRUE(pane->read_only());
}

TEST_F(Items, CanvasRepaintsResizesAndPassesPointerButtons) {
  // The first repaint comes as an event after the window is shown, so it has to be waited for.
  EXPECT_TRUE(xtest::wait_for([&] { return g().repaints > 0; }));
  xtest::click(g().canvas->widget(), 3);
  EXPECT_TRUE(reported("canvas press 3"));
  g().canvas->set_size(200, 150);
  EXPECT_TRUE(reported("resize 200x150"));
  EXPECT_NE(g().canvas->paint_window(), 0u);
}

TEST_F(Items, HiddenAndInactiveStatesOfEveryKind) {
  std::vector<trellik::Item *> items = {g().heading, g().press, g().style, g().align, g().options, g().level, g().count,
                                        g().name, g().password, g().list, g().time_button};
  for (trellik::Item *item : items) {
    SCOPED_TRACE(item->label());
    EXPECT_TRUE(item->shown());
    item->set_active(false);
    EXPECT_FALSE(item->active());
    // Checks the Xt state as well as the item's own flag, so that the two cannot drift apart.
    EXPECT_FALSE(XtIsSensitive(item->control()));
    item->set_active(true);
    EXPECT_TRUE(XtIsSensitive(item->control()));
    item->hide();
    EXPECT_FALSE(item->shown());
    EXPECT_FALSE(XtIsManaged(item->widget()));
    item->show();
    EXPECT_TRUE(XtIsManaged(item->widget()));
    // The heading and the time button have no help key; every other item in the list carries the
    // same one.
    EXPECT_EQ(item->help_key(), item == g().heading || item == g().time_button ? "" : "gallery:window");
  }
}

TEST_F(Items, KeyDataIsKeptPerObjectAndKey) {
  trellik::Key instance = trellik::create_key();
  trellik::Key other = trellik::create_key();
  EXPECT_NE(instance, other);
  // Only the address is stored and compared. A key that was never set on an object gives null,
  // even if another object has data under it.
  int set = 0;
  g().press->set_key_data(instance, &set);
  EXPECT_EQ(g().press->key_data(instance), &set);
  EXPECT_EQ(g().press->key_data(other), nullptr);
  EXPECT_EQ(g().name->key_data(instance), nullptr);
}

}  // namespace
