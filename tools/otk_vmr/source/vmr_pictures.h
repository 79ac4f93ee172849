// The one-bit pictures of the layout assistant's windows, drawn once when
// first asked for: the Layout window's icon with its mask and the About
// pop-up's picture.
#pragma once

#include "trellik/icon_file.h"

inline constexpr int kWindowIconSide = 64;
inline constexpr int kAboutPictureWidth = 320;
inline constexpr int kAboutPictureHeight = 215;

const trellik::IconImage &layout_window_icon();
const trellik::IconImage &layout_window_icon_mask();
const trellik::IconImage &about_picture();
