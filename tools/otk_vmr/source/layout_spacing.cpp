/*
 * Turns a layout style's own setting into a whole-number spacing, dropping any fraction and
 * capping the result at 128.
 */
#include "layout_spacing.h"

namespace {
constexpr double kPercent = 100.0;
constexpr int kCircularOffset = 10;
constexpr int kSymmetricOffset = 40;
constexpr int kSpacingScale = 64;

int capped(int spacing) { return spacing >= kMaxLayoutSpacing ? kMaxLayoutSpacing : spacing; }
}  // namespace

int circular_layout_spacing(double node_spacing_multiplier) {
  // For 1.5, n is 50 and the spacing (50 + 10) * 64 / 100 = 38.
  int n = static_cast<int>(node_spacing_multiplier * kPercent + 0.5 - kPercent);
  return capped((n + kCircularOffset) * kSpacingScale / 100);
}

int symmetric_layout_spacing(int regular_node_frame_percent) {
  return capped((regular_node_frame_percent + kSymmetricOffset) * kSpacingScale / 100);
}
