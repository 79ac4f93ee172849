/*
 * Builds the Layout window: a frame, a top panel with the style choice, and three style panels
 * that all start at the same place below it. objects_initialize runs the create functions in a
 * fixed order and stores each result in the member of the same name. Later create functions read
 * those members, so a control has to exist before the group or panel that depends on it. Within a
 * panel the fields come first, then the groups that line them up, then a row of buttons hung below
 * the fields. User actions leave this code through the notify callbacks attached at creation.
 */
#include "otkdlglayout_popup1_objects.h"

#include <string>
#include <vector>

#include "control_set_key.h"
#include "otkdlglayout_popup1_callbacks.h"
#include "vmr_messages.h"
#include "vmr_pictures.h"

// Constructing the set only puts null in its pointers, so no toolkit call is made before
// objects_initialize runs.
otkdlglayout_popup1_objects Otkdlglayout_popup1;

namespace {

using trellik::GroupAlign;
using trellik::GroupLayout;

// Serves only the top panel's row, where the style choice and the box beside it are set without
// extra space between them.
constexpr int kStackSpacing = 0;
constexpr int kRowSpacing = 4;
constexpr int kColumnSpacing = 8;
constexpr int kClusterButtonSpacing = 10;
// The groups at the top of a panel use this both as starting x and as anchor dx, and kFieldInset
// both as y and dy. Each pair has to agree, or a group would be created in one spot and anchored
// to another.
constexpr int kPanelInset = 16;
constexpr int kFieldInset = 8;
constexpr int kButtonsBelowFields = 8;
// Each field has a shown and a stored length. A degree goes up to 50, two digits, so it fits the
// three places shown.
constexpr int kDegreeShown = 3;
constexpr int kDegreeStored = 20;
constexpr int kStaggerShown = 3;
constexpr int kStaggerStored = 80;
constexpr int kSlopeShown = 4;
constexpr int kSlopeStored = 5;
// The slope is shown as a ratio with two decimals and kept in percent: the steepest fills the stored length.
constexpr int kSlopeDecimals = 2;
// With two decimals 9999 reads 99.99, which is five characters, the value of kSlopeStored; 150
// would read 1.50. A limit of 10000 would read 100.00 and need six, so the limit and the stored
// length have to change together.
constexpr int kSteepestSlopePercent = 9999;

// An empty label stays empty: the catalogue would answer its header for it.
std::string label(const char *text) { return *text ? vmr_label(text) : ""; }

// Keeps the order given, so the position of a choice in the control is its position in the list.
// Empty texts stay empty, as in label().
std::vector<std::string> labels(std::initializer_list<const char *> texts) {
  std::vector<std::string> looked_up;
  for (const char *text : texts) looked_up.push_back(label(text));
  return looked_up;
}

// The frame, the panels and the controls in them pass through here on creation, while groups do
// not. Frames and panels have no ItemPlace, so this is where they get the help key.
template <class Control>
Control *keep(Control *control, otkdlglayout_popup1_objects *set) {
  return keep_in_set(control, set, kLayoutWindowHelpKey);
}

// The text is looked up here, so callers pass the kLabel constant itself and not a looked-up
// string. It may be empty but not null, because label() reads its first character.
trellik::ItemPlace place(int x, int y, const char *text, bool active = true) {
  return {.x = x, .y = y, .label = label(text), .active = active, .help_key = kLayoutWindowHelpKey};
}

// Reads above->bottom() once, at creation, so the panel above must already have its final height.
// The height given is that of the whole window although the panel starts lower down; it is a
// starting size, which objects_initialize changes by fitting and stretching the panel.
trellik::Panel *style_panel(trellik::Frame *owner, const trellik::Panel *above) {
  return trellik::Panel::create(*owner, {.x = 0, .y = above->bottom(), .width = kLayoutWindowWidth,
                                         .height = kLayoutWindowHeight, .border = true});
}

// Pass active as false for a button that must not be usable until some other code enables it, as
// the Undo buttons do.
trellik::Button *button(trellik::Panel *owner, int x, int y, const char *text, trellik::ButtonNotify notify,
                        bool active = true) {
  return trellik::Button::create(*owner, {.item = place(x, y, text, active), .notify = std::move(notify)});
}

// The value starts at the minimum, so a range of 1 to 20 starts at 1 and not at 0. Showing the
// settings in force is left to the code that fills the panel.
trellik::Slider *slider(trellik::Panel *owner, int x, int y, const char *text, int minimum, int maximum) {
  return trellik::Slider::create(*owner,
                                 {.item = place(x, y, text), .minimum = minimum, .maximum = maximum, .value = minimum});
}

// The member pointers are read when the list is built, so a control created afterwards would go in
// as null. Callers pass as x and y the place of the first member, for example 259, 84 for the
// column that begins with the netmask button.
trellik::Group *group(trellik::Panel *owner, GroupLayout layout, std::vector<trellik::Placeable *> members, int x,
                      int y, int spacing, GroupAlign align) {
  return trellik::Group::create(
      *owner, {.layout = layout, .members = std::move(members), .x = x, .y = y, .spacing = spacing, .align = align});
}

// A group whose top left stays at an offset from the panel's top left.
trellik::Group *anchored_column(trellik::Panel *owner, std::vector<trellik::Placeable *> members) {
  // Fields are placed with different x values, such as 16, 65 and 72 in the circular panel, so the
  // column aligns them by their labels and not by their left edges.
  return trellik::Group::create(*owner, {.layout = GroupLayout::column,
                                         .members = std::move(members),
                                         .x = kPanelInset,
                                         .y = kFieldInset,
                                         .spacing = kColumnSpacing,
                                         .align = GroupAlign::labels,
                                         .anchored = true,
                                         .anchor = {.dx = kPanelInset, .dy = kFieldInset}});
}

// A panel's row of buttons, kept just below the fields above it.
trellik::Group *button_row(trellik::Panel *owner, std::vector<trellik::Placeable *> buttons,
                           const trellik::Group *fields) {
  // The gap is given twice, in y for the first placement and in the anchor's dy for later ones.
  // With fields that end at 132 the row starts at 140. The anchor is the fields group itself, not
  // the panel, so fields must not be null and has to be complete before the row is made.
  return trellik::Group::create(*owner, {.layout = GroupLayout::row,
                                         .members = std::move(buttons),
                                         .x = kPanelInset,
                                         .y = fields->bottom() + kButtonsBelowFields,
                                         .spacing = kRowSpacing,
                                         .align = GroupAlign::centred,
                                         .anchored = true,
                                         .anchor = {.to = fields,
                                                    .to_corner = trellik::Corner::bottom_left,
                                                    .dy = kButtonsBelowFields}});
}

}  // namespace

