// The controls of the overview window: its frame, the panel with the
// refresh button and the two check boxes, and the canvas the view is drawn on.
#pragma once

#include "trellik/button.h"
#include "trellik/canvas.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/panel.h"

class otkdlgview_window1_objects {
 public:
  // Creates every control in order; owner is unused (the frame stands alone).
  void objects_initialize(trellik::Object *owner);

  trellik::Frame *window1_create(trellik::Object *owner);
  trellik::Panel *overviewcontrols_create(trellik::Object *owner);
  trellik::Button *overviewRefresh_create(trellik::Object *owner);
  trellik::Group *grpOVRefresh_create(trellik::Object *owner);
  trellik::CheckBoxes *overviewAutoUpdate_create(trellik::Object *owner);
  trellik::CheckBoxes *overviewFullTraps_create(trellik::Object *owner);
  trellik::Group *grpOVChecks_create(trellik::Object *owner);
  trellik::Group *grpTop_create(trellik::Object *owner);
  trellik::Canvas *overviewcanvas_create(trellik::Object *owner);

  trellik::Frame *window1 = nullptr;
  trellik::Panel *overviewcontrols = nullptr;
  trellik::Button *overviewRefresh = nullptr;
  trellik::Group *grpOVRefresh = nullptr;
  trellik::CheckBoxes *overviewAutoUpdate = nullptr;
  trellik::CheckBoxes *overviewFullTraps = nullptr;
  trellik::Group *grpOVChecks = nullptr;
  trellik::Group *grpTop = nullptr;
  trellik::Canvas *overviewcanvas = nullptr;

 private:
  // What every control carries: the help key and this control set.
  void mark(trellik::Object &control);
  // One initially checked box of the right-hand column.
  trellik::CheckBoxes *check_box(int y, const char *label, trellik::ChoiceNotify notify);
};
