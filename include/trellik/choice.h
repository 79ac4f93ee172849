// Choice items: a stack choice (the current choice on a button, the others
// on a pop-up menu), an exclusive choice (rows of choices, exactly one set)
// and check boxes (a bit set, bit 0 for the first box).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "trellik/item.h"

namespace trellik {

class Choice;
using ChoiceNotify = std::function<void(Choice &, int value)>;

// Most choices a stack choice can be given.
inline constexpr int kMaxChoices = 102;

enum class ChoiceKind { stack, exclusive, check_boxes };

struct ChoiceOptions {
  ItemPlace item{};
  std::vector<std::string> choices{};
  int value = 0;
  int rows = 1;             // exclusive choices and check boxes: rows of choices
  bool column = false;      // check boxes and exclusive choices: one above the other
  ChoiceNotify notify{};
};

class Choice : public Item {
 public:
  ChoiceKind kind() const { return kind_; }
  // Stack and exclusive choices: the index of the current choice.
  // Check boxes: the bit set of the checked boxes.
  int value() const;
  void set_value(int value);
  int count() const { return static_cast<int>(choices_.size()); }
  const std::string &choice(int index) const { return choices_.at(index); }
  // Changes one choice's text; the selection is kept.
  void set_choice(int index, const std::string &text);
  // Replaces every choice (stack choices; at most kMaxChoices); the value
  // becomes 0 unless set again.
  void set_choices(const std::vector<std::string> &choices);
  // Control of one choice (its toggle or menu entry), for tests.
  Widget choice_widget(int index) const;
  void set_notify(ChoiceNotify notify) { notify_ = std::move(notify); }

 protected:
  Choice(Panel &panel, ChoiceKind kind, const ChoiceOptions &options);

 private:
  void build_toggles(const ChoiceOptions &options);
  void build_stack();
  void fill_stack();
  void changed(int value);
  static void on_toggle(Widget, XtPointer, XtPointer);
  static void on_stack_entry(Widget, XtPointer, XtPointer);

  ChoiceKind kind_;
  std::vector<std::string> choices_;
  std::vector<Widget> entries_;
  Widget menu_ = nullptr;
  int stack_value_ = 0;
  ChoiceNotify notify_;
};

class StackChoice : public Choice {
 public:
  static StackChoice *create(Panel &panel, const ChoiceOptions &options);

 private:
  using Choice::Choice;
};

class ExclusiveChoice : public Choice {
 public:
  static ExclusiveChoice *create(Panel &panel, const ChoiceOptions &options);

 private:
  using Choice::Choice;
};

class CheckBoxes : public Choice {
 public:
  static CheckBoxes *create(Panel &panel, const ChoiceOptions &options);

 private:
  using Choice::Choice;
};

}  // namespace trellik