// Call it once for a set: a second call would overwrite every pointer with the controls of a new
// window. The create functions are virtual, so a derived set can replace a single step and keep
// this order.
void otkdlglayout_popup1_objects::objects_initialize(trellik::Frame *owner) {
  popup1 = popup1_create(owner);
  controls1 = controls1_create(popup1);
  setting1 = setting1_create(controls1);
  setting2 = setting2_create(controls1);
  grpLayoutStyle = grpLayoutStyle_create(controls1);
  // The top panel has to be fitted before the first style panel is created, because style_panel
  // takes its y from the bottom of controls1.
  controls1->fit();
  controls2 = controls2_create(popup1);
  layCircNodeSpaceSpin = layCircNodeSpaceSpin_create(controls2);
  message1 = message1_create(controls2);
  layCircDegreeEntry = layCircDegreeEntry_create(controls2);
  layCircClusterMethod = layCircClusterMethod_create(controls2);
  layCircNetmaskButton = layCircNetmaskButton_create(controls2);
  layCircClusterButton = layCircClusterButton_create(controls2);
  // Inner groups come first: grpClusterBy takes grpClustButtons as a member, and grpCLayout takes
  // grpClusterBy.
  grpClustButtons = grpClustButtons_create(controls2);
  grpClusterBy = grpClusterBy_create(controls2);
  grpCLayout = grpCLayout_create(controls2);
  layCircApply = layCircApply_create(controls2);
  layCircReset = layCircReset_create(controls2);
  layCircDefaults = layCircDefaults_create(controls2);
  layCircUndo = layCircUndo_create(controls2);
  layCircAbout = layCircAbout_create(controls2);
  // Has to follow grpCLayout, since button_row calls bottom() on it; while that member is still
  // null the call would go through a null pointer.
  group2 = group2_create(controls2);
  // Fitted last, when the fields and the button row are both in the panel.
  controls2->fit();
  // Placed below controls1 and not below controls2, so the style panels lie over one another and
  // only one is meant to be seen at a time.
  controls3 = controls3_create(popup1);
  layHierOrientation = layHierOrientation_create(controls3);
  layHierJustification = layHierJustification_create(controls3);
  layHierLevelFrameSpin = layHierLevelFrameSpin_create(controls3);
  layHierNodeFrameSpin = layHierNodeFrameSpin_create(controls3);
  layHierMinSlopeSpin = layHierMinSlopeSpin_create(controls3);
  layHierStretchBuses = layHierStretchBuses_create(controls3);
  layHierStaggerEndNodes = layHierStaggerEndNodes_create(controls3);
  layHierStaggerEndNodesBy = layHierStaggerEndNodesBy_create(controls3);
  layHierPixelMessage = layHierPixelMessage_create(controls3);
  // Joins the box, the number and the unit text into one line, which grpHLayout then treats as a
  // single member.
  groupHStagger = groupHStagger_create(controls3);
  grpHLayout = grpHLayout_create(controls3);
  layHierApply = layHierApply_create(controls3);
  layHierReset = layHierReset_create(controls3);
  layHierDefaults = layHierDefaults_create(controls3);
  layHierUndo = layHierUndo_create(controls3);
  layHierAbout = layHierAbout_create(controls3);
  group3 = group3_create(controls3);
  controls3->fit();
  controls4 = controls4_create(popup1);
  laySymmEdgeMultiplier = laySymmEdgeMultiplier_create(controls4);
  laySymmShrinkagePercentage = laySymmShrinkagePercentage_create(controls4);
  laySymmEpsilon = laySymmEpsilon_create(controls4);
  laySymmSeed = laySymmSeed_create(controls4);
  laySymmSaveCoord = laySymmSaveCoord_create(controls4);
  grpSLayout = grpSLayout_create(controls4);
  laySymmApply = laySymmApply_create(controls4);
  laySymmReset = laySymmReset_create(controls4);
  laySymmDefaults = laySymmDefaults_create(controls4);
  laySymmUndo = laySymmUndo_create(controls4);
  laySymmAbout = laySymmAbout_create(controls4);
  group1 = group1_create(controls4);
  controls4->fit();
  // The frame is fitted after its four panels, so that their fitted sizes are known, and before
  // they are stretched to its edges.
  popup1->fit();
  // The top panel passes false as the second flag and the style panels pass true, so just the
  // style panels are stretched both ways.
  controls1->stretch_to_edges(true, false);
  for (trellik::Panel *panel : {controls2, controls3, controls4}) panel->stretch_to_edges(true, true);
  // Comes last because the stretching above changes what the anchored groups and panels have to be
  // laid out against.
  popup1->relayout();
}

