// The GUI builder's group object: it arranges items (and other groups) of a
// panel in a row, a column or a grid, with spacing and alignment, optionally
// anchored at an offset from a corner of another object. A panel arranges its
// groups again whenever an item changes size (a label that grows).
#pragma once

#include <memory>
#include <vector>

#include "trellik/object.h"

namespace trellik {

class Panel;

enum class GroupLayout { none, row, column, grid };
// Rows: centred aligns the members' middles, bottom_edges their bottoms.
// Columns: centred their middles, left_edges their left edges, labels the
// ends of their labels (the value columns line up).
enum class GroupAlign { centred, bottom_edges, left_edges, labels };
enum class Corner { top_left, top_right, bottom_left, bottom_right };

struct GroupAnchor {
  const Placeable *to = nullptr;  // null: the group's panel
  Corner to_corner = Corner::top_left;
  Corner own_corner = Corner::top_left;
  int dx = 0;
  int dy = 0;
};

struct GroupOptions {
  GroupLayout layout = GroupLayout::none;
  std::vector<Placeable *> members{};
  int x = 0;
  int y = 0;
  int spacing = 0;
  int columns = 1;  // grids
  GroupAlign align = GroupAlign::centred;
  bool anchored = false;
  GroupAnchor anchor{};
};

class Group : public Placeable {
 public:
  static Group *create(Panel &panel, const GroupOptions &options);

  int x() const override { return x_; }
  int y() const override { return y_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  int label_width() const override;
  void move(int x, int y) override;
  // Places the members for the group's place (or its anchor).
  void arrange();
  const std::vector<Placeable *> &members() const { return members_; }

 private:
  Group(Panel &panel, const GroupOptions &options);
  void place_members();
  void place_row();
  void place_column();
  void place_grid();
  void measure();

  Panel &panel_;
  GroupOptions options_;
  std::vector<Placeable *> members_;
  int x_;
  int y_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace trellik
