// Text fields and numeric fields: value, lengths, masking, read-only forms,
// the caret, and the notify on Return and Tab.
#include "trellik/text_field.h"

#include <Xm/TextF.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

constexpr char kMaskCharacter = '*';

void text_key_action(Widget widget, XEvent *, String *params, Cardinal *count) {
  XtPointer self = nullptr;
  XtVaGetValues(widget, XmNuserData, &self, nullptr);
  if (!self || *count < 1) return;
  TextKey key = std::string(params[0]) == "tab" ? TextKey::tab : TextKey::enter;
  static_cast<TextField *>(self)->key_pressed(key);
}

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
                                  static_cast<short>(options.shown_length), XmNmaxLength, options.stored_length,
                                  XmNuserData, this, XmNrenderTable, detail::render_table(), XmNmarginHeight, 2,
                                  nullptr);
  XtOverrideTranslations(field, key_bindings());
  XtAddCallback(field, XmNmodifyVerifyCallback, on_modify, this);
  attach_control(field);
  set_read_only(read_only_);
  set_underline(options.underline);
  set_value(options.value);
}

TextField::~TextField() = default;

std::string TextField::value() const {
  if (masked_) return typed_;
  char *text = XmTextFieldGetString(control());
  std::string value = text ? text : "";
  XtFree(text);
  return value;
}

void TextField::set_value(const std::string &value) {
  std::string kept = value.substr(0, static_cast<std::size_t>(stored_length_));
  setting_ = true;
  if (masked_) {
    typed_ = kept;
    XmTextFieldSetString(control(), const_cast<char *>(std::string(kept.size(), kMaskCharacter).c_str()));
  } else {
    XmTextFieldSetString(control(), const_cast<char *>(kept.c_str()));
  }
  setting_ = false;
}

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
  XmTextFieldSetInsertionPosition(control(), XmTextFieldGetLastPosition(control()));
}

void TextField::key_pressed(TextKey key) {
  normalise();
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
  if (!field->accepts(inserted, change->startPos)) {
    change->doit = False;
    return;
  }
  if (!field->masked_) return;
  std::string &typed = field->typed_;
  std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(change->startPos), typed.size());
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(change->endPos), typed.size());
  typed.replace(start, end - start, inserted);
  for (int i = 0; change->text && change->text->ptr && i < change->text->length; ++i)
    change->text->ptr[i] = kMaskCharacter;
}

NumericField *NumericField::create(Panel &panel, const NumericFieldOptions &options) {
  return adopt(panel, std::unique_ptr<NumericField>(new NumericField(panel, options)));
}

NumericField::NumericField(Panel &panel, const NumericFieldOptions &options)
    : TextField(panel, options.text), minimum_(options.minimum), maximum_(std::max(options.maximum, options.minimum)) {
  set_number(options.value);
}

int NumericField::clamp(long value) const {
  if (value < minimum_) return minimum_;
  if (value > maximum_) return maximum_;
  return static_cast<int>(value);
}

bool NumericField::accepts(const std::string &text, long position) const {
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool sign = text[i] == '-' && minimum_ < 0 && position == 0 && i == 0;
    if (!sign && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

int NumericField::number() {
  int read = parsed();
  if (value() != std::to_string(read)) set_value(std::to_string(read));
  return read;
}

int NumericField::parsed() const {
  std::string text = value();
  errno = 0;
  char *end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return clamp(0);
  if (errno == ERANGE) parsed = parsed < 0 ? LONG_MIN : LONG_MAX;
  return clamp(parsed);
}

void NumericField::set_number(int value) { set_value(std::to_string(clamp(value))); }

}  // namespace trellik
