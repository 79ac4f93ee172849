// Push buttons; the item's label is the button's text.
#include "trellik/button.h"

#include <Xm/PushB.h>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {

Button *Button::create(Panel &panel, const ButtonOptions &options) {
  return adopt(panel, std::unique_ptr<Button>(new Button(panel, options)));
}

Button::Button(Panel &panel, const ButtonOptions &options)
    : Item(panel, options.item, LabelPlace::on_control),
      notify_(options.notify) {
  Widget button = XtVaCreateWidget("button", xmPushButtonWidgetClass, box(), XmNrenderTable,
                                   detail::render_table(), nullptr);
  // The widget keeps this raw pointer, so the Button must stay at its address for as long as the
  // callback can fire.
  XtAddCallback(button, XmNactivateCallback, on_activate, this);
  attach_control(button);
}

void Button::on_activate(Widget, XtPointer self, XtPointer) {
  auto *button = static_cast<Button *>(self);
  if (!button->notify_) return;
  // The handler runs from a local copy, so it stays whole even if the call replaces notify_ or
  // destroys the button. Nothing reads the button afterwards.
  ButtonNotify notify = button->notify_;
  notify(*button);
}

}  // namespace trellik
