// Push buttons.
#pragma once

#include <functional>

#include "trellik/item.h"

namespace trellik {

// Couples a panel item to one replaceable callback that receives the button itself; the private
// constructor leaves create as the way in.
class Button;
using ButtonNotify = std::function<void(Button &)>;

struct ButtonOptions {
  ItemPlace item{};
  ButtonNotify notify{};
};

class Button : public Item {
 public:
  static Button *create(Panel &panel, const ButtonOptions &options);
  // The button's text is its item label.
  void set_notify(ButtonNotify notify) { notify_ = std::move(notify); }

 private:
  Button(Panel &panel, const ButtonOptions &options);
  // Static because an Xt callback is a plain function pointer with no implicit object.
  static void on_activate(Widget, XtPointer, XtPointer);
  ButtonNotify notify_;
};

}  // namespace trellik
