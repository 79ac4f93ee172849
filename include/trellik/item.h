// Panel items: a label and a control side by side, placed at a pixel
// position in their panel.
#pragma once

#include <string>

#include "trellik/object.h"

namespace trellik {

class Panel;

// What every item's creation takes.
struct ItemPlace {
  int x = 0;
  int y = 0;
  std::string label{};
  // x of the control (the value column) within the panel; -1: right after the label.
  int value_x = -1;
  bool active = true;
  bool hidden = false;
  std::string help_key{};
};

enum class TextStyle { plain, bold, fixed };
// Where an item shows its label: beside the control, or as the control's own
// text (buttons, messages).
enum class LabelPlace { beside, on_control };

class Item : public Object {
 public:
  Panel &panel() const { return panel_; }
  void set_label(const std::string &label);
  const std::string &label() const { return label_; }
  int label_width() const override;
  // The control beside the label (for tests and for what the layer lacks).
  Widget control() const { return control_; }

 protected:
  Item(Panel &panel, const ItemPlace &place, LabelPlace label_place = LabelPlace::beside);
  // Puts the control in place; called by each kind once its control exists.
  void attach_control(Widget control);
  void set_label_style(TextStyle style);
  // A control that is as wide as the program says, whatever it would like.
  void set_control_width(int width) { fixed_control_width_ = width; }
  // Places label and control in the item and tells the panel the size changed.
  void relayout();
  Widget box() const { return widget(); }

 private:
  Panel &panel_;
  std::string label_;
  LabelPlace label_place_;
  TextStyle label_style_ = TextStyle::plain;
  Widget label_widget_ = nullptr;
  Widget control_ = nullptr;
  int value_x_;
  int fixed_control_width_ = -1;
};

}  // namespace trellik
