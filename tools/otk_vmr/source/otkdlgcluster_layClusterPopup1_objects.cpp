/*
 * Builds the grouping pop-up: sort and filter choices, a titled list of nodes, fields for one
 * node's details and the buttons that act on them. objects_initialize creates the frame, then the
 * panel inside it, then each block of controls followed by the group that arranges it. The group
 * operations take their members from the fields, so the order of the assignments is part of how
 * the code works. User actions leave through the notify callbacks given at creation; the code here
 * keeps no node data of its own.
 */
#include "otkdlgcluster_layClusterPopup1_objects.h"

#include "popup_controls.h"
#include "vmr_messages.h"

// The one shared set of this pop-up; its pointers are null until objects_initialize has run.
otkdlgcluster_layClusterPopup1_objects Otkdlgcluster_layClusterPopup1;

namespace {

constexpr int kPopupWidth = 414;
constexpr int kPopupHeight = 438;
constexpr int kListWidth = 377;
constexpr int kListRows = 10;
// Lengths of the name and type fields, in the order create_plain_field takes them: 24 shown, 80
// stored.
constexpr int kNameShown = 24;
constexpr int kNameStored = 80;
constexpr int kAddressShown = 16;
constexpr int kAddressStored = 20;
// Three places are enough for the highest group number, 999; raising kHighestGroup above that
// needs a larger value here.
constexpr int kGroupShown = 3;
constexpr int kGroupStored = 32;
constexpr int kHighestGroup = 999;

using trellik::GroupAlign;
using trellik::GroupLayout;

// Makes a choice from message constants: the label and the choice texts are both looked up here,
// so callers pass untranslated constants. The notify function is taken by value and moved into the
// options.
trellik::StackChoice *stack_choice(trellik::Panel &panel, int x, int y, const char *label,
                                   std::initializer_list<const char *> choices, trellik::ChoiceNotify notify) {
  trellik::ChoiceOptions options;
  options.item.x = x;
  options.item.y = y;
  options.item.label = label_text(label);
  options.choices = label_texts(choices);
  options.notify = std::move(notify);
  return trellik::StackChoice::create(panel, options);
}

}  // namespace

// Each line stores a control that later lines may read, as panel owner or as group member. A new
// control must therefore be created after controls1 and before the group that lists it.
void otkdlgcluster_layClusterPopup1_objects::objects_initialize(trellik::Frame *owner) {
  layClusterPopup1 = layClusterPopup1_create(owner);
  controls1 = controls1_create(layClusterPopup1);
  layClusterListSortBy = layClusterListSortBy_create(controls1);
  layClusterListFilter = layClusterListFilter_create(controls1);
  grpClustSort = grpClustSort_create(controls1);
  title1 = title1_create(controls1);
  title2 = title2_create(controls1);
  title3 = title3_create(controls1);
  // The titles get a group of their own, which group1 then joins with the list below them.
  grpClustLBTitle = grpClustLBTitle_create(controls1);
  layClusterMainList = layClusterMainList_create(controls1);
  group1 = group1_create(controls1);
  layClusterListRefresh = layClusterListRefresh_create(controls1);
  layClusterListResetGroup = layClusterListResetGroup_create(controls1);
  grpClustLBButtons = grpClustLBButtons_create(controls1);
  layClusterNodeNameField = layClusterNodeNameField_create(controls1);
  layClusterOTKNodeTypeField = layClusterOTKNodeTypeField_create(controls1);
  layClusterNodeIPAddressField = layClusterNodeIPAddressField_create(controls1);
  layClusterNodeGroupField = layClusterNodeGroupField_create(controls1);
  grpClustNameFields = grpClustNameFields_create(controls1);
  layClusterApply = layClusterApply_create(controls1);
  layClusterReset = layClusterReset_create(controls1);
  grpClustApply = grpClustApply_create(controls1);
  // Takes five finished groups as members, so it follows all of them.
  grpClustAll = grpClustAll_create(controls1);
  // Runs once the whole tree of groups exists, so that the fitting covers every control.
  fit_popup(layClusterPopup1, controls1);
}

trellik::Frame *otkdlgcluster_layClusterPopup1_objects::layClusterPopup1_create(trellik::Frame *owner) {
  return keep_set(create_pinned_popup(owner, kLabelGroupingTitle, kPopupWidth, kPopupHeight, true), this);
}

trellik::Panel *otkdlgcluster_layClusterPopup1_objects::controls1_create(trellik::Frame *owner) {
  return keep_set(create_filling_panel(owner), this);
}

trellik::StackChoice *otkdlgcluster_layClusterPopup1_objects::layClusterListSortBy_create(trellik::Panel *owner) {
  // The callback receives a plain int and no label, so a change in the order of these choices has
  // to be matched there. The same three constants also head the list's columns, so changing one of
  // the texts alters both places.
  return keep_set(stack_choice(*owner, 24, 8, kLabelSortBy, {kLabelByName, kLabelByGroup, kLabelIPAddress},
                               layClusterListSortBy_notify_callback),
                  this);
}

trellik::StackChoice *otkdlgcluster_layClusterPopup1_objects::layClusterListFilter_create(trellik::Panel *owner) {
  // Two choices only, all nodes or the ungrouped ones, in an order that the filter callback has to
  // agree with.
  return keep_set(stack_choice(*owner, 192, 8, kLabelGroupFilter, {kLabelFilterAll, kLabelFilterUngrouped},
                               layClusterListFilter_notify_callback),
                  this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustSort_create(trellik::Panel *owner) {
  // The positions used for groups are the smallest x and y of their members; here both choices
  // start at y 8 and the left one at x 24.
  return create_group(*owner, GroupLayout::row, 24, 8, {layClusterListSortBy, layClusterListFilter}, 0,
                      GroupAlign::centred);
}

trellik::Message *otkdlgcluster_layClusterPopup1_objects::title1_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 36, 39, kLabelByName), this);
}

