/*
 * Connects the Layout pop-up's controls to the dialog object. A callback finds the control set
 * stored in the control that called, and most then pass it to an operation of the global dialog,
 * which does the real work. Choosing a style is handled here: the frame is resized for the chosen
 * style's panel, the other two panels are hidden and the chosen one is shown. Some callbacks need
 * only the control set and so also work before the dialog object exists.
 */
#include "otkdlglayout_popup1_callbacks.h"

#include "OTKDlgLayout.h"
#include "control_set_key.h"
#include "kw/kwconstants.h"
#include "otkdlgabout_popup1_objects.h"
#include "otkdlglayout_popup1_objects.h"
#include "trellik/event.h"
#include "vmr_results.h"

namespace {

// Extra height of the frame over its two panels.
constexpr int kFrameHeightOverPanels = 2;

// Works only for controls that had their set stored under INSTANCE, since the cast itself checks
// nothing.
otkdlglayout_popup1_objects *objects_of(const trellik::Object &item) {
  return control_set_of<otkdlglayout_popup1_objects>(item);
}

// Runs an operation of the dialog for the control that called, when both are there.
template <class Operation>
void with_dialog(const trellik::Object &item, Operation operation) {
  // If the dialog or the set is null, the operation is skipped silently and the caller learns
  // nothing of it.
  otkdlglayout_popup1_objects *objects = objects_of(item);
  if (pOTKDlgLayoutGlobal && objects) operation(*pOTKDlgLayoutGlobal, objects);
}

// Makes the frame as high as the common panel and the given style panel together. With a panel of
// 300, controls1 of 100 and a footer of 20, the frame becomes 300 + 100 + 2 + 20 = 422.
void fit_frame_to_panel(otkdlglayout_popup1_objects *objects, trellik::Panel *panel) {
  panel->fit_height();
  trellik::Frame *frame = objects->popup1;
  // Measured before set_height, while both heights still describe the same state of the frame.
  int footer = frame->height() - frame->content_height();
  frame->set_height(panel->height() + objects->controls1->height() + kFrameHeightOverPanels + footer);
}

}  // namespace

void otkdlglayout_popup1_setting1_notify_callback(trellik::Choice &item, int value) {
  // The result is dropped, so a value that is no known style leaves the pop-up as it is.
  if (otkdlglayout_popup1_objects *objects = objects_of(item)) showStylePanel(objects, value);
}

int showStylePanel(otkdlglayout_popup1_objects *objects, int style) {
  trellik::Panel *chosen = nullptr;
  if (style == KW_STYLE_HIERARCHICAL) chosen = objects->controls3;
  if (style == KW_STYLE_CIRCULAR) chosen = objects->controls2;
  if (style == KW_STYLE_SYMMETRIC) chosen = objects->controls4;
  // Returns before anything is resized or hidden, so a bad style cannot leave the pop-up without a
  // panel.
  if (!chosen) return kVmrBadArgument;
  if (style == KW_STYLE_HIERARCHICAL) otkdlglayout_popup1_layHierShow_notify_callback(objects);
  if (style == KW_STYLE_CIRCULAR) otkdlglayout_popup1_layCircShow_notify_callback(objects);
  if (style == KW_STYLE_SYMMETRIC) otkdlglayout_popup1_laySymmShow_notify_callback(objects);
  // The others are hidden before the chosen panel is shown, so two style panels are not visible
  // together on a change.
  for (trellik::Panel *panel : {objects->controls2, objects->controls3, objects->controls4})
    if (panel != chosen) panel->hide();
  chosen->show();
  return kVmrOk;
}

void otkdlglayout_popup1_layHierShow_notify_callback(otkdlglayout_popup1_objects *objects) {
  fit_frame_to_panel(objects, objects->controls3);
}

void otkdlglayout_popup1_layCircShow_notify_callback(otkdlglayout_popup1_objects *objects) {
  fit_frame_to_panel(objects, objects->controls2);
}

void otkdlglayout_popup1_laySymmShow_notify_callback(otkdlglayout_popup1_objects *objects) {
  fit_frame_to_panel(objects, objects->controls4);
}

// This and the next eleven callbacks follow one pattern: four actions for three styles, each
// handing the button's control set to the dialog operation of the same name.
void layCircApply_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircApply(objects); });
}

void layHierApply_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layHierApply(objects); });
}

void laySymmApply_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.laySymmApply(objects); });
}

void layCircReset_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircReset(objects); });
}

void layHierReset_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layHierReset(objects); });
}

void laySymmReset_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.laySymmReset(objects); });
}

void layCircDefaults_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircDefaults(objects); });
}

void layHierDefaults_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layHierDefaults(objects); });
}

void laySymmDefaults_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.laySymmDefaults(objects); });
}

void layCircUndo_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircUndo(objects); });
}

void layHierUndo_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layHierUndo(objects); });
}

void laySymmUndo_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.laySymmUndo(objects); });
}

void layAbout_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *) {
    dialog.displayStatus("");
    // Null until the About controls have been created; the status text has then been cleared
    // already, but nothing opens.
    trellik::Frame *about = Otkdlgabout_popup1_objects.popup1;
    if (!about) return;
    // Pinned again on each press, although it is created pinned, because the pin may have been
    // taken out since.
    about->set_pinned(true);
    about->show();
  });
}

void otkdlglayout_popup1_layCircClusterMethod_notify_callback(trellik::Choice &item, int value) {
  with_dialog(item, [value](OTKDlgLayout &dialog, auto *objects) {
    // value is a set of bits: 1 for netmask, 2 for group. A value of 3 enables both buttons, and 0
    // disables both.
    objects->layCircNetmaskButton->set_active(value & 1);
    bool by_group = value & 2;
    objects->layCircClusterButton->set_active(by_group);
    // Runs on every change, so going from 0 to 1, which concerns the netmask alone, also calls the
    // deselect operation.
    if (by_group)
      dialog.layCircSelectGroupID(objects);
    else
      dialog.layCircDeselectGroupID(objects);
  });
}

void layCircClusterButton_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircClusterButton(objects); });
}

void layCircNetmaskButton_notify_callback(trellik::Button &item) {
  with_dialog(item, [](OTKDlgLayout &dialog, auto *objects) { dialog.layCircNetmaskButton(objects); });
}

void otkdlglayout_popup1_layHierOrientation_notify_callback(trellik::Choice &item, int value) {
  // The choice's value goes to the dialog unchanged; its meaning is settled there.
  with_dialog(item, [value](OTKDlgLayout &dialog, auto *objects) { dialog.layHierOrientation(objects, value); });
}

void otkdlglayout_popup1_layHierStaggerEndNodes_notify_callback(trellik::Choice &item, int value) {
  otkdlglayout_popup1_objects *objects = objects_of(item);
  if (!objects) return;
  // Only the lowest bit counts: 1 enables the distance control and its unit message, 0 disables
  // both. The dialog is not needed, so with_dialog is not used.
  bool checked = value & 1;
  objects->layHierStaggerEndNodesBy->set_active(checked);
  objects->layHierPixelMessage->set_active(checked);
}

void layAnyEvent_notify_callback(trellik::Frame &, const trellik::Event &event) {
  // Other kinds of event are ignored, as are client messages that arrive before the dialog exists.
  if (event.kind() == trellik::EventKind::client_message && pOTKDlgLayoutGlobal)
    pOTKDlgLayoutGlobal->processClientMessage(event);
}
