// Text fields and numeric fields: value, lengths, masking, read-only forms,
// the caret, and the notify on Return and Tab.
#include "trellik/text_field.h"

#include <Xm/TextF.h>

#include <cctype>

#include "detail.h"
#include "trellik/frame.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

constexpr char kMaskCharacter = '*';
// A field is widened a column at a time, up to this many, until a text fits.
constexpr int kMostColumns = 200;
// Digits read beyond this many change nothing: the number is far outside every range already.
constexpr int kMostDigits = 15;
constexpr int kDecimalBase = 10;

RefusalText &refusal_text() {
  static RefusalText text;
  return text;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether a text has the form of a number being typed: an optional minus,
// digits, and at most `decimals` digits after one decimal point.
bool number_form(const std::string &text, bool sign, int decimals) {
  std::size_t i = 0;
  if (sign && i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i == text.size()) return true;
  if (decimals == 0 || text[i] != '.') return false;
  std::size_t point = i++;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i == text.size() && static_cast<int>(i - point - 1) <= decimals;
}

// Bound to the keys in key_bindings. The field is found through XmNuserData, which the constructor
// sets to the TextField pointer, so nothing else may use that resource. A parameter other than
// "tab" counts as enter.
void text_key_action(Widget widget, XEvent *, String *params, Cardinal *count) {
  XtPointer self = nullptr;
  XtVaGetValues(widget, XmNuserData, &self, nullptr);
  if (!self || *count < 1) return;
  TextKey key = std::string(params[0]) == "tab" ? TextKey::tab : TextKey::enter;
  static_cast<TextField *>(self)->key_pressed(key);
}

// The static initialiser runs once, so the action is registered and the table parsed a single time
// and then shared by the fields. Shift+Tab is left out, so Motif's own binding for it stays in
// force.
XtTranslations key_bindings() {
  static XtTranslations bindings = [] {
    static XtActionsRec actions[] = {{const_cast<char *>("trellik-text-key"), text_key_action}};
    XtAppAddActions(app_context(), actions, XtNumber(actions));
    return XtParseTranslationTable(
        "<Key>Return: trellik-text-key(enter)\n"
        "<Key>KP_Enter: trellik-text-key(enter)\n"
        "~Shift<Key>Tab: trellik-text-key(tab)\n");
  }();
  return bindings;
}

}  // namespace

void set_refusal_text(RefusalText text) { refusal_text() = std::move(text); }

TextField *TextField::create(Panel &panel, const TextFieldOptions &options) {
  return adopt(panel, std::unique_ptr<TextField>(new TextField(panel, options)));
}

TextField::TextField(Panel &panel, const TextFieldOptions &options)
    : Item(panel, options.item),
      stored_length_(options.stored_length),
      masked_(options.masked),
      read_only_(options.read_only),
      notify_(options.notify) {
  Widget field = XtVaCreateWidget("text", xmTextFieldWidgetClass, box(), XmNcolumns,
                                  static_cast<short>(options.shown_length), XmNuserData, this, XmNrenderTable,
                                  detail::render_table(), XmNmarginHeight, 2, nullptr);
  XtOverrideTranslations(field, key_bindings());
  XtAddCallback(field, XmNmodifyVerifyCallback, on_modify, this);
  attach_control(field);
  set_read_only(read_only_);
  set_underline(options.underline);
  set_value(options.value);
}

TextField::~TextField() = default;

std::string TextField::value() const {
  // The widget of a masked field holds only mask characters, so the real text comes from typed_.
  if (masked_) return typed_;
  char *text = XmTextFieldGetString(control());
  std::string value = text ? text : "";
  // Motif returns an allocated copy, which has to be freed here.
  XtFree(text);
  return value;
}

// Cuts the text to the stored length first: with a length of 8, "0123456789" is kept as
// "01234567". The cut counts bytes.
void TextField::set_value(const std::string &value) {
  std::string kept = value.substr(0, static_cast<std::size_t>(stored_length_));
  // Setting the string triggers on_modify. Without this flag a masked field would take the mask
  // characters for typed input and lose what typed_ holds.
  setting_ = true;
  if (masked_) {
    typed_ = kept;
    XmTextFieldSetString(control(), const_cast<char *>(std::string(kept.size(), kMaskCharacter).c_str()));
  } else {
    XmTextFieldSetString(control(), const_cast<char *>(kept.c_str()));
  }
  setting_ = false;
}

// A read-only field also hides its caret and drops out of keyboard traversal, so Tab passes over
// it.
void TextField::set_read_only(bool read_only) {
  read_only_ = read_only;
  XtVaSetValues(control(), XmNeditable, read_only ? False : True, XmNcursorPositionVisible,
                read_only ? False : True, XmNtraversalOn, read_only ? False : True, nullptr);
}

void TextField::set_underline(bool underline) {
  XtVaSetValues(control(), XmNshadowThickness, underline ? 2 : 0, nullptr);
  relayout();
}

void TextField::take_caret() {
  XmProcessTraversal(control(), XmTRAVERSE_CURRENT);
  // The caret goes behind the last character, ready to continue the text.
  XmTextFieldSetInsertionPosition(control(), XmTextFieldGetLastPosition(control()));
}

