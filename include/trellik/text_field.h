// One-line text fields and numeric fields. Return and Tab notify the
// program; a notify that answers `error` keeps the caret in the field,
// otherwise the caret moves on to the next field.
#pragma once

#include <functional>
#include <string>

#include "trellik/item.h"

namespace trellik {

class TextField;
enum class NotifyStatus { done, error };
enum class TextKey { enter, tab };
using TextNotify = std::function<NotifyStatus(TextField &, TextKey key)>;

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

  // Used by the key bindings of every text field.
  void key_pressed(TextKey key);

 protected:
  TextField(Panel &panel, const TextFieldOptions &options);
  // Brings the text into the field's form before the program is told.
  virtual void normalise() {}
  // Whether typed text may go into the field at a position; refused keys ring the bell.
  virtual bool accepts(const std::string &, long) const { return true; }

 private:
  static void on_modify(Widget, XtPointer, XtPointer);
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
};

// A whole number within a range, typed in: only digits (and a leading minus when the range has negative
// numbers) can be typed. Values outside the range are brought back to the nearest bound, an empty field
// reads as 0 brought into the range.
class NumericField : public TextField {
 public:
  static NumericField *create(Panel &panel, const NumericFieldOptions &options);
  // The number in the field, which from then on shows that number: what the program reads is what is seen.
  int number();
  void set_number(int value);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }

 private:
  NumericField(Panel &panel, const NumericFieldOptions &options);
  void normalise() override { number(); }
  bool accepts(const std::string &text, long position) const override;
  int parsed() const;
  int clamp(long value) const;
  int minimum_;
  int maximum_;
};

}  // namespace trellik
