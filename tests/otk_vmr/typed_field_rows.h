// The keys a user may type into a typed field of any window, and what a
// number field must then show and store: one table for every window's sweep.
#pragma once

#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "trellik/text_field.h"
#include "../trellik/xtest_driver.h"

namespace vmr_test {

inline long long in_units(const trellik::NumericField &field, long long whole) {
  for (int i = 0; i < field.decimals(); ++i) whole *= 10;
  return whole;
}

inline int clamped(const trellik::NumericField &field, long long units) {
  if (units < field.minimum()) return field.minimum();
  if (units > field.maximum()) return field.maximum();
  return static_cast<int>(units);
}

struct TypedRow {
  const char *what;
  bool cleared;      // the field emptied before the keys
  std::string keys;  // typed at the end of the field; "#" stands for as many ones as the field stores, and three more
  bool refused;      // some key is refused, and the footer says what the field takes
  // The number the field then shows and stores, in its units, given the one it held.
  int (*expected)(const trellik::NumericField &field, int before);
};

inline const std::vector<TypedRow> &typed_rows() {
  static const std::vector<TypedRow> rows = {
      {"letters", false, "abc", true, [](const trellik::NumericField &, int before) { return before; }},
      {"a sign", true, "-7", true,
       [](const trellik::NumericField &f, int) { return clamped(f, in_units(f, 7)); }},
      {"an exponent", true, "1e2", true,
       [](const trellik::NumericField &f, int) { return clamped(f, in_units(f, 12)); }},
      {"a decimal point", true, "1.5", false,
       [](const trellik::NumericField &f, int) {
         return clamped(f, f.decimals() > 0 ? in_units(f, 15) / 10 : in_units(f, 15));
       }},
      {"beyond the range", true, "999999", false,
       [](const trellik::NumericField &f, int) { return f.maximum(); }},
      {"empty", true, "", false, [](const trellik::NumericField &f, int) { return clamped(f, 0); }},
      {"longer than the field stores", true, "#", true,
       [](const trellik::NumericField &f, int) {
         return clamped(f, std::stoll(std::string(static_cast<std::size_t>(f.stored_length()), '1')));
       }},
  };
  return rows;
}

inline std::string keys_for(const TypedRow &row, const trellik::TextField &field) {
  if (row.keys != "#") return row.keys;
  return std::string(static_cast<std::size_t>(field.stored_length()) + 3, '1');
}

// Types a row's keys into a field as a user does: pointer in the field, caret at its end.
inline void type_row(trellik::TextField &field, const TypedRow &row) {
  if (row.cleared) field.set_value("");
  xtest::focus(field.control());
  XmTextFieldSetInsertionPosition(field.control(), XmTextFieldGetLastPosition(field.control()));
  xtest::type(keys_for(row, field));
}

// The footer a refused key leaves in the frame that has one.
inline std::string refusal_footer(const trellik::NumericField &field) {
  return "This field takes a number from " + field.text_of(field.minimum()) + " to " + field.text_of(field.maximum()) +
         ".";
}

}  // namespace vmr_test
