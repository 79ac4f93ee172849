/*
 * Computes icon positions from a running count and three toggles, each call building on the state
 * the last one left. A generator rebuilt from stored icons must pass through the same toggle
 * states, so advance_toggles has to change in step with next_position.
 */
#include "position.h"

namespace {

constexpr int kNearAbove = 120;
constexpr int kFarAbove = 220;
constexpr int kFarBelow = 150;
constexpr int kNearBelow = 50;
constexpr int kShortStep = 22;
constexpr int kLongStep = 66;
constexpr int kFirstOffset = 10;
constexpr int kIconWidth = 50;
constexpr int kBusGrowth = 450;

// Flips a toggle and answers what it was.
int flip(int &toggle) {
  int was = toggle;
  toggle = was == 1 ? 0 : 1;
  return was;
}

}  // namespace

// From the defaults the icons go to (110, 300), (132, 130), (198, 400), (220, 30) and (286, 300).
// The bus grows from 550 to 1000 once x passes 500.
void Position::next_position() {
  if (count % 2 != 0)
    y = flip(aboveToggle) == 1 ? y0 - kNearAbove : y0 - kFarAbove;
  else
    y = flip(belowToggle) == 1 ? y0 + kFarBelow : y0 + kNearBelow;
  x += flip(stepToggle) == 1 ? kShortStep : kLongStep;
  if (count == 0) {
    x = x0 + kFirstOffset;
    y = y0 + kNearBelow;
    aboveToggle = belowToggle = stepToggle = 1;
  }
  if (x + kIconWidth > xEnd) {
    xEnd += kBusGrowth;
    display_ethernet = 1;
  }
  ++count;
}

void Position::advance_toggles() {
  flip(count % 2 != 0 ? aboveToggle : belowToggle);
  flip(stepToggle);
  if (count == 0) aboveToggle = belowToggle = stepToggle = 1;
}

void Position::init_position(int new_x, int new_y, int new_z, int above, int below, int step,
                             int new_count) {
  x = new_x;
  y = new_y;
  z = new_z;
  aboveToggle = above;
  belowToggle = below;
  stepToggle = step;
  count = new_count;
}
