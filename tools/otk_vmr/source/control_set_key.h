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
