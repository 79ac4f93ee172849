// The process-wide toolkit key under which every control of a window keeps
// a pointer to its control set; made once at start-up.
#pragma once

#include "trellik/toolkit.h"

inline trellik::Key INSTANCE = 0;

// The control set stored in a control under INSTANCE.
template <class ControlSet, class Control>
ControlSet *control_set_of(const Control &control) {
  return static_cast<ControlSet *>(control.key_data(INSTANCE));
}

// Stores the control set in the control under INSTANCE, with the window's help key when it has one.
template <class Control, class ControlSet>
Control *keep_in_set(Control *control, ControlSet *set, const char *help_key = "") {
  control->set_key_data(INSTANCE, set);
  if (*help_key) control->set_help_key(help_key);
  return control;
}
