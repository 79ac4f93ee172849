// What the control sets of the Layout dialog's pop-ups share: every control
// keeps its set under INSTANCE, labels come from the labels catalogue.
#pragma once

#include <string>
#include <vector>

#include "trellik/button.h"

#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/text_field.h"
#include "control_set_key.h"

// A pinned pop-up owned by the Layout frame, of a fixed size, its own panel hidden.
trellik::Frame *create_pinned_popup(trellik::Frame *owner, const char *title, int width, int height, bool footer);
// The pop-up grows to hold its panel where the toolkit's fonts need more room
// than the designed size; it never shrinks below that size.
void fit_popup(trellik::Frame *popup, trellik::Panel *panel);
// A borderless panel that fills the frame.
trellik::Panel *create_filling_panel(trellik::Frame *frame);
// A bold label at a place.
trellik::Message *create_bold_label(trellik::Panel &panel, int x, int y, const char *text);
trellik::Button *create_button(trellik::Panel &panel, int x, int y, const char *label, trellik::ButtonNotify notify);
// A one-line field shown without its underline, read-only unless editable.
trellik::TextField *create_plain_field(trellik::Panel &panel, int x, int y, const char *label, int shown, int stored,
                                       bool editable);
trellik::Group *create_group(trellik::Panel &panel, trellik::GroupLayout layout, int x, int y,
                             std::vector<trellik::Placeable *> members, int spacing, trellik::GroupAlign align);
// Anchored at dx, dy from the panel's top left.
trellik::Group *create_anchored_column(trellik::Panel &panel, std::vector<trellik::Placeable *> members, int dx,
                                       int dy, int spacing);
// The item's label or choices from the labels catalogue.
std::string label_text(const char *text);
std::vector<std::string> label_texts(std::initializer_list<const char *> texts);

// Row arguments of the pop-ups' lists: the selected (or first selected) row, and no row.
constexpr int kFirstSelectedRow = 2147483647;
constexpr int kNoRow = -1;
// Row modes: replace a row's text (selecting it again when asked), insert a new row.
constexpr int kRowReplace = 1;
constexpr int kRowInsert = 2;

// Rows are this long, blanks wherever nothing is written.
constexpr std::size_t kListRowLength = 254;
// Puts a fixed-width row with its client data into the list by mode; 0, or 4 for a bad row.
int put_list_row(trellik::ScrollList &list, const std::string &text, void *data, int mode, int select, int row);
// Deletes every row, from the last to the first.
void empty_list(trellik::ScrollList &list);
// The client data of a row, null for no row.
void *row_data(const trellik::ScrollList *list, int row);

// Keeps the control set under INSTANCE in the control, for its callbacks.
template <class Control>
Control *keep_set(Control *control, void *set) {
  if (control) control->set_key_data(INSTANCE, set);
  return control;
}
