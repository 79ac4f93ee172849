// Choice menus in columns and the menu buttons that open them.
#include "trellik/menu.h"

#include <Xm/ArrowB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include <algorithm>
#include <cstring>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {

// Creates popup menus of text entries and the buttons that open them. A menu button's activate
// callback finds its own lower left corner on the root window and passes it to open_at, which
// places and shows the menu. Picking an entry leads from on_entry to choose, which reports the
// entry's index to the notify handler. Entries and their widgets are kept in the same order, so a
// position in one list serves for the other.
Menu *Menu::create(Panel &panel, const MenuOptions &options) {
  // Entries run down the first column, then the next: a column per group of entries.
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNpacking, XmPACK_COLUMN), ++n;
  XtSetArg(args[n], XmNnumColumns, static_cast<short>(std::max(options.columns, 1))), ++n;
  XtSetArg(args[n], XmNorientation, XmVERTICAL), ++n;
  XtSetArg(args[n], XmNrenderTable, detail::render_table()), ++n;
  Widget menu = XmCreatePopupMenu(panel.content(), const_cast<char *>("menu"), args, n);
  return adopt(panel, std::unique_ptr<Menu>(new Menu(panel, menu, options)));
}

Menu::Menu(Panel &panel, Widget menu, const MenuOptions &options)
    : Object(&panel, menu), entries_(options.entries), notify_(options.notify) {
  shown_ = false;
  for (const std::string &text : entries_) buttons_.push_back(detail::make_entry(menu, text, on_entry, this));
}

void Menu::open_at(int root_x, int root_y) {
  // XmMenuPosition takes the place from a button press, so one is made up here from the root
  // coordinates, with the unused fields zeroed.
  XButtonPressedEvent event;
  std::memset(&event, 0, sizeof event);
  event.type = ButtonPress;
  event.display = display();
  event.x_root = root_x;
  event.y_root = root_y;
  event.button = Button1;
  XmMenuPosition(widget(), &event);
  XtManageChild(widget());
}

void Menu::choose(int index) {
  if (index < 0 || index >= count() || !notify_) return;
  // A copy is called, so the running handler stays alive even if it destroys the menu.
  MenuNotify notify = notify_;
  notify(*this, index);
}

void Menu::on_entry(Widget widget, XtPointer self, XtPointer) {
  auto *menu = static_cast<Menu *>(self);
  // The index is the widget's position in buttons_: the third entry gives 2.
  auto found = std::find(menu->buttons_.begin(), menu->buttons_.end(), widget);
  if (found != menu->buttons_.end()) menu->choose(static_cast<int>(found - menu->buttons_.begin()));
}

MenuButton *MenuButton::create(Panel &panel, const MenuButtonOptions &options) {
  return adopt(panel, std::unique_ptr<MenuButton>(new MenuButton(panel, options)));
}

// Without a label the button is a small arrow; with one it is a push button that carries the text
// itself, which is why the label place follows the same test.
MenuButton::MenuButton(Panel &panel, const MenuButtonOptions &options)
    : Item(panel, options.item, options.item.label.empty() ? LabelPlace::beside : LabelPlace::on_control),
      menu_(options.menu) {
  Widget button =
      options.item.label.empty()
          ? XtVaCreateWidget("menuButton", xmArrowButtonWidgetClass, box(), XmNarrowDirection, XmARROW_DOWN,
                             XmNwidth, 20, XmNheight, 20, nullptr)
          : XtVaCreateWidget("menuButton", xmPushButtonWidgetClass, box(), XmNrenderTable, detail::render_table(),
                             nullptr);
  XtAddCallback(button, XmNactivateCallback, on_activate, this);
  attach_control(button);
}

void MenuButton::on_activate(Widget widget, XtPointer self, XtPointer) {
  auto *button = static_cast<MenuButton *>(self);
  if (!button->menu_) return;
  Position root_x = 0;
  Position root_y = 0;
  Dimension height = 0;
  XtVaGetValues(widget, XmNheight, &height, nullptr);
  // The point just below the button: one 24 high with its corner at root (100, 50) opens its menu
  // at (100, 74).
  XtTranslateCoords(widget, 0, static_cast<Position>(height), &root_x, &root_y);
  button->menu_->open_at(root_x, root_y);
}

}  // namespace trellik
