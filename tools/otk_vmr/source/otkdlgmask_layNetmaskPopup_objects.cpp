#include "otkdlgmask_layNetmaskPopup_objects.h"

#include "popup_controls.h"
#include "vmr_messages.h"

// The one shared set for this pop-up. Its control pointers stay null until objects_initialize has
// run on it.
otkdlgmask_layNetmaskPopup_objects Otkdlgmask_layNetmaskPopup;

namespace {

constexpr int kPopupWidth = 299;
constexpr int kPopupHeight = 297;
constexpr int kListWidth = 260;
constexpr int kListRows = 7;
constexpr int kOctetLength = 3;
constexpr int kHighestOctet = 255;

using trellik::GroupAlign;
using trellik::GroupLayout;

trellik::NumericField *octet_field(trellik::Panel &panel, int x, int y, const char *label, bool editable) {
  trellik::NumericFieldOptions options;
  options.text.item.x = x;
  options.text.item.y = y;
  if (label) options.text.item.label = label_text(label);
  options.text.shown_length = kOctetLength;
  options.text.stored_length = kOctetLength;
  options.text.read_only = !editable;
  options.text.underline = editable;
  options.maximum = kHighestOctet;
  return trellik::NumericField::create(panel, options);
}

}  // namespace

// Order rule: a control must be stored in its member before the group that lists it is created,
// and an inner group before the outer one, or the group would be given a null pointer. The create
// methods are virtual, so a derived class can replace one control while this order stays in force.
void otkdlgmask_layNetmaskPopup_objects::objects_initialize(trellik::Frame *owner) {
  layNetmaskPopup = layNetmaskPopup_create(owner);
  controls1 = controls1_create(layNetmaskPopup);
  title1 = title1_create(controls1);
  title2 = title2_create(controls1);
  // Reads title1 and title2, which the two calls above have just stored.
  grpNetmaskLBTitle = grpNetmaskLBTitle_create(controls1);
  layNetmaskMainList = layNetmaskMainList_create(controls1);
  grpNetmaskLBAll = grpNetmaskLBAll_create(controls1);
  layCircFirstIPNet = layCircFirstIPNet_create(controls1);
  layCircSecondIPNet = layCircSecondIPNet_create(controls1);
  layCircThirdIPNet = layCircThirdIPNet_create(controls1);
  layCircFourthIPNet = layCircFourthIPNet_create(controls1);
  message2 = message2_create(controls1);
  message3 = message3_create(controls1);
  message4 = message4_create(controls1);
  // Needs the four address fields and the three dots message2 to message4, so it comes after all
  // seven.
  grpClustIP = grpClustIP_create(controls1);
  layCircFirstNetmask = layCircFirstNetmask_create(controls1);
  layCircSecondNetmask = layCircSecondNetmask_create(controls1);
  layCircThirdNetmask = layCircThirdNetmask_create(controls1);
  layCircFourthNetmask = layCircFourthNetmask_create(controls1);
  message1 = message1_create(controls1);
  message5 = message5_create(controls1);
  message6 = message6_create(controls1);
  grpClustMask = grpClustMask_create(controls1);
  grpClustFields = grpClustFields_create(controls1);
  layNetmaskApply = layNetmaskApply_create(controls1);
  layNetmaskReset = layNetmaskReset_create(controls1);
  layNetmaskDefaults = layNetmaskDefaults_create(controls1);
  grpNetmaskButtons = grpNetmaskButtons_create(controls1);
  // Stacks the three outer groups, so it has to be the last group made.
  grpNetmaskAll = grpNetmaskAll_create(controls1);
  // Runs last, when the panel holds its full contents and its extent is known.
  fit_popup(layNetmaskPopup, controls1);
}

// Hands the new frame and this set to keep_set, as the methods for single controls below also do;
// the groups are returned without that step.
trellik::Frame *otkdlgmask_layNetmaskPopup_objects::layNetmaskPopup_create(trellik::Frame *owner) {
  return keep_set(create_pinned_popup(owner, kLabelNetmaskTitle, kPopupWidth, kPopupHeight, false), this);
}

trellik::Panel *otkdlgmask_layNetmaskPopup_objects::controls1_create(trellik::Frame *owner) {
  return keep_set(create_filling_panel(owner), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::title1_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 35, 8, kLabelIPNetwork), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::title2_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 175, 8, kLabelSubnetMask), this);
}

// Starts at the same point as title1 (35, 8) and sets 70 between the two titles, so they head the
// two columns of the list.
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpNetmaskLBTitle_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::row, 35, 8, {title1, title2}, 70, GroupAlign::centred);
}

