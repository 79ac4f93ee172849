// The main window's icon: a 64 by 64 one-bit picture of a small network,
// with its mask.
#pragma once

#include "trellik/icon_file.h"

struct BaseIcon {
  trellik::IconImage image;
  trellik::IconImage mask;
};

const BaseIcon &create_base_icon();
