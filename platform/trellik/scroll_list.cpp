// Scrolling lists with per-row fonts and client data.
#include "trellik/scroll_list.h"

#include <Xm/List.h>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {

ScrollList *ScrollList::create(Panel &panel, const ScrollListOptions &options) {
  return adopt(panel, std::unique_ptr<ScrollList>(new ScrollList(panel, options)));
}

namespace {

// An unlisted value ends up as single selection, the same as ListSelection::single.
unsigned char policy_of(ListSelection selection) {
  switch (selection) {
    case ListSelection::exactly_one: return XmBROWSE_SELECT;
    case ListSelection::multiple: return XmMULTIPLE_SELECT;
    case ListSelection::single: break;
  }
  return XmSINGLE_SELECT;
}

}  // namespace

// Rows are counted from 0 in this class and from 1 in the Motif list, hence the "row + 1" in the
// calls below. rows_ and the widget's items must stay in step, because a row number indexes both.
ScrollList::ScrollList(Panel &panel, const ScrollListOptions &options)
    : Item(panel, options.item), selection_(options.selection), notify_(options.notify) {
  Arg args[5];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, options.rows_shown), ++n;
  XtSetArg(args[n], XmNselectionPolicy, policy_of(selection_)), ++n;
  // XmSTATIC keeps the scroll bar in place even when all rows fit, and XmCONSTANT below stops long
  // rows from widening the list.
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC), ++n;
  XtSetArg(args[n], XmNrenderTable, detail::render_table()), ++n;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), ++n;
  Widget list = XmCreateScrolledList(box(), const_cast<char *>("list"), args, n);
  XtManageChild(list);
  set_control_width(options.width);
  // Motif picks the callback by selection policy, so the same handler is registered for all three
  // policies that policy_of can return.
  XtAddCallback(list, XmNsingleSelectionCallback, on_select, this);
  XtAddCallback(list, XmNbrowseSelectionCallback, on_select, this);
  XtAddCallback(list, XmNmultipleSelectionCallback, on_select, this);
  list_ = list;
  // XmCreateScrolledList returns the list itself; its parent, the scrolled window, is what the
  // item has to place.
  attach_control(XtParent(list));
}

// Draws rows_[row], so callers update rows_ first. An empty text is drawn as one blank, while the
// stored text stays empty.
void ScrollList::put_row(int row, bool replace) {
  XmString string = detail::make_string(rows_[row].text.empty() ? " " : rows_[row].text, rows_[row].style);
  if (replace) {
    // The selection is read before the item is swapped and put back afterwards; False keeps that
    // from running the select callbacks.
    bool was_selected = selected(row);
    XmListReplaceItemsPos(list_, &string, 1, row + 1);
    if (was_selected) XmListSelectPos(list_, row + 1, False);
  } else {
    XmListAddItemUnselected(list_, string, row + 1);
  }
  XmStringFree(string);
}

// A row out of range means "append": with 3 rows, both -1 and 9 give row 3, which is list position
// 4. The row really used is returned.
int ScrollList::insert(int row, const std::string &text, TextStyle style) {
  if (row < 0 || row > row_count()) row = row_count();
  rows_.insert(rows_.begin() + row, Row{text, style, nullptr});
  put_row(row, false);
  return row;
}

void ScrollList::replace(int row, const std::string &text) {
  if (row < 0 || row >= row_count()) return;
  rows_[row].text = text;
  put_row(row, true);
}

void ScrollList::set_row_style(int row, TextStyle style) {
  if (row < 0 || row >= row_count()) return;
  rows_[row].style = style;
  put_row(row, true);
}

void ScrollList::remove(int row) {
  if (row < 0 || row >= row_count()) return;
  rows_.erase(rows_.begin() + row);
  XmListDeletePos(list_, row + 1);
}

void ScrollList::clear() {
  rows_.clear();
  XmListDeleteAllItems(list_);
}

void ScrollList::select(int row, bool on) {
  if (row < 0 || row >= row_count()) return;
  // Nothing is sent to the widget when the row already has the wanted state.
  if (on == selected(row)) return;
  if (!on) {
    XmListDeselectPos(list_, row + 1);
    return;
  }
  // In a multiple-selection list selecting a row adds it; elsewhere it replaces the selection.
  XmListSelectPos(list_, row + 1, False);
}

bool ScrollList::selected(int row) const {
  if (row < 0 || row >= row_count()) return false;
  return XmListPosSelected(list_, row + 1);
}

int ScrollList::first_selected() const { return next_selected(-1); }

// Searches the rows after the given one, so a caller can walk a multiple selection by passing back
// the last result until it gets -1. Passing -1 starts at row 0.
int ScrollList::next_selected(int row) const {
  for (int next = row + 1; next < row_count(); ++next)
    if (selected(next)) return next;
  return -1;
}

void ScrollList::on_select(Widget, XtPointer self, XtPointer data) {
  auto *list = static_cast<ScrollList *>(self);
  auto *info = static_cast<XmListCallbackStruct *>(data);
  int row = info->item_position - 1;
  if (!list->notify_ || row < 0 || row >= list->row_count()) return;
  // The callback comes after the list has changed, so the row's present state tells whether the
  // click selected or deselected it.
  ListOp op = list->selected(row) ? ListOp::select : ListOp::deselect;
  // Calls a local copy, so the running handler does not depend on the notify_ member staying as it
  // was.
  ListNotify notify = list->notify_;
  notify(*list, op, row);
}

}  // namespace trellik
