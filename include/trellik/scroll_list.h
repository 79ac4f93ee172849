// Scrolling lists of text rows, each with its own font and client data.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "trellik/item.h"

namespace trellik {

class ScrollList;
enum class ListOp { select, deselect };
enum class ListSelection { single, exactly_one, multiple };
using ListNotify = std::function<void(ScrollList &, ListOp op, int row)>;

struct ScrollListOptions {
  ItemPlace item{};
  int width = 200;  // pixels
  int rows_shown = 4;
  ListSelection selection = ListSelection::single;
  ListNotify notify{};
};

class ScrollList : public Item {
 public:
  static ScrollList *create(Panel &panel, const ScrollListOptions &options);

  int row_count() const { return static_cast<int>(rows_.size()); }
  // Inserts before `row` (at the end when row is out of range); returns the row used.
  int insert(int row, const std::string &text, TextStyle style = TextStyle::plain);
  void replace(int row, const std::string &text);
  void remove(int row);
  void clear();
  const std::string &text(int row) const { return rows_.at(row).text; }
  void set_row_style(int row, TextStyle style);
  TextStyle row_style(int row) const { return rows_.at(row).style; }
  void set_client_data(int row, void *data) { rows_.at(row).client_data = data; }
  void *client_data(int row) const { return rows_.at(row).client_data; }

  // Selection set by the program does not notify.
  void select(int row, bool selected);
  bool selected(int row) const;
  // -1 when no row (after `row`) is selected.
  int first_selected() const;
  int next_selected(int row) const;
  void set_notify(ListNotify notify) { notify_ = std::move(notify); }
  Widget list_widget() const { return list_; }

 private:
  struct Row {
    std::string text;
    TextStyle style = TextStyle::plain;
    void *client_data = nullptr;
  };
  ScrollList(Panel &panel, const ScrollListOptions &options);
  void put_row(int row, bool replace);
  static void on_select(Widget, XtPointer, XtPointer);

  std::vector<Row> rows_;
  Widget list_ = nullptr;
  ListSelection selection_;
  ListNotify notify_;
};

}  // namespace trellik
