// Opens the test display once for a test program, with notices in batch
// form: their text goes to standard error instead of waiting for an answer.
#pragma once

#include "trellik/toolkit.h"

namespace vmr_test {

inline void open_test_display() {
  if (trellik::has_display()) return;
  int argc = 1;
  char name[] = "otk_vmr_test";
  char *argv[] = {name, nullptr};
  trellik::initialize(argc, argv, "OtkVmrTest");
  trellik::set_batch(true);
}

}  // namespace vmr_test
