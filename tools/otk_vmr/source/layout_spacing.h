// Spacing of circular and symmetric layouts: what their setting gives the
// hierarchical node and level spacing used to place separate parts.
#pragma once

// Largest spacing either formula gives.
constexpr int kMaxLayoutSpacing = 128;

// From the circular nodeSpacingMultiplier.
int circular_layout_spacing(double node_spacing_multiplier);
// From the symmetric regularNodeFramePercent.
int symmetric_layout_spacing(int regular_node_frame_percent);