// The owner may be null, as this is a base frame. The icon and its mask are passed as addresses of
// objects that the picture functions return by reference, so the set does not own them.
trellik::Frame *otkdlglayout_popup1_objects::popup1_create(trellik::Frame *owner) {
  trellik::Frame *frame = trellik::Frame::create({.owner = owner,
                                                  .kind = trellik::FrameKind::base,
                                                  .title = label(kLabelVimmar),
                                                  .width = kLayoutWindowWidth,
                                                  .height = kLayoutWindowHeight,
                                                  .footer = true,
                                                  .resize_corner = false,
                                                  .icon = &layout_window_icon(),
                                                  .icon_mask = &layout_window_icon_mask(),
                                                  .icon_label = label(kLabelLayoutIcon)});
  // Attached to the frame and not to a control, so this callback receives the frame and the event
  // in place of an item and a value.
  frame->set_event_interposer(layAnyEvent_notify_callback);
  return keep(frame, this);
}

trellik::Panel *otkdlglayout_popup1_objects::controls1_create(trellik::Frame *owner) {
  return keep(trellik::Panel::create(*owner, {.width = kLayoutWindowWidth, .height = kLayoutTopPanelHeight}), this);
}

// The choices run hierarchical, circular, symmetric, while the panels are created circular
// (controls2), hierarchical (controls3), symmetric (controls4). A style therefore can't be turned
// into a panel by adding to its number, and reordering the labels changes the position each style
// has.
trellik::StackChoice *otkdlglayout_popup1_objects::setting1_create(trellik::Panel *owner) {
  return keep(trellik::StackChoice::create(
                  *owner, {.item = place(16, 8, kLabelLayoutStyle),
                           .choices = labels({kLabelHierarchical, kLabelCircular, kLabelSymmetric}),
                           .notify = otkdlglayout_popup1_setting1_notify_callback}),
              this);
}