// Seven rows are visible at a time; layNetmaskListNotify gets the list's events.
trellik::ScrollList *otkdlgmask_layNetmaskPopup_objects::layNetmaskMainList_create(trellik::Panel *owner) {
  trellik::ScrollListOptions options;
  options.item.x = 4;
  options.item.y = 23;
  options.width = kListWidth;
  options.rows_shown = kListRows;
  // One row is the selection at any time, so the octet fields below can stand for a single network
  // and mask.
  options.selection = trellik::ListSelection::exactly_one;
  options.notify = layNetmaskListNotify;
  return keep_set(trellik::ScrollList::create(*owner, options), this);
}

// Puts the titles directly over the list with a gap of 2, so both move as one block in
// grpNetmaskAll.
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpNetmaskLBAll_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::column, 4, 8, {grpNetmaskLBTitle, layNetmaskMainList}, 2,
                      GroupAlign::centred);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircFirstIPNet_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 46, 177, kLabelIPNetworkField, false), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircSecondIPNet_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 163, 177, nullptr, false), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircThirdIPNet_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 195, 177, nullptr, false), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircFourthIPNet_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 227, 177, nullptr, false), this);
}

// Each dot starts 9 to the left of the field it precedes (163 - 9 = 154) and 2 lower than the
// fields (179 against 177).
trellik::Message *otkdlgmask_layNetmaskPopup_objects::message2_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 154, 179, kLabelOctetDot), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::message3_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 186, 179, kLabelOctetDot), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::message4_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 218, 179, kLabelOctetDot), this);
}

// Members are listed in reading order, field and dot in turn, which gives the form a.b.c.d.
// Aligning the bottom edges keeps the dots near the base of the fields.
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpClustIP_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::row, 46, 177,
                      {layCircFirstIPNet, message2, layCircSecondIPNet, message3, layCircThirdIPNet, message4,
                       layCircFourthIPNet},
                      2, GroupAlign::bottom_edges);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircFirstNetmask_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 39, 200, kLabelSubnetMaskField, false), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircSecondNetmask_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 163, 200, nullptr, true), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircThirdNetmask_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 195, 200, nullptr, true), this);
}

trellik::NumericField *otkdlgmask_layNetmaskPopup_objects::layCircFourthNetmask_create(trellik::Panel *owner) {
  return keep_set(octet_field(*owner, 227, 200, nullptr, true), this);
}

// The dots of the mask row are message1, message5 and message6; the numbers do not follow the
// position, so check the member list when changing one.
trellik::Message *otkdlgmask_layNetmaskPopup_objects::message1_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 154, 202, kLabelOctetDot), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::message5_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 186, 202, kLabelOctetDot), this);
}

trellik::Message *otkdlgmask_layNetmaskPopup_objects::message6_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 218, 202, kLabelOctetDot), this);
}

// Same pattern as grpClustIP, 23 lower (200 against 177).
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpClustMask_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::row, 39, 200,
                      {layCircFirstNetmask, message1, layCircSecondNetmask, message5, layCircThirdNetmask, message6,
                       layCircFourthNetmask},
                      2, GroupAlign::bottom_edges);
}

// The two rows start at different x values, 46 and 39, because their labels differ in width.
// Aligning on the labels brings the octets of both rows under each other.
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpClustFields_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::column, 39, 177, {grpClustIP, grpClustMask}, 8, GroupAlign::labels);
}

// The three buttons are created 57 apart, at x 49, 106 and 163, each with its own callback.
trellik::Button *otkdlgmask_layNetmaskPopup_objects::layNetmaskApply_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 49, 223, kLabelApply, layNetmaskApply_notify_callback), this);
}

trellik::Button *otkdlgmask_layNetmaskPopup_objects::layNetmaskReset_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 106, 223, kLabelReset, layNetmaskReset_notify_callback), this);
}

trellik::Button *otkdlgmask_layNetmaskPopup_objects::layNetmaskDefaults_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 163, 223, kLabelDefaults, layNetmaskDefaults_notify_callback), this);
}

trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpNetmaskButtons_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::row, 49, 223, {layNetmaskApply, layNetmaskReset, layNetmaskDefaults}, 4,
                      GroupAlign::centred);
}

// Order from top to bottom: list block, octet rows, buttons. It holds groups only, so all three
// must exist by now.
trellik::Group *otkdlgmask_layNetmaskPopup_objects::grpNetmaskAll_create(trellik::Panel *owner) {
  return create_anchored_column(*owner, {grpNetmaskLBAll, grpClustFields, grpNetmaskButtons}, 4, 8, 8);
}
