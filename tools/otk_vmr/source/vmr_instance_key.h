// The process-wide toolkit key under which every control of the layout
// assistant's windows keeps its control set.
#pragma once

#include "trellik/toolkit.h"

// Made at start-up (OTKMain::run); tests make it before building a window.
inline trellik::Key INSTANCE = trellik::create_key();
