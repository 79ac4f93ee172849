// Choice menus (entries in one or more columns) and the menu buttons that open them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "trellik/item.h"

namespace trellik {

class Menu;
using MenuNotify = std::function<void(Menu &, int entry)>;

struct MenuOptions {
  std::vector<std::string> entries{};
  int columns = 1;  // filled column after column, top to bottom
  MenuNotify notify{};
};

class Menu : public Object {
 public:
  static Menu *create(Panel &panel, const MenuOptions &options);
  int count() const { return static_cast<int>(entries_.size()); }
  const std::string &entry(int index) const { return entries_.at(index); }
  Widget entry_widget(int index) const { return buttons_.at(index); }
  // Opens the menu with its top left corner at a point of the screen.
  void open_at(int root_x, int root_y);
  void choose(int index);

 private:
  Menu(Panel &panel, Widget menu, const MenuOptions &options);
  static void on_entry(Widget, XtPointer, XtPointer);
  std::vector<std::string> entries_;
  std::vector<Widget> buttons_;
  MenuNotify notify_;
};

struct MenuButtonOptions {
  ItemPlace item{};  // an empty label shows a down arrow
  Menu *menu = nullptr;
};

class MenuButton : public Item {
 public:
  static MenuButton *create(Panel &panel, const MenuButtonOptions &options);
  Menu *menu() const { return menu_; }

 private:
  MenuButton(Panel &panel, const MenuButtonOptions &options);
  static void on_activate(Widget, XtPointer, XtPointer);
  Menu *menu_;
};

}  // namespace trellik