trellik::Message *otkdlgcluster_layClusterPopup1_objects::title2_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 183, 41, kLabelByGroup), this);
}

trellik::Message *otkdlgcluster_layClusterPopup1_objects::title3_create(trellik::Panel *owner) {
  return keep_set(create_bold_label(*owner, 245, 41, kLabelIPAddress), this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustLBTitle_create(trellik::Panel *owner) {
  // Layout none instead of a row: the titles start at x 36, 183 and 245, gaps of 147 and 62, which
  // one common spacing could not describe.
  return create_group(*owner, GroupLayout::none, 36, 39, {title1, title2, title3}, 0, GroupAlign::centred);
}

trellik::ScrollList *otkdlgcluster_layClusterPopup1_objects::layClusterMainList_create(trellik::Panel *owner) {
  // The options set size, selection mode and callback but no rows, so the rows have to be put in
  // after creation.
  trellik::ScrollListOptions options;
  options.item.x = 8;
  options.item.y = 56;
  options.width = kListWidth;
  options.rows_shown = kListRows;
  // Several rows can be selected at once, so code that reads the selection must not stop at the
  // first selected row.
  options.selection = trellik::ListSelection::multiple;
  options.notify = layClusterListNotify;
  return keep_set(trellik::ScrollList::create(*owner, options), this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::group1_create(trellik::Panel *owner) {
  // Keeps titles and list together as one member of the outer column. Its origin takes x 8 from
  // the list and y 39 from the titles.
  return create_group(*owner, GroupLayout::none, 8, 39, {grpClustLBTitle, layClusterMainList}, 0,
                      GroupAlign::centred);
}

trellik::Button *otkdlgcluster_layClusterPopup1_objects::layClusterListRefresh_create(trellik::Panel *owner) {
  // Refresh and ungroup act through their callbacks alone; creating the buttons touches neither
  // the list nor the nodes.
  return keep_set(create_button(*owner, 100, 264, kLabelRefreshList, layClusterListRefresh_notify_callback), this);
}

trellik::Button *otkdlgcluster_layClusterPopup1_objects::layClusterListResetGroup_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 218, 264, kLabelUngroupAll, layClusterListResetGroup_notify_callback), this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustLBButtons_create(trellik::Panel *owner) {
  return create_group(*owner, GroupLayout::row, 100, 264, {layClusterListRefresh, layClusterListResetGroup}, 16,
                      GroupAlign::centred);
}

trellik::TextField *otkdlgcluster_layClusterPopup1_objects::layClusterNodeNameField_create(trellik::Panel *owner) {
  // The x positions of the four detail fields differ (122, 122, 80, 94), while their y positions
  // rise in steps of 23; the group made from them aligns them by label.
  return keep_set(create_plain_field(*owner, 122, 291, kLabelNameField, kNameShown, kNameStored, false), this);
}

trellik::TextField *otkdlgcluster_layClusterPopup1_objects::layClusterOTKNodeTypeField_create(trellik::Panel *owner) {
  return keep_set(create_plain_field(*owner, 122, 314, kLabelTypeField, kNameShown, kNameStored, false), this);
}

trellik::TextField *otkdlgcluster_layClusterPopup1_objects::layClusterNodeIPAddressField_create(
    trellik::Panel *owner) {
  return keep_set(create_plain_field(*owner, 80, 337, kLabelIPAddressField, kAddressShown, kAddressStored, false), this);
}

// A numeric field, unlike the three above it, with a range from 0 to 999 and a start value of 0.
trellik::NumericField *otkdlgcluster_layClusterPopup1_objects::layClusterNodeGroupField_create(trellik::Panel *owner) {
  trellik::NumericFieldOptions options;
  options.text.item.x = 94;
  options.text.item.y = 360;
  options.text.item.label = label_text(kLabelGroupIDField);
  options.text.shown_length = kGroupShown;
  options.text.stored_length = kGroupStored;
  options.minimum = 0;
  options.maximum = kHighestGroup;
  options.value = 0;
  return keep_set(trellik::NumericField::create(*owner, options), this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustNameFields_create(trellik::Panel *owner) {
  // The order of the members is the order in the column: name, type, address, group. The origin
  // joins the x of the address field, 80, with the y of the name field, 291.
  return create_group(*owner, GroupLayout::column, 80, 291,
                      {layClusterNodeNameField, layClusterOTKNodeTypeField, layClusterNodeIPAddressField,
                       layClusterNodeGroupField},
                      8, GroupAlign::labels);
}

trellik::Button *otkdlgcluster_layClusterPopup1_objects::layClusterApply_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 149, 383, kLabelApply, layClusterApply_notify_callback), this);
}

trellik::Button *otkdlgcluster_layClusterPopup1_objects::layClusterReset_create(trellik::Panel *owner) {
  return keep_set(create_button(*owner, 210, 383, kLabelReset, layClusterReset_notify_callback), this);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustApply_create(trellik::Panel *owner) {
  // Apply and Reset share one row, 8 apart, where the two list buttons are 16 apart.
  return create_group(*owner, GroupLayout::row, 149, 383, {layClusterApply, layClusterReset}, 8,
                      GroupAlign::centred);
}

trellik::Group *otkdlgcluster_layClusterPopup1_objects::grpClustAll_create(trellik::Panel *owner) {
  // Lists the blocks from top to bottom. Only groups appear here, so a control left out of all
  // five is not arranged by this column.
  return create_anchored_column(*owner, {grpClustSort, group1, grpClustLBButtons, grpClustNameFields, grpClustApply},
                                8, 8, 8);
}