// No notify function is attached, so ticking the box runs nothing here; its state has to be read
// from the control when it is needed. The label is empty because the single choice carries the
// text.
trellik::CheckBoxes *otkdlglayout_popup1_objects::setting2_create(trellik::Panel *owner) {
  return keep(trellik::CheckBoxes::create(*owner, {.item = place(233, 8, ""), .choices = labels({kLabelLayoutAllViews})}),
              this);
}

// Written out instead of using anchored_column, because it is a row with centred members and its
// own spacing. Both controls must exist by now.
trellik::Group *otkdlglayout_popup1_objects::grpLayoutStyle_create(trellik::Panel *owner) {
  return trellik::Group::create(*owner, {.layout = GroupLayout::row,
                                         .members = {setting1, setting2},
                                         .x = kPanelInset,
                                         .y = kFieldInset,
                                         .spacing = kStackSpacing,
                                         .align = GroupAlign::centred,
                                         .anchored = true,
                                         .anchor = {.dx = kPanelInset, .dy = kFieldInset}});
}

trellik::Panel *otkdlglayout_popup1_objects::controls2_create(trellik::Frame *owner) {
  return keep(style_panel(owner, controls1), this);
}

// The range of 0 to 300 is the same for all the frame percent sliders in the three panels.
trellik::Slider *otkdlglayout_popup1_objects::layCircNodeSpaceSpin_create(trellik::Panel *owner) {
  return keep(slider(owner, 16, 8, kLabelNodeFramePercent, 0, 300), this);
}

trellik::Message *otkdlglayout_popup1_objects::message1_create(trellik::Panel *owner) {
  return keep(trellik::Message::create(*owner, {.item = place(30, 36, kLabelGroupingOptions),
                                                .style = trellik::TextStyle::bold}),
              this);
}

// Digits beyond the range can be typed, as 20 places are stored, so the limit of 50 comes from
// maximum and not from the length.
trellik::NumericField *otkdlglayout_popup1_objects::layCircDegreeEntry_create(trellik::Panel *owner) {
  return keep(trellik::NumericField::create(
                  *owner, {.text = {.item = place(65, 57, kLabelEdgeDegree), .shown_length = kDegreeShown,
                                    .stored_length = kDegreeStored},
                           .minimum = 0,
                           .maximum = 50,
                           .value = 0}),
              this);
}

// Two boxes in one control, stacked in a column so that the buttons of grpClustButtons can stand
// beside them. Both boxes report to the same callback.
trellik::CheckBoxes *otkdlglayout_popup1_objects::layCircClusterMethod_create(trellik::Panel *owner) {
  return keep(trellik::CheckBoxes::create(*owner, {.item = place(72, 80, kLabelClusterBy),
                                                   .choices = labels({kLabelIPAddress, kLabelGroupID}),
                                                   .column = true,
                                                   .notify = otkdlglayout_popup1_layCircClusterMethod_notify_callback}),
              this);
}

