// Where the next icon goes in a subnet view: machines alternate below and
// above the view's ethernet bus, two rows on each side, and the bus grows to
// the right when the icons reach its end.
#pragma once

class Position {
 public:
  // A new generator: bus from (100, 250) to (550, 250), nothing handed out,
  // and the bus line still to be drawn.
  Position() = default;

  // Hands out the next position into x, y, z.
  void next_position();
  // The bus line has been drawn; the next lengthening draws it again.
  void reset_display_ethernet() { display_ethernet = 0; }
  // The state after `count` positions, the last of them at (x, y, z).
  void init_position(int x, int y, int z, int aboveToggle, int belowToggle, int stepToggle,
                     int count);
  // Moves the three toggles on as one step at `count` would, without moving
  // x, y or the bus; how a generator is rebuilt from stored icons.
  void advance_toggles();

  int x = 100;
  int y = 300;
  int z = -1;
  int x0 = 100;
  int y0 = 250;
  int xEnd = 550;
  int yEnd = 250;
  int count = 0;
  int belowToggle = 1;
  int aboveToggle = 1;
  int stepToggle = 1;
  int display_ethernet = 1;
};
