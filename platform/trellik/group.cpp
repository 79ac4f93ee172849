// The builder's group object: rows, columns and grids of panel members.
#include "trellik/group.h"

#include <algorithm>
#include <climits>

#include "trellik/panel.h"

namespace trellik {
namespace {

struct Point {
  int x;
  int y;
};

// Right and bottom are position plus size: a box of 100 by 40 at (10, 20) has its bottom right
// corner at (110, 60).
Point corner_of(int x, int y, int width, int height, Corner corner) {
  switch (corner) {
    case Corner::top_right: return {x + width, y};
    case Corner::bottom_left: return {x, y + height};
    case Corner::bottom_right: return {x + width, y + height};
    case Corner::top_left: break;
  }
  return {x, y};
}

}  // namespace

// The panel takes ownership before the group is arranged; the pointer given back is for use only.
Group *Group::create(Panel &panel, const GroupOptions &options) {
  Group *group = panel.add_group(std::unique_ptr<Group>(new Group(panel, options)));
  group->arrange();
  return group;
}

Group::Group(Panel &panel, const GroupOptions &options)
    : panel_(panel), options_(options), members_(options.members), x_(options.x), y_(options.y) {
  // Null members are dropped here, so the other methods can follow the pointers without a test.
  members_.erase(std::remove(members_.begin(), members_.end(), nullptr), members_.end());
  // Without a layout the members say where the group is: measure replaces the position from the
  // options with their top left corner.
  if (options_.layout == GroupLayout::none) measure();
}

int Group::label_width() const {
  if (members_.empty()) return 0;
  // Members kept where they stand: the farthest label end from the group's left edge.
  if (options_.layout == GroupLayout::none) {
    int farthest = 0;
    for (const Placeable *member : members_) farthest = std::max(farthest, member->x() - x_ + member->label_width());
    return farthest;
  }
  // The first member stands at the group's left edge, so its label is the one that can line up
  // with labels above and below.
  if (options_.layout == GroupLayout::row) return members_.front()->label_width();
  // A column has a common label edge only when it is aligned by labels; other columns and grids
  // report 0.
  if (options_.layout != GroupLayout::column || options_.align != GroupAlign::labels) return 0;
  int widest = 0;
  for (const Placeable *member : members_) widest = std::max(widest, member->label_width());
  return widest;
}

// Members without a layout are shifted by the same distance and keep their places relative to each
// other. In the other layouts the new origin is stored and the members are placed afresh from it.
void Group::move(int x, int y) {
  if (options_.layout == GroupLayout::none) {
    const int dx = x - x_;
    const int dy = y - y_;
    for (Placeable *member : members_) member->move(member->x() + dx, member->y() + dy);
  }
  x_ = x;
  y_ = y;
  place_members();
}

// Places the members first, because the anchor needs the group's size. Without a layout the
// members may have been moved on their own, so the group is measured again before anything else.
void Group::arrange() {
  if (options_.layout == GroupLayout::none) measure();
  place_members();
  if (!options_.anchored) return;
  const GroupAnchor &anchor = options_.anchor;
  // With no object to anchor to, the panel itself serves, with its top left corner at (0, 0).
  Point to = anchor.to ? corner_of(anchor.to->x(), anchor.to->y(), anchor.to->width(), anchor.to->height(),
                                   anchor.to_corner)
                       : corner_of(0, 0, panel_.width(), panel_.height(), anchor.to_corner);
  // The chosen corner as an offset from the group's origin. To put the top right corner of a group
  // 80 wide at x = 200, the offset is 80 and the group goes to x = 120, plus dx.
  Point own = corner_of(0, 0, width_, height_, anchor.own_corner);
  const int x = to.x + anchor.dx - own.x;
  const int y = to.y + anchor.dy - own.y;
  if (x != x_ || y != y_) move(x, y);
}

// Ends with measure in all layouts, so width_ and height_ follow the members' new places.
void Group::place_members() {
  switch (options_.layout) {
    case GroupLayout::row: place_row(); break;
    case GroupLayout::column: place_column(); break;
    case GroupLayout::grid: place_grid(); break;
    case GroupLayout::none: break;
  }
  measure();
}

// With a tallest member of 30, one of 20 goes 5 down when centred and 10 down when bottom edges
// are aligned. Other alignments keep the top edges level.
void Group::place_row() {
  int tallest = 0;
  for (const Placeable *member : members_) tallest = std::max(tallest, member->height());
  int x = x_;
  for (Placeable *member : members_) {
    int y = y_;
    if (options_.align == GroupAlign::centred) y = y_ + (tallest - member->height()) / 2;
    if (options_.align == GroupAlign::bottom_edges) y = y_ + tallest - member->height();
    member->move(x, y);
    x += member->width() + options_.spacing;
  }
}

void Group::place_column() {
  int widest = 0;
  int widest_label = 0;
  for (const Placeable *member : members_) {
    widest = std::max(widest, member->width());
    widest_label = std::max(widest_label, member->label_width());
  }
  int y = y_;
  for (Placeable *member : members_) {
    int x = x_;
    if (options_.align == GroupAlign::centred) x = x_ + (widest - member->width()) / 2;
    // Pushes shorter labels to the right so that all labels end on one line: with a widest label
    // of 80, a member whose label is 50 moves 30 to the right.
    if (options_.align == GroupAlign::labels) x = x_ + widest_label - member->label_width();
    member->move(x, y);
    y += member->height() + options_.spacing;
  }
}

// Fills row by row: with 3 columns, member 5 stands in row 1, column 2. Column widths and row
// heights are gathered first, since a cell's place depends on the largest member of its column and
// row.
void Group::place_grid() {
  // At least one column, because the count is used as a divisor below.
  const int columns = std::max(options_.columns, 1);
  const int count = static_cast<int>(members_.size());
  // Rounds up, so 7 members in 3 columns make 3 rows, the last with one member.
  const int rows = (count + columns - 1) / columns;
  std::vector<int> column_width(columns, 0);
  std::vector<int> row_height(rows, 0);
  for (int i = 0; i < count; ++i) {
    column_width[i % columns] = std::max(column_width[i % columns], members_[i]->width());
    row_height[i / columns] = std::max(row_height[i / columns], members_[i]->height());
  }
  int y = y_;
  for (int row = 0; row < rows; ++row) {
    int x = x_;
    // The second test ends the last row where the members run out.
    for (int column = 0; column < columns && row * columns + column < count; ++column) {
      Placeable *member = members_[row * columns + column];
      int cell_x = x;
      int cell_y = y;
      if (options_.align == GroupAlign::centred) {
        cell_x += (column_width[column] - member->width()) / 2;
        cell_y += (row_height[row] - member->height()) / 2;
      }
      if (options_.align == GroupAlign::bottom_edges) cell_y += row_height[row] - member->height();
      member->move(cell_x, cell_y);
      x += column_width[column] + options_.spacing;
    }
    y += row_height[row] + options_.spacing;
  }
}

// Takes the box around the members, so the spacing added after the last one does not count. An
// empty group has no size and keeps its position.
void Group::measure() {
  if (members_.empty()) {
    width_ = height_ = 0;
    return;
  }
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  for (const Placeable *member : members_) {
    left = std::min(left, member->x());
    top = std::min(top, member->y());
    right = std::max(right, member->right());
    bottom = std::max(bottom, member->bottom());
  }
  // Only a group without a layout takes its position from its members; the others keep the origin
  // they were placed from.
  if (options_.layout == GroupLayout::none) {
    x_ = left;
    y_ = top;
  }
  width_ = right - x_;
  height_ = bottom - y_;
}

}  // namespace trellik
