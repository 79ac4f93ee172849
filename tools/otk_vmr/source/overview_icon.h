// The overview window's icon: a small map with a pane rectangle on it.
#pragma once

#include "trellik/icon_file.h"

struct OverviewIcon {
  trellik::IconImage image;
  trellik::IconImage mask;
};

// Made once per run.
const OverviewIcon &overview_icon();
