// Where the next icon goes in the internetwork view: subnet views fill rows
// of six, routers fill rows of six between them.
#pragma once

class ExtCoordinates {
 public:
  ExtCoordinates() = default;

  // The next subnet view position into (x, y).
  void next_subnet_coordinate();
  // The next router position into (rx, ry).
  void next_router_coordinate();
  void init_ext_coordinates(int x, int y, int z, int count, int rx, int ry, int rz, int rcount);
  // Sets both grids to where they stand after handing out `subnets` and
  // `routers` positions; a grid with none stays at its start.
  void set_handed_out(int subnets, int routers);

  int x = 60;
  int y = 40;
  int z = -1;
  int count = 0;
  int rx = 60;
  int ry = 130;
  int rz = -1;
  int rcount = 0;
};
