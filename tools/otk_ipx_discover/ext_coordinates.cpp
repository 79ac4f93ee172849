/*
 * Places subnet and router icons on two independent grids, six columns wide and 180 apart. Their
 * rows interleave because subnets start at 40 and routers at 130. The positions can be stepped one
 * by one or computed directly from a count, and both ways must agree.
 */
#include "ext_coordinates.h"

namespace {

constexpr int kPerRow = 6;
constexpr int kSpacing = 180;
constexpr int kLeft = 60;
constexpr int kSubnetTop = 40;
constexpr int kRouterTop = 130;

void next_on_grid(int &x, int &y, int &count, int top) {
  if (count % kPerRow == 0) {
    x = kLeft;
    y += kSpacing;
  } else {
    x += kSpacing;
  }
  // Overrides the row step above, since 0 % 6 is 0 and would push the first row down by 180.
  if (count == 0) {
    x = kLeft;
    y = top;
  }
  ++count;
}

// The grid after `handed_out` positions: the last one it gave.
void grid_after(int handed_out, int top, int &x, int &y, int &count) {
  if (handed_out == 0) return;
  // With 8 handed out, x is 60 + 180 * 1 = 240 and y is top + 180.
  count = handed_out;
  x = kLeft + kSpacing * ((handed_out - 1) % kPerRow);
  y = top + kSpacing * ((handed_out - 1) / kPerRow);
}

}  // namespace

void ExtCoordinates::next_subnet_coordinate() { next_on_grid(x, y, count, kSubnetTop); }

void ExtCoordinates::next_router_coordinate() { next_on_grid(rx, ry, rcount, kRouterTop); }

void ExtCoordinates::init_ext_coordinates(int new_x, int new_y, int new_z, int new_count,
                                          int new_rx, int new_ry, int new_rz, int new_rcount) {
  x = new_x;
  y = new_y;
  z = new_z;
  count = new_count;
  rx = new_rx;
  ry = new_ry;
  rz = new_rz;
  rcount = new_rcount;
}

void ExtCoordinates::set_handed_out(int subnets, int routers) {
  int new_x = x, new_y = y, new_count = count;
  int new_rx = rx, new_ry = ry, new_rcount = rcount;
  grid_after(subnets, kSubnetTop, new_x, new_y, new_count);
  grid_after(routers, kRouterTop, new_rx, new_ry, new_rcount);
  init_ext_coordinates(new_x, new_y, z, new_count, new_rx, new_ry, rz, new_rcount);
}