void TextField::make_room_for(const std::string &text) {
  XmString shown = detail::make_string(text, TextStyle::plain);
  const Dimension needed = XmStringWidth(detail::render_table(), shown);
  XmStringFree(shown);
  Dimension margin = 0, shadow = 0, highlight = 0;
  XtVaGetValues(control(), XmNmarginWidth, &margin, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight,
                nullptr);
  // The caret needs a pixel beyond the last character.
  const int wanted_width = needed + 2 * (margin + shadow + highlight) + 1;
  // The width a number of columns asks for; the item's box, laid out again below, then gives it.
  for (int tries = 0; tries < kMostColumns; ++tries) {
    XtWidgetGeometry wanted{};
    XtQueryGeometry(control(), nullptr, &wanted);
    if (!(wanted.request_mode & CWWidth) || wanted.width >= wanted_width) break;
    short columns = 0;
    XtVaGetValues(control(), XmNcolumns, &columns, nullptr);
    XtVaSetValues(control(), XmNcolumns, static_cast<short>(columns + 1), nullptr);
  }
  relayout();
}

// The word goes to the footer of the field's frame or, for a pop-up without one, of the frame it belongs to.
void TextField::refuse() const {
  if (!refusal_text()) return;
  for (Object *owner = &panel().frame(); owner; owner = owner->owner()) {
    auto *frame = dynamic_cast<Frame *>(owner);
    if (!frame || !frame->has_footer()) continue;
    frame->set_left_footer(refusal_text()(*this, refusal()));
    return;
  }
}

void TextField::key_pressed(TextKey key) {
  bring_into_form();
  NotifyStatus status = NotifyStatus::done;
  if (notify_) {
    TextNotify notify = notify_;
    status = notify(*this, key);
  }
  // An error keeps the caret where it is; otherwise it moves to the next field.
  if (status == NotifyStatus::done) XmProcessTraversal(control(), XmTRAVERSE_NEXT_TAB_GROUP);
}

void TextField::on_modify(Widget, XtPointer self, XtPointer data) {
  auto *field = static_cast<TextField *>(self);
  auto *change = static_cast<XmTextVerifyCallbackStruct *>(data);
  if (field->setting_) return;
  std::string inserted;
  if (change->text && change->text->ptr) inserted.assign(change->text->ptr, change->text->length);
  std::string text = field->value();
  std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(change->startPos), text.size());
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(change->endPos), text.size());
  text.replace(start, end - start, inserted);
  // Taking characters out never makes a text the field cannot hold.
  if (!inserted.empty() && !field->takes(text)) {
    change->doit = False;
    field->refuse();
    return;
  }
  if (!field->masked_) return;
  field->typed_ = text;
  for (int i = 0; change->text && change->text->ptr && i < change->text->length; ++i)
    change->text->ptr[i] = kMaskCharacter;
}

NumericField *NumericField::create(Panel &panel, const NumericFieldOptions &options) {
  return adopt(panel, std::unique_ptr<NumericField>(new NumericField(panel, options)));
}

NumericField::NumericField(Panel &panel, const NumericFieldOptions &options)
    : TextField(panel, options.text),
      minimum_(options.minimum),
      maximum_(std::max(options.maximum, options.minimum)),
      decimals_(std::max(options.decimals, 0)) {
  const std::string lowest = text_of(minimum_), highest = text_of(maximum_);
  const std::string &longest = lowest.size() > highest.size() ? lowest : highest;
  set_stored_length(static_cast<int>(longest.size()));
  // Room for the longest number written in each digit: whichever digit is widest, every number shows whole.
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string written = longest;
    for (char &c : written)
      if (is_digit(c)) c = digit;
    make_room_for(written);
  }
  set_number(options.value);
}

int NumericField::clamp(long long value) const {
  if (value < minimum_) return minimum_;
  if (value > maximum_) return maximum_;
  return static_cast<int>(value);
}

std::string NumericField::text_of(int value) const {
  if (decimals_ == 0) return std::to_string(value);
  long long scale = 1;
  for (int i = 0; i < decimals_; ++i) scale *= kDecimalBase;
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals_) - fraction.size(), '0');
  return (value < 0 ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

bool NumericField::takes(const std::string &text) const {
  return static_cast<int>(text.size()) <= stored_length() && number_form(text, minimum_ < 0, decimals_);
}

int NumericField::number() {
  last_ = parsed();
  const std::string shown = text_of(last_);
  if (value() != shown) set_value(shown);
  return last_;
}

// A number the program put in the field may have more decimals than can be typed: it is rounded to the field's.
int NumericField::parsed() const {
  std::string text = value();
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return clamp(0);
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!number_form(text, true, decimals_ == 0 ? 0 : static_cast<int>(text.size()))) return last_;
  long long read = 0;
  int digits = 0, decimals = -1;
  bool round_up = false;
  for (char c : text) {
    if (c == '.') decimals = 0;
    if (!is_digit(c)) continue;
    if (decimals >= 0 && decimals++ >= decimals_) {
      round_up = round_up || (decimals == decimals_ + 1 && c >= '5');
      continue;
    }
    if (digits++ < kMostDigits) read = read * kDecimalBase + (c - '0');
  }
  for (int i = std::max(decimals, 0); i < decimals_; ++i)
    if (digits++ < kMostDigits) read *= kDecimalBase;
  if (round_up) ++read;
  return clamp(text[0] == '-' ? -read : read);
}

void NumericField::set_number(int value) {
  last_ = clamp(value);
  set_value(text_of(last_));
}

}  // namespace trellik