trellik::Button *otkdlglayout_popup1_objects::layCircNetmaskButton_create(trellik::Panel *owner) {
  return keep(button(owner, 259, 84, kLabelNetmask, layCircNetmaskButton_notify_callback), this);
}

// Starts inactive, unlike the netmask button above it, so it calls nothing until other code
// activates it.
trellik::Button *otkdlglayout_popup1_objects::layCircClusterButton_create(trellik::Panel *owner) {
  return keep(button(owner, 259, 113, kLabelGroups, layCircClusterButton_notify_callback, false), this);
}

trellik::Group *otkdlglayout_popup1_objects::grpClustButtons_create(trellik::Panel *owner) {
  return group(owner, GroupLayout::column, {layCircNetmaskButton, layCircClusterButton}, 259, 84,
               kClusterButtonSpacing, GroupAlign::left_edges);
}

// Aligned by bottom edges because the two members are columns of different make, one of boxes and
// one of buttons.
trellik::Group *otkdlglayout_popup1_objects::grpClusterBy_create(trellik::Panel *owner) {
  return group(owner, GroupLayout::row, {layCircClusterMethod, grpClustButtons}, 72, 80, 0, GroupAlign::bottom_edges);
}

// The order of the members is the order from top to bottom. A new circular field has to be added
// here as well as created, or the column and the button row below it take no account of it.
trellik::Group *otkdlglayout_popup1_objects::grpCLayout_create(trellik::Panel *owner) {
  return anchored_column(owner, {layCircNodeSpaceSpin, message1, layCircDegreeEntry, grpClusterBy});
}

