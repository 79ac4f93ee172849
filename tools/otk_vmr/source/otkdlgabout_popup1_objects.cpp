#include "otkdlgabout_popup1_objects.h"

#include <string>
#include <vector>

#include "control_set_key.h"
#include "popup_controls.h"
#include "vmr_messages.h"
#include "vmr_pictures.h"

// The one shared set; its pointers stay null until objects_initialize has run on it.
otkdlgabout_popup1_objects Otkdlgabout_popup1_objects;

namespace {

constexpr int kTopSpacing = 4;
constexpr int kAboutSpacing = 12;
constexpr int kAboutInset = 12;

// The text goes through vmr_label here, so callers pass the message constant and not a finished
// label.
trellik::Message *message(trellik::Panel *owner, int x, int y, const char *text, trellik::TextStyle style) {
  return trellik::Message::create(*owner, {.item = {.x = x, .y = y, .label = vmr_label(text)}, .style = style});
}

// x and y are the smallest left and top positions among the members, so a moved member may need a
// new group origin too.
trellik::Group *centred_column(trellik::Panel *owner, std::vector<trellik::Placeable *> members, int x, int y,
                               int spacing) {
  return trellik::Group::create(*owner, {.layout = trellik::GroupLayout::column,
                                         .members = std::move(members),
                                         .x = x,
                                         .y = y,
                                         .spacing = spacing,
                                         .align = trellik::GroupAlign::centred});
}

}  // namespace

void otkdlgabout_popup1_objects::objects_initialize(trellik::Frame *owner) {
  popup1 = popup1_create(owner);
  controls1 = controls1_create(popup1);
  message6 = message6_create(controls1);
  message8 = message8_create(controls1);
  versionString = versionString_create(controls1);
  grpAboutTop = grpAboutTop_create(controls1);
  message11 = message11_create(controls1);
  message10 = message10_create(controls1);
  message12 = message12_create(controls1);
  grpAboutBottom = grpAboutBottom_create(controls1);
  grpAbout = grpAbout_create(controls1);
  // The pop-up keeps its own size unless its texts need more.
  fit_popup(popup1, controls1);
  controls1->stretch_to_edges(true, true);
  popup1->relayout();
}

trellik::Frame *otkdlgabout_popup1_objects::popup1_create(trellik::Frame *owner) {
  return keep_in_set(trellik::Frame::create({.owner = owner,
                                      .kind = trellik::FrameKind::popup,
                                      .title = vmr_label(kLabelAboutTitle),
                                      .width = kAboutWidth,
                                      .height = kAboutHeight,
                                      .footer = false,
                                      .resize_corner = false,
                                      .pinned = true,
                                      .default_panel = false}),
              this);
}

trellik::Panel *otkdlgabout_popup1_objects::controls1_create(trellik::Frame *owner) {
  return keep_in_set(trellik::Panel::create(*owner, {.width = kAboutWidth, .height = kAboutHeight}), this);
}

trellik::Message *otkdlgabout_popup1_objects::message6_create(trellik::Panel *owner) {
  // This message has a picture and no label; the options take the picture by address.
  return keep_in_set(trellik::Message::create(*owner, {.item = {.x = 13, .y = 12}, .picture = &about_picture()}), this);
}

trellik::Message *otkdlgabout_popup1_objects::message8_create(trellik::Panel *owner) {
  return keep_in_set(message(owner, 75, 239, kLabelVimmarFor, trellik::TextStyle::bold), this);
}

trellik::Message *otkdlgabout_popup1_objects::versionString_create(trellik::Panel *owner) {
  // The label given here is the placeholder text, and objects_initialize does not change it
  // afterwards.
  return keep_in_set(message(owner, 65, 256, kLabelVersionPlaceholder, trellik::TextStyle::bold), this);
}

trellik::Group *otkdlgabout_popup1_objects::grpAboutTop_create(trellik::Panel *owner) {
  // Origin (65, 239) joins the x of versionString with the y of message8.
  return centred_column(owner, {message8, versionString}, 65, 239, kTopSpacing);
}

trellik::Message *otkdlgabout_popup1_objects::message11_create(trellik::Panel *owner) {
  return keep_in_set(message(owner, 12, 281, kLabelAboutPurpose, trellik::TextStyle::plain), this);
}

trellik::Message *otkdlgabout_popup1_objects::message10_create(trellik::Panel *owner) {
  return keep_in_set(message(owner, 23, 306, kLabelAboutStyles, trellik::TextStyle::plain), this);
}

trellik::Message *otkdlgabout_popup1_objects::message12_create(trellik::Panel *owner) {
  return keep_in_set(message(owner, 30, 323, kLabelAboutUse, trellik::TextStyle::plain), this);
}

trellik::Group *otkdlgabout_popup1_objects::grpAboutBottom_create(trellik::Panel *owner) {
  // message10 starts further left and higher than message12, so its position (23, 306) is also the
  // group's.
  return centred_column(owner, {message10, message12}, 23, 306, kTopSpacing);
}

trellik::Group *otkdlgabout_popup1_objects::grpAbout_create(trellik::Panel *owner) {
  // The members are listed from top to bottom. The inset of 12 serves both as the group's position
  // and as its anchor distance, so the two change together.
  return trellik::Group::create(*owner, {.layout = trellik::GroupLayout::column,
                                         .members = {message6, grpAboutTop, message11, grpAboutBottom},
                                         .x = kAboutInset,
                                         .y = kAboutInset,
                                         .spacing = kAboutSpacing,
                                         .align = trellik::GroupAlign::centred,
                                         .anchored = true,
                                         .anchor = {.dx = kAboutInset, .dy = kAboutInset}});
}
