// Notify callbacks of the Layout window: each finds the control set under
// INSTANCE in the control that called it and the dialog through
// pOTKDlgLayoutGlobal.
#pragma once

namespace trellik {
class Button;
class Choice;
class Event;
class Frame;
}  // namespace trellik

void otkdlglayout_popup1_setting1_notify_callback(trellik::Choice &item, int value);
void otkdlglayout_popup1_layCircClusterMethod_notify_callback(trellik::Choice &item, int value);
void otkdlglayout_popup1_layHierOrientation_notify_callback(trellik::Choice &item, int value);
void otkdlglayout_popup1_layHierStaggerEndNodes_notify_callback(trellik::Choice &item, int value);
void layCircApply_notify_callback(trellik::Button &item);
void layHierApply_notify_callback(trellik::Button &item);
void laySymmApply_notify_callback(trellik::Button &item);
void layCircReset_notify_callback(trellik::Button &item);
void layHierReset_notify_callback(trellik::Button &item);
void laySymmReset_notify_callback(trellik::Button &item);
void layCircDefaults_notify_callback(trellik::Button &item);
void layHierDefaults_notify_callback(trellik::Button &item);
void laySymmDefaults_notify_callback(trellik::Button &item);
void layCircUndo_notify_callback(trellik::Button &item);
void layHierUndo_notify_callback(trellik::Button &item);
void laySymmUndo_notify_callback(trellik::Button &item);
void layAbout_notify_callback(trellik::Button &item);
void layCircClusterButton_notify_callback(trellik::Button &item);
void layCircNetmaskButton_notify_callback(trellik::Button &item);
void layAnyEvent_notify_callback(trellik::Frame &frame, const trellik::Event &event);

// Called by the style choice and after a panel is filled, not attached to a control.
class otkdlglayout_popup1_objects;
void otkdlglayout_popup1_layHierShow_notify_callback(otkdlglayout_popup1_objects *objects);
void otkdlglayout_popup1_layCircShow_notify_callback(otkdlglayout_popup1_objects *objects);
void otkdlglayout_popup1_laySymmShow_notify_callback(otkdlglayout_popup1_objects *objects);
// Shows the panel of a style (0, 1, 2) in place of the others, with its show
// callback first; 4 for another style, which changes nothing.
int showStylePanel(otkdlglayout_popup1_objects *objects, int style);
