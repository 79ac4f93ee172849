// Stack choices, exclusive choices and check boxes.
#include "trellik/choice.h"

#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <algorithm>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

// A long stack choice opens in columns of this many entries.
constexpr int kMenuEntriesPerColumn = 30;

// Searches in list order and gives -1 for a widget that is not an entry, which both callbacks take
// as a reason to do nothing.
int index_of(const std::vector<Widget> &entries, Widget widget) {
  auto found = std::find(entries.begin(), entries.end(), widget);
  return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

}  // namespace

// The constructor has built the widgets and set the value by the time adopt gets the object, so
// the panel receives a finished choice. Ownership passes on with the unique_ptr: the caller must
// not delete the pointer it gets back.
StackChoice *StackChoice::create(Panel &panel, const ChoiceOptions &options) {
  return adopt(panel, std::unique_ptr<StackChoice>(new StackChoice(panel, ChoiceKind::stack, options)));
}

ExclusiveChoice *ExclusiveChoice::create(Panel &panel, const ChoiceOptions &options) {
  return adopt(panel, std::unique_ptr<ExclusiveChoice>(new ExclusiveChoice(panel, ChoiceKind::exclusive, options)));
}

CheckBoxes *CheckBoxes::create(Panel &panel, const ChoiceOptions &options) {
  return adopt(panel, std::unique_ptr<CheckBoxes>(new CheckBoxes(panel, ChoiceKind::check_boxes, options)));
}

// The entries must exist before set_value runs, since it marks one of them, and a stack choice
// also needs control(), which build_stack sets last. The starting value is set without calling the
// notify function.
Choice::Choice(Panel &panel, ChoiceKind kind, const ChoiceOptions &options)
    : Item(panel, options.item), kind_(kind), choices_(options.choices), notify_(options.notify) {
  // Entries past kMaxChoices are dropped, so indexes and check box bits stay below that limit.
  if (choices_.size() > static_cast<std::size_t>(kMaxChoices)) choices_.resize(kMaxChoices);
  if (kind_ == ChoiceKind::stack)
    build_stack();
  else
    build_toggles(options);
  set_value(options.value);
}

void Choice::build_toggles(const ChoiceOptions &options) {
  const bool exclusive = kind_ == ChoiceKind::exclusive;
  // With horizontal orientation XmNnumColumns counts rows, with vertical it counts columns. So
  // rows = 2 gives two rows across, or two columns when options.column is set. Rows below 1 count
  // as 1.
  Widget box_widget = XtVaCreateWidget(
      "choices", xmRowColumnWidgetClass, box(), XmNorientation, options.column ? XmVERTICAL : XmHORIZONTAL,
      XmNpacking, options.rows > 1 ? XmPACK_COLUMN : XmPACK_TIGHT, XmNnumColumns,
      static_cast<short>(std::max(options.rows, 1)), XmNradioBehavior, exclusive ? True : False,
      XmNradioAlwaysOne, exclusive ? True : False, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNspacing, 2, nullptr);
  for (const std::string &text : choices_) {
    Widget toggle = XtVaCreateManagedWidget("choice", xmToggleButtonWidgetClass, box_widget, XmNrenderTable,
                                            detail::render_table(), XmNindicatorType,
                                            exclusive ? XmONE_OF_MANY : XmN_OF_MANY, nullptr);
    detail::set_string(toggle, XmNlabelString, text, TextStyle::plain);
    XtAddCallback(toggle, XmNvalueChangedCallback, on_toggle, this);
    entries_.push_back(toggle);
  }
  attach_control(box_widget);
}

// The pulldown menu comes first because the option menu takes it as XmNsubMenuId when it is made.
void Choice::build_stack() {
  menu_ = XmCreatePulldownMenu(box(), const_cast<char *>("choices"), nullptr, 0);
  XtVaSetValues(menu_, XmNrenderTable, detail::render_table(), nullptr);
  Arg args[1];
  XtSetArg(args[0], XmNsubMenuId, menu_);
  Widget option = XmCreateOptionMenu(box(), const_cast<char *>("stack"), args, 1);
  // The option menu's own label gadget is unmanaged so that it takes no room beside the button.
  XtUnmanageChild(XmOptionLabelGadget(option));
  fill_stack();
  attach_control(option);
}

