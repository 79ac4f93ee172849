// What both windows of the discovery tool share: the key under which every
// control keeps its control set, and the look-up of labels.
#pragma once

#include <string>

#include "trellik/object.h"
#include "trellik/toolkit.h"

// Obtained from the toolkit at window start-up.
extern trellik::Key INSTANCE;

// A label or menu text as the labels catalogue gives it.
std::string label(const char *text);

// Marks a new control as belonging to `set`, with the window's help key.
template <class Control, class ControlSet>
Control *keep(ControlSet &set, const char *help_key, Control *control) {
  control->set_key_data(INSTANCE, &set);
  control->set_help_key(help_key);
  return control;
}

// The control set that `object` was created for.
template <class ControlSet>
ControlSet &control_set_of(const trellik::Object &object) {
  return *static_cast<ControlSet *>(object.key_data(INSTANCE));
}
