// The print window's 64 x 64 icon: a printer with a sheet coming out of it.
#pragma once

#include "trellik/icon_file.h"

struct PrintWindowIcon {
  trellik::IconImage image;
  trellik::IconImage mask;
};

const PrintWindowIcon &print_window_icon();
