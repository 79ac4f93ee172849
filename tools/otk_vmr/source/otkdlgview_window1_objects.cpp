/*
 * Builds the overview window from the outside in: a hidden frame, a control panel along its top
 * and a canvas filling the space below. objects_initialize runs the factories and stores each
 * result in a field before it calls the next. The factories ignore their owner argument and read
 * those fields instead, so the call order is a real dependency. User actions, repaints and resizes
 * leave through the callbacks registered here, and each control except the groups is marked with
 * the help key and this control set.
 */
#include "otkdlgview_window1_objects.h"

#include <algorithm>
#include <utility>

#include "OTKDlgView.h"
#include "control_set_key.h"
#include "overview_icon.h"
#include "vmr_messages.h"

namespace {

constexpr const char *kHelpKey = "vmr:overviewWindow";
constexpr int kFrameWidth = 328;
constexpr int kFrameHeight = 239;
// Only a starting height: grpTop_create fits the panel to its contents later, and the canvas is
// placed by the height that results.
constexpr int kPanelHeight = 44;
constexpr int kLeftColumn = 8;
constexpr int kRightColumn = 146;
constexpr int kTopRow = 4;
constexpr int kSecondRow = 23;
constexpr int kChecked = 1;
// Keeps a gap between button and check boxes when a long label uses up the space before the right
// column.
constexpr int kMinSpacing = 4;

}  // namespace

// Stores the address of this object, so the set must stay in place for as long as its controls can
// look it up.
void otkdlgview_window1_objects::mark(trellik::Object &control) { keep_in_set(&control, this, kHelpKey); }

// A group needs its members, grpTop needs both inner groups, and the canvas needs the fitted
// panel. Moving a line up would hand a factory a null field or a height that is not final.
void otkdlgview_window1_objects::objects_initialize(trellik::Object *owner) {
  window1 = window1_create(owner);
  overviewcontrols = overviewcontrols_create(window1);
  overviewRefresh = overviewRefresh_create(overviewcontrols);
  grpOVRefresh = grpOVRefresh_create(overviewcontrols);
  overviewAutoUpdate = overviewAutoUpdate_create(overviewcontrols);
  overviewFullTraps = overviewFullTraps_create(overviewcontrols);
  grpOVChecks = grpOVChecks_create(overviewcontrols);
  grpTop = grpTop_create(overviewcontrols);
  overviewcanvas = overviewcanvas_create(window1);
}

trellik::Frame *otkdlgview_window1_objects::window1_create(trellik::Object *) {
  // A reference to an object that lives until the program ends, so the image and mask addresses
  // given to the frame stay valid after this function returns. A local copy would leave them
  // dangling.
  const OverviewIcon &icon = overview_icon();
  trellik::Frame *frame = trellik::Frame::create({.title = vmr_label(kLabelVimmar),
                                                  .width = kFrameWidth,
                                                  .height = kFrameHeight,
                                                  .footer = true,
                                                  .resize_corner = true,
                                                  .hidden = true,
                                                  .icon = &icon.image,
                                                  .icon_mask = &icon.mask,
                                                  .icon_label = vmr_label(kLabelOverviewIcon)});
  mark(*frame);
  frame->set_event_interposer(overviewAnyEvent_notify_callback);
  return frame;
}

// No width is given here; grpTop_create takes it from the frame once the contents are in place.
trellik::Panel *otkdlgview_window1_objects::overviewcontrols_create(trellik::Object *) {
  trellik::Panel *panel = trellik::Panel::create(*window1, {.x = 0, .y = 0, .height = kPanelHeight, .border = false});
  mark(*panel);
  return panel;
}

trellik::Button *otkdlgview_window1_objects::overviewRefresh_create(trellik::Object *) {
  trellik::Button *button = trellik::Button::create(
      *overviewcontrols, {.item = {.x = kLeftColumn, .y = kTopRow, .label = vmr_label(kLabelRefreshContents)},
                          .notify = overviewRefresh_notify_callback});
  mark(*button);
  return button;
}

// Wraps a single button so that grpTop can line up two groups, and its width is what the spacing
// there is calculated from.
trellik::Group *otkdlgview_window1_objects::grpOVRefresh_create(trellik::Object *) {
  return trellik::Group::create(*overviewcontrols, {.layout = trellik::GroupLayout::row,
                                                    .members = {overviewRefresh},
                                                    .x = kLeftColumn,
                                                    .y = kTopRow});
}

trellik::CheckBoxes *otkdlgview_window1_objects::overviewAutoUpdate_create(trellik::Object *) {
  return check_box(kTopRow, kLabelProcessAllTraps, overviewAutoUpdate_notify_callback);
}

trellik::CheckBoxes *otkdlgview_window1_objects::overviewFullTraps_create(trellik::Object *) {
  return check_box(kSecondRow, kLabelProcessChangeTraps, overviewFullTraps_notify_callback);
}

// Both boxes differ only in row, label and callback. The label is a message key that vmr_label
// turns into the text shown, so callers pass the key and not the text.
trellik::CheckBoxes *otkdlgview_window1_objects::check_box(int y, const char *label, trellik::ChoiceNotify notify) {
  trellik::ChoiceOptions options;
  options.item.x = kRightColumn;
  options.item.y = y;
  options.choices = {vmr_label(label)};
  options.value = kChecked;
  options.notify = std::move(notify);
  trellik::CheckBoxes *box = trellik::CheckBoxes::create(*overviewcontrols, options);
  mark(*box);
  return box;
}

trellik::Group *otkdlgview_window1_objects::grpOVChecks_create(trellik::Object *) {
  return trellik::Group::create(*overviewcontrols, {.layout = trellik::GroupLayout::column,
                                                    .members = {overviewAutoUpdate, overviewFullTraps},
                                                    .x = kRightColumn,
                                                    .y = kTopRow,
                                                    .align = trellik::GroupAlign::left_edges});
}

// The spacing aims to start the check boxes at column 146. A button group 100 wide gives 146 - 8 -
// 100 = 38, and 8 + 100 + 38 is 146 again. At 140 the result would be -2, so the minimum of 4
// applies and the boxes move right to 152.
trellik::Group *otkdlgview_window1_objects::grpTop_create(trellik::Object *) {
  trellik::Group *group = trellik::Group::create(
      *overviewcontrols, {.layout = trellik::GroupLayout::row,
                          .members = {grpOVRefresh, grpOVChecks},
                          .x = kLeftColumn,
                          .y = kTopRow,
                          .spacing = std::max(kMinSpacing, kRightColumn - kLeftColumn - grpOVRefresh->width())});
  overviewcontrols->fit();
  // Set after fit, which sizes the panel by its contents and could otherwise undo the frame's
  // width.
  overviewcontrols->set_width(window1->width());
  // Only the first direction is stretched; the canvas asks for both, as it takes the rest of the
  // frame.
  overviewcontrols->stretch_to_edges(true, false);
  return group;
}

trellik::Canvas *otkdlgview_window1_objects::overviewcanvas_create(trellik::Object *) {
  trellik::Canvas *canvas = trellik::Canvas::create(*window1, {.x = 0,
                                                               .y = overviewcontrols->height(),
                                                               .repaint = overviewRepaint_notify_callback,
                                                               .resize = overviewResize_notify_callback,
                                                               .event_interposer = overviewEvent_notify_callback});
  mark(*canvas);
  canvas->stretch_to_edges(true, true);
  return canvas;
}