// Rebuilds the menu from choices_ and keeps entries_ in the same order, so one index serves both.
// It does not touch stack_value_ or the menu history, which the caller must set afterwards because
// the old entries are gone.
void Choice::fill_stack() {
  for (Widget entry : entries_) XtDestroyWidget(entry);
  entries_.clear();
  const int count = static_cast<int>(choices_.size());
  // Rounds up: 30 entries give 1 column, 31 give 2 and 61 give 3. An empty list would give 0, so
  // the count is held at 1 or more.
  const int columns = std::max(1, (count + kMenuEntriesPerColumn - 1) / kMenuEntriesPerColumn);
  XtVaSetValues(menu_, XmNpacking, columns > 1 ? XmPACK_COLUMN : XmPACK_TIGHT, XmNnumColumns,
                static_cast<short>(columns), nullptr);
  for (const std::string &text : choices_) entries_.push_back(detail::make_entry(menu_, text, on_stack_entry, this));
}

// A stack choice answers from stack_value_, the other kinds from the toggles themselves. Check
// boxes give a bit mask: boxes 0 and 2 set give 1 + 4 = 5. An exclusive choice gives the index of
// its first set box, and 0 when none is set.
int Choice::value() const {
  if (kind_ == ChoiceKind::stack) return stack_value_;
  int value = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!XmToggleButtonGetState(entries_[i])) continue;
    if (kind_ == ChoiceKind::exclusive) return static_cast<int>(i);
    value |= 1 << i;
  }
  return value;
}

// Takes the same form that value() gives. A stack choice ignores an index out of range and keeps
// its old one, while an exclusive choice clears all its boxes for such an index.
void Choice::set_value(int value) {
  if (kind_ == ChoiceKind::stack) {
    if (value < 0 || value >= count()) return;
    stack_value_ = value;
    XtVaSetValues(control(), XmNmenuHistory, entries_[value], nullptr);
    relayout();
    return;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    bool on = kind_ == ChoiceKind::exclusive ? static_cast<int>(i) == value : ((value >> i) & 1) != 0;
    // The last False keeps the toggle from running its callback, so a value set by the program
    // does not come back through on_toggle.
    XmToggleButtonSetState(entries_[i], on ? True : False, False);
  }
}

// Changes the text in choices_ and on the widget together. An empty text is stored as it is but
// shown as a blank.
void Choice::set_choice(int index, const std::string &text) {
  if (index < 0 || index >= count()) return;
  choices_[index] = text;
  detail::set_string(entries_[index], XmNlabelString, text.empty() ? " " : text, TextStyle::plain);
  // The option button shows the label of the chosen entry, so the history is set again to make it
  // pick up the new text.
  if (kind_ == ChoiceKind::stack && index == stack_value_)
    XtVaSetValues(control(), XmNmenuHistory, entries_[index], nullptr);
  relayout();
}

// The new list starts at its first entry, whatever was chosen before, and the notify function is
// not called.
void Choice::set_choices(const std::vector<std::string> &choices) {
  if (kind_ != ChoiceKind::stack) return;
  choices_ = choices;
  if (choices_.size() > static_cast<std::size_t>(kMaxChoices)) choices_.resize(kMaxChoices);
  fill_stack();
  stack_value_ = 0;
  if (!entries_.empty()) XtVaSetValues(control(), XmNmenuHistory, entries_[0], nullptr);
  relayout();
}

Widget Choice::choice_widget(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return entries_[index];
}

// Works on a copy, so a handler that replaces notify_ does not destroy the function that is still
// running.
void Choice::changed(int value) {
  if (!notify_) return;
  ChoiceNotify notify = notify_;
  notify(*this, value);
}

void Choice::on_toggle(Widget widget, XtPointer self, XtPointer data) {
  auto *choice = static_cast<Choice *>(self);
  auto *info = static_cast<XmToggleButtonCallbackStruct *>(data);
  // An exclusive choice reports the box that was set, not the one that was cleared.
  if (choice->kind_ == ChoiceKind::exclusive && !info->set) return;
  if (index_of(choice->entries_, widget) < 0) return;
  choice->changed(choice->value());
}

// The new index is stored before the handler runs, so value() called from inside it already gives
// the new choice.
void Choice::on_stack_entry(Widget widget, XtPointer self, XtPointer) {
  auto *choice = static_cast<Choice *>(self);
  int index = index_of(choice->entries_, widget);
  if (index < 0) return;
  choice->stack_value_ = index;
  choice->relayout();
  choice->changed(index);
}

}  // namespace trellik
