/*
 * Builds the pieces of the Layout dialog's pop-ups and manages the rows of their lists. A caller
 * makes the frame, fills it with a borderless panel, places labels, fields, buttons and groups on
 * that panel, and then fits the frame to it. The creation helpers fill an options struct, send
 * label text through the labels catalogue and return what the toolkit created. The list helpers
 * count rows from 0.
 */
#include "popup_controls.h"

#include <algorithm>

#include "vmr_messages.h"
#include "vmr_results.h"

trellik::Frame *create_pinned_popup(trellik::Frame *owner, const char *title, int width, int height, bool footer) {
  trellik::FrameOptions options;
  options.owner = owner;
  options.kind = trellik::FrameKind::popup;
  options.title = label_text(title);
  options.width = width;
  options.height = height;
  options.footer = footer;
  options.resize_corner = false;
  options.pinned = true;
  // Without a default panel the frame starts empty, so the caller supplies one, for instance with
  // create_filling_panel.
  options.default_panel = false;
  return trellik::Frame::create(options);
}

// Call it after the controls are placed, since the panel is first shrunk or grown around them. A
// 400 by 300 pop-up with a content height of 270 has 30 of footer; a panel that fits at 420 by 290
// makes it 420 by 320. The footer height is taken before the resize, while both heights still
// belong together.
void fit_popup(trellik::Frame *popup, trellik::Panel *panel) {
  panel->fit();
  const int footer = popup->height() - popup->content_height();
  popup->set_size(std::max(popup->width(), panel->width()), std::max(popup->height(), panel->height() + footer));
  panel->set_size(popup->width(), popup->content_height());
}

trellik::Panel *create_filling_panel(trellik::Frame *frame) {
  trellik::PanelOptions options;
  options.border = false;
  return trellik::Panel::create(*frame, options);
}

trellik::Message *create_bold_label(trellik::Panel &panel, int x, int y, const char *text) {
  trellik::MessageOptions options;
  options.item.x = x;
  options.item.y = y;
  options.item.label = label_text(text);
  options.style = trellik::TextStyle::bold;
  return trellik::Message::create(panel, options);
}

trellik::Button *create_button(trellik::Panel &panel, int x, int y, const char *label, trellik::ButtonNotify notify) {
  trellik::ButtonOptions options;
  options.item.x = x;
  options.item.y = y;
  options.item.label = label_text(label);
  options.notify = std::move(notify);
  return trellik::Button::create(panel, options);
}

trellik::TextField *create_plain_field(trellik::Panel &panel, int x, int y, const char *label, int shown, int stored,
                                       bool editable) {
  trellik::TextFieldOptions options;
  options.item.x = x;
  options.item.y = y;
  // A null label is skipped because a std::string cannot be built from a null pointer.
  if (label) options.item.label = label_text(label);
  options.shown_length = shown;
  options.stored_length = stored;
  options.read_only = !editable;
  options.underline = editable;
  return trellik::TextField::create(panel, options);
}

trellik::Group *create_group(trellik::Panel &panel, trellik::GroupLayout layout, int x, int y,
                             std::vector<trellik::Placeable *> members, int spacing, trellik::GroupAlign align) {
  trellik::GroupOptions options;
  options.layout = layout;
  options.members = std::move(members);
  options.x = x;
  options.y = y;
  options.spacing = spacing;
  options.align = align;
  return trellik::Group::create(panel, options);
}

// The offset goes in twice, as the starting place and as the anchor, so the two must stay equal.
trellik::Group *create_anchored_column(trellik::Panel &panel, std::vector<trellik::Placeable *> members, int dx,
                                       int dy, int spacing) {
  trellik::GroupOptions options;
  options.layout = trellik::GroupLayout::column;
  options.members = std::move(members);
  options.x = dx;
  options.y = dy;
  options.spacing = spacing;
  options.align = trellik::GroupAlign::centred;
  options.anchored = true;
  options.anchor.dx = dx;
  options.anchor.dy = dy;
  return trellik::Group::create(panel, options);
}

std::string label_text(const char *text) { return vmr_label(text); }

std::vector<std::string> label_texts(std::initializer_list<const char *> texts) {
  std::vector<std::string> looked_up;
  for (const char *text : texts) looked_up.push_back(label_text(text));
  return looked_up;
}

// Any mode other than kRowInsert counts as replace and needs an existing row: with 3 rows, -1 and
// 3 both give kVmrBadArgument and change nothing. An insert continues with the row number the list
// returns, so style and client data reach the new row. Selection is touched in replace mode alone.
int put_list_row(trellik::ScrollList &list, const std::string &text, void *data, int mode, int select, int row) {
  if (mode == kRowInsert) {
    row = list.insert(row, text, trellik::TextStyle::fixed);
  } else {
    if (row < 0 || row >= list.row_count()) return kVmrBadArgument;
    list.replace(row, text);
  }
  if (list.row_style(row) != trellik::TextStyle::fixed) list.set_row_style(row, trellik::TextStyle::fixed);
  list.set_client_data(row, data);
  if (mode == kRowReplace && select == 1) list.select(row, true);
  return kVmrOk;
}

void empty_list(trellik::ScrollList &list) {
  // Going backwards keeps the numbers of the rows still to be removed unchanged.
  for (int row = list.row_count() - 1; row >= 0; --row) list.remove(row);
}

void *row_data(const trellik::ScrollList *list, int row) {
  // Null can also mean a valid row whose client data is null, so it does not prove that the row is
  // missing.
  if (!list || row < 0 || row >= list->row_count()) return nullptr;
  return list->client_data(row);
}
