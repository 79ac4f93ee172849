// Range checks of the numeric fields of a form, and what a field that
// refuses keys says about it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "OTKMain.h"
#include "trellik/frame.h"
#include "trellik/text_field.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

constexpr std::size_t kValidatorMessageBytes = 256;

// The field reset after a refused value: caret in it, the frame's footer says so.
void report_reset(trellik::TextField &field, unsigned long frame) {
  // The caret moves even without a frame; only the footer text needs one.
  field.take_caret();
  if (!frame) return;
  reinterpret_cast<trellik::Frame *>(frame)->set_left_footer(vmr_label(kFooterFieldReset));
  trellik::flush();
}

std::string refusal_footer(const trellik::TextField &field, trellik::FieldRefusal why) {
  char footer[kValidatorMessageBytes];
  if (why == trellik::FieldRefusal::number_form) {
    const auto &number = static_cast<const trellik::NumericField &>(field);
    std::snprintf(footer, sizeof(footer), vmr_message(kFooterNumberRange), number.text_of(number.minimum()).c_str(),
                  number.text_of(number.maximum()).c_str());
  } else {
    std::snprintf(footer, sizeof(footer), vmr_message(kFooterTextLength), field.stored_length());
  }
  return footer;
}

}  // namespace

OTKMain::OTKMain() { trellik::set_refusal_text(refusal_footer); }

int OTKMain::validateIntField(unsigned long, unsigned long item, int min, int max, unsigned long frame,
                              int resetValue, int *result) {
  auto *field = reinterpret_cast<trellik::TextField *>(item);
  field->bring_into_form();
  std::string text = field->value();
  char *end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  bool valid = errno == 0 && end != text.c_str() && value >= min && value <= max;
  if (valid) {
    if (result) *result = static_cast<int>(value);
    return kVmrOk;
  }
  char message[kValidatorMessageBytes];
  std::snprintf(message, sizeof(message), kMsgInvalidInt, field->label().c_str(), min, max);
  show_notice(frame, kVMRM052E, message, nullptr);
  field->set_value(std::to_string(resetValue));
  report_reset(*field, frame);
  if (result) *result = resetValue;
  return kVmrFailed;
}

int OTKMain::validateFloatField(unsigned long, unsigned long item, double min, double max, unsigned long frame,
                                double resetValue, std::string *text, double *result) {
  auto *field = reinterpret_cast<trellik::TextField *>(item);
  field->bring_into_form();
  std::string given = field->value();
  errno = 0;
  double value = std::strtod(given.c_str(), nullptr);
  bool valid = !(value == 0.0 && (errno == ERANGE || errno == EDOM)) && value >= min && value <= max;
  if (!valid) {
    char message[kValidatorMessageBytes];
    std::snprintf(message, sizeof(message), vmr_message(kMsgInvalidFloat), field->label().c_str(), min, max);
    show_notice(frame, kVMRM051E, message, nullptr);
    value = resetValue;
  }
  char formatted[kValidatorMessageBytes];
  std::snprintf(formatted, sizeof(formatted), "%.2f", value);
  value = std::strtod(formatted, nullptr);
  field->set_value(formatted);
  if (!valid) report_reset(*field, frame);
  if (result) *result = value;
  if (text) *text = formatted;
  return valid ? kVmrOk : kVmrFailed;
}