trellik::Button *otkdlglayout_popup1_objects::layCircApply_create(trellik::Panel *owner) {
  return keep(button(owner, 16, 140, kLabelApply, layCircApply_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::layCircReset_create(trellik::Panel *owner) {
  return keep(button(owner, 73, 140, kLabelReset, layCircReset_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::layCircDefaults_create(trellik::Panel *owner) {
  return keep(button(owner, 130, 140, kLabelDefaults, layCircDefaults_notify_callback), this);
}

// Undo starts inactive in each of the three panels; enabling it is left to code that knows there
// is something to undo.
trellik::Button *otkdlglayout_popup1_objects::layCircUndo_create(trellik::Panel *owner) {
  return keep(button(owner, 208, 140, kLabelUndo, layCircUndo_notify_callback, false), this);
}

// The three About buttons share one callback, whereas Apply, Reset, Defaults and Undo have one for
// each style.
trellik::Button *otkdlglayout_popup1_objects::layCircAbout_create(trellik::Panel *owner) {
  return keep(button(owner, 258, 140, kLabelAbout, layAbout_notify_callback), this);
}

trellik::Group *otkdlglayout_popup1_objects::group2_create(trellik::Panel *owner) {
  return button_row(owner, {layCircApply, layCircReset, layCircDefaults, layCircUndo, layCircAbout}, grpCLayout);
}

trellik::Panel *otkdlglayout_popup1_objects::controls3_create(trellik::Frame *owner) {
  return keep(style_panel(owner, controls1), this);
}

// Has a notify function, unlike the alignment and bus size choices in this panel, so a change here
// can be acted on before Apply.
trellik::ExclusiveChoice *otkdlglayout_popup1_objects::layHierOrientation_create(trellik::Panel *owner) {
  return keep(trellik::ExclusiveChoice::create(
                  *owner, {.item = place(30, 8, kLabelLevelOrientation),
                           .choices = labels({kLabelHorizontal, kLabelVertical}),
                           .notify = otkdlglayout_popup1_layHierOrientation_notify_callback}),
              this);
}

trellik::ExclusiveChoice *otkdlglayout_popup1_objects::layHierJustification_create(trellik::Panel *owner) {
  return keep(trellik::ExclusiveChoice::create(*owner, {.item = place(44, 39, kLabelLevelAlignment),
                                                        .choices = labels({kLabelTop, kLabelCenter, kLabelBottom})}),
              this);
}

trellik::Slider *otkdlglayout_popup1_objects::layHierLevelFrameSpin_create(trellik::Panel *owner) {
  return keep(slider(owner, 16, 70, kLabelLevelFramePercent, 0, 300), this);
}

trellik::Slider *otkdlglayout_popup1_objects::layHierNodeFrameSpin_create(trellik::Panel *owner) {
  return keep(slider(owner, 23, 98, kLabelNodeFramePercent, 0, 300), this);
}

// The value is kept as a whole number of hundredths, so code that reads or sets it works in
// percent: 25 stands for the shown 0.25.
trellik::NumericField *otkdlglayout_popup1_objects::layHierMinSlopeSpin_create(trellik::Panel *owner) {
  return keep(trellik::NumericField::create(
                  *owner, {.text = {.item = place(58, 126, kLabelMinimumSlope), .shown_length = kSlopeShown,
                                    .stored_length = kSlopeStored},
                           .minimum = 0,
                           .maximum = kSteepestSlopePercent,
                           .value = 0,
                           .decimals = kSlopeDecimals}),
              this);
}

trellik::ExclusiveChoice *otkdlglayout_popup1_objects::layHierStretchBuses_create(trellik::Panel *owner) {
  return keep(trellik::ExclusiveChoice::create(*owner, {.item = place(93, 149, kLabelBusSize),
                                                        .choices = labels({kLabelWide, kLabelNarrow, kLabelAsIs})}),
              this);
}

// The single choice is a blank given directly, without a catalogue lookup, so the control's own
// label is the text the user reads.
trellik::CheckBoxes *otkdlglayout_popup1_objects::layHierStaggerEndNodes_create(trellik::Panel *owner) {
  return keep(trellik::CheckBoxes::create(*owner,
                                          {.item = place(30, 180, kLabelStaggerEndNodes),
                                           .choices = {" "},
                                           .notify = otkdlglayout_popup1_layHierStaggerEndNodes_notify_callback}),
              this);
}

// The label is empty because the box in front names the setting and the message behind it gives
// the unit. The value starts at 32 and not at the minimum of 0; the maximum of 512 fits the three
// places shown.
trellik::NumericField *otkdlglayout_popup1_objects::layHierStaggerEndNodesBy_create(trellik::Panel *owner) {
  return keep(trellik::NumericField::create(
                  *owner, {.text = {.item = place(207, 184, ""), .shown_length = kStaggerShown,
                                    .stored_length = kStaggerStored},
                           .minimum = 0,
                           .maximum = 512,
                           .value = 32}),
              this);
}

trellik::Message *otkdlglayout_popup1_objects::layHierPixelMessage_create(trellik::Panel *owner) {
  return keep(trellik::Message::create(*owner, {.item = place(282, 185, kLabelPixels)}), this);
}

trellik::Group *otkdlglayout_popup1_objects::groupHStagger_create(trellik::Panel *owner) {
  return group(owner, GroupLayout::row, {layHierStaggerEndNodes, layHierStaggerEndNodesBy, layHierPixelMessage}, 30,
               180, kRowSpacing, GroupAlign::centred);
}

// groupHStagger stands here in place of its three members, which must not be listed a second time.
trellik::Group *otkdlglayout_popup1_objects::grpHLayout_create(trellik::Panel *owner) {
  return anchored_column(owner, {layHierOrientation, layHierJustification, layHierLevelFrameSpin, layHierNodeFrameSpin,
                                 layHierMinSlopeSpin, layHierStretchBuses, groupHStagger});
}

trellik::Button *otkdlglayout_popup1_objects::layHierApply_create(trellik::Panel *owner) {
  return keep(button(owner, 16, 211, kLabelApply, layHierApply_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::layHierReset_create(trellik::Panel *owner) {
  return keep(button(owner, 73, 211, kLabelReset, layHierReset_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::layHierDefaults_create(trellik::Panel *owner) {
  return keep(button(owner, 130, 211, kLabelDefaults, layHierDefaults_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::layHierUndo_create(trellik::Panel *owner) {
  return keep(button(owner, 208, 211, kLabelUndo, layHierUndo_notify_callback, false), this);
}

trellik::Button *otkdlglayout_popup1_objects::layHierAbout_create(trellik::Panel *owner) {
  return keep(button(owner, 258, 211, kLabelAbout, layAbout_notify_callback), this);
}

trellik::Group *otkdlglayout_popup1_objects::group3_create(trellik::Panel *owner) {
  return button_row(owner, {layHierApply, layHierReset, layHierDefaults, layHierUndo, layHierAbout}, grpHLayout);
}

trellik::Panel *otkdlglayout_popup1_objects::controls4_create(trellik::Frame *owner) {
  return keep(style_panel(owner, controls1), this);
}

// The label is the node frame percent one, as in the other two panels, although the member is
// named for an edge multiplier.
trellik::Slider *otkdlglayout_popup1_objects::laySymmEdgeMultiplier_create(trellik::Panel *owner) {
  return keep(slider(owner, 16, 8, kLabelNodeFramePercent, 0, 300), this);
}

trellik::Slider *otkdlglayout_popup1_objects::laySymmShrinkagePercentage_create(trellik::Panel *owner) {
  return keep(slider(owner, 65, 36, kLabelGranularity, 0, 100), this);
}

// The one slider whose range does not begin at 0: it runs from 1 to 20 and so starts at 1.
trellik::Slider *otkdlglayout_popup1_objects::laySymmEpsilon_create(trellik::Panel *owner) {
  return keep(slider(owner, 79, 64, kLabelThreshold, 1, 20), this);
}

trellik::Slider *otkdlglayout_popup1_objects::laySymmSeed_create(trellik::Panel *owner) {
  return keep(slider(owner, 72, 92, kLabelStartSeed, 0, 100), this);
}

// One choice with an empty text gives a single box, named by the control's label. It has no notify
// function, so its state is read when needed.
trellik::CheckBoxes *otkdlglayout_popup1_objects::laySymmSaveCoord_create(trellik::Panel *owner) {
  return keep(trellik::CheckBoxes::create(*owner, {.item = place(65, 120, kLabelIncremental), .choices = {""}}), this);
}

trellik::Group *otkdlglayout_popup1_objects::grpSLayout_create(trellik::Panel *owner) {
  return anchored_column(owner, {laySymmEdgeMultiplier, laySymmShrinkagePercentage, laySymmEpsilon, laySymmSeed,
                                 laySymmSaveCoord});
}

trellik::Button *otkdlglayout_popup1_objects::laySymmApply_create(trellik::Panel *owner) {
  return keep(button(owner, 16, 151, kLabelApply, laySymmApply_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::laySymmReset_create(trellik::Panel *owner) {
  return keep(button(owner, 73, 151, kLabelReset, laySymmReset_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::laySymmDefaults_create(trellik::Panel *owner) {
  return keep(button(owner, 130, 151, kLabelDefaults, laySymmDefaults_notify_callback), this);
}

trellik::Button *otkdlglayout_popup1_objects::laySymmUndo_create(trellik::Panel *owner) {
  return keep(button(owner, 208, 151, kLabelUndo, laySymmUndo_notify_callback, false), this);
}

trellik::Button *otkdlglayout_popup1_objects::laySymmAbout_create(trellik::Panel *owner) {
  return keep(button(owner, 258, 151, kLabelAbout, layAbout_notify_callback), this);
}

// The symmetric panel's row is group1, although the panel is controls4; the circular and
// hierarchical rows are group2 and group3, in controls2 and controls3.
trellik::Group *otkdlglayout_popup1_objects::group1_create(trellik::Panel *owner) {
  return button_row(owner, {laySymmApply, laySymmReset, laySymmDefaults, laySymmUndo, laySymmAbout}, grpSLayout);
}
