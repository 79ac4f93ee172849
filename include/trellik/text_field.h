// One-line text fields and numeric fields. Return and Tab notify the
// program; a notify that answers `error` keeps the caret in the field,
// otherwise the caret moves on to the next field. A field takes no text it
// cannot keep: what would not fit, or what is no number in a numeric field,
// is refused with the bell and a word in the footer of its frame (or of the
// frame that a pop-up without a footer belongs to).
#pragma once

#include <functional>
#include <string>

#include "trellik/item.h"

namespace trellik {

class TextField;
enum class NotifyStatus { done, error };
enum class TextKey { enter, tab };
using TextNotify = std::function<NotifyStatus(TextField &, TextKey key)>;

// Why a field refused what was typed or pasted into it.
enum class FieldRefusal {
  text_length,  // a text field: the text would be longer than the field stores
  number_form,  // a numeric field: the text would be no number of the field's range
};
// The footer text a program gives for a refusal; one for all the program's windows.
using RefusalText = std::function<std::string(const TextField &, FieldRefusal why)>;
void set_refusal_text(RefusalText text);

struct TextFieldOptions {
  ItemPlace item{};
  std::string value{};
  int shown_length = 20;    // characters
  int stored_length = 80;   // characters
  bool masked = false;      // shows '*' for every character (passwords)
  bool read_only = false;
  bool underline = true;    // the field's box; read-only fields may go without
  TextNotify notify{};
};

class TextField : public Item {
 public:
  static TextField *create(Panel &panel, const TextFieldOptions &options);
  ~TextField() override;

  std::string value() const;
  void set_value(const std::string &value);
  int stored_length() const { return stored_length_; }
  void set_read_only(bool read_only);
  bool read_only() const { return read_only_; }
  void set_underline(bool underline);
  bool masked() const { return masked_; }
  // Gives the field the input focus with the caret at its end.
  void take_caret();
  void set_notify(TextNotify notify) { notify_ = std::move(notify); }
  // Brings the text into the field's form, as Return and Tab do before the program is told:
  // what the program reads next is what the field shows.
  virtual void bring_into_form() {}

  // Used by the key bindings of every text field.
  void key_pressed(TextKey key);

 protected:
  TextField(Panel &panel, const TextFieldOptions &options);
  // Whether the field may hold a text that typing would make.
  virtual bool takes(const std::string &text) const { return static_cast<int>(text.size()) <= stored_length_; }
  virtual FieldRefusal refusal() const { return FieldRefusal::text_length; }
  // Widens the field, when needed, to show the whole of a text.
  void make_room_for(const std::string &text);
  void set_stored_length(int length) { stored_length_ = length; }

 private:
  static void on_modify(Widget, XtPointer, XtPointer);
  void refuse() const;
  std::string typed_;  // the real text of a masked field
  int stored_length_;
  bool masked_;
  bool read_only_;
  bool setting_ = false;
  TextNotify notify_;
};

struct NumericFieldOptions {
  TextFieldOptions text{};
  int minimum = 0;
  int maximum = 100;
  int value = 0;
  // Digits after the decimal point; the numbers of the field count in those units (2: hundredths).
  int decimals = 0;
};

// A number within a range, typed in: only digits, a decimal point when the field has decimals, and a
// leading minus when the range has negative numbers can be typed, and no more characters than the
// longest number of the range has; the field is wide enough to show that number whole. Values outside
// the range are brought back to the nearest bound, an empty field reads as 0 brought into the range, a
// text that is no number (set by the program) leaves the number last shown.
class NumericField : public TextField {
 public:
  static NumericField *create(Panel &panel, const NumericFieldOptions &options);
  // The number in the field, which from then on shows that number: what the program reads is what is seen.
  int number();
  void set_number(int value);
  void bring_into_form() override { number(); }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int decimals() const { return decimals_; }
  // A number of the field as the field shows it ("12.50" for 1250 with two decimals).
  std::string text_of(int value) const;

 private:
  NumericField(Panel &panel, const NumericFieldOptions &options);
  bool takes(const std::string &text) const override;
  FieldRefusal refusal() const override { return FieldRefusal::number_form; }
  int parsed() const;
  int clamp(long long value) const;
  int minimum_;
  int maximum_;
  int decimals_;
  int last_ = 0;
};

}  // namespace trellik
