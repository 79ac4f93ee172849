// The builder's group object: positions after arranging, and again after a
// label grows.
#include "xtest_driver.h"

#include <functional>
#include <string>
#include <vector>

#include "trellik/button.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/text_field.h"

namespace {

using trellik::Corner;
using trellik::GroupAlign;
using trellik::GroupLayout;
using trellik::Placeable;

// Arranges buttons, text fields and messages on one panel and compares their edges, centres and
// label ends with the positions the layout calls for. The fixture gives each test its own frame
// and panel, and its helpers make the members at places unlike the expected ones, so that a right
// position must come from the group. Plain layouts run through a table whose check functions
// repeat the spacing of their row. Later tests change a label or move a group and expect the
// members to be placed again without a further call.
class Groups : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    frame_ = trellik::Frame::create({.title = "Groups", .width = 600, .height = 400});
    panel_ = trellik::Panel::create(*frame_, {});
  }
  void TearDown() override {
    // The frame pointer is still null when SetUp ended early for want of a display.
    if (frame_) frame_->destroy();
  }
  // Buttons of different widths and heights at scattered places.
  std::vector<Placeable *> buttons(const std::vector<std::string> &labels) {
    std::vector<Placeable *> made;
    int at = 0;
    for (const std::string &label : labels) {
      // Each button stands 7 further right and 7 higher than the one before: (300, 300), (307,
      // 293), (314, 286). No two share an edge by accident.
      made.push_back(trellik::Button::create(*panel_, {.item = {.x = 300 + at, .y = 300 - at, .label = label}}));
      at += 7;
    }
    return made;
  }
  // All fields get the same shown length, so they differ only in their labels.
  trellik::TextField *field(const std::string &label) {
    return trellik::TextField::create(*panel_, {.item = {.x = 5, .y = 5, .label = label}, .shown_length = 6});
  }
  // Gives the left edge of the value part in panel coordinates. The control's XmNx counts from the
  // field's own widget, so the field's x is added. The variable must be a Position, because
  // XtVaGetValues writes a value of the resource's own size through the pointer.
  static int value_x(trellik::TextField *field) {
    Position x = 0;
    XtVaGetValues(field->control(), XmNx, &x, nullptr);
    return field->x() + x;
  }

  trellik::Frame *frame_ = nullptr;
  trellik::Panel *panel_ = nullptr;
};

// One row of the layout table: what to ask the group for and which function checks the result.
// Columns matters to the grid; the other rows pass 1.
struct Arrangement {
  const char *name;
  GroupLayout layout;
  GroupAlign align;
  int spacing;
  int columns;
  std::function<void(const std::vector<Placeable *> &, const trellik::Group &)> check;
};

// The 4 is the spacing of this function's table row, and the two must be changed together.
void row_centred(const std::vector<Placeable *> &m, const trellik::Group &g) {
  for (size_t i = 1; i < m.size(); ++i) {
    EXPECT_EQ(m[i]->x(), m[i - 1]->right() + 4);
    // Positions are whole pixels, so centres may be half a pixel apart. Next to a member 30 high
    // at y 8, centre 23, one 25 high would need y 10.5 and lands on 10 or 11, with its centre at
    // 22.5 or 23.5.
    EXPECT_NEAR(m[i]->y() + m[i]->height() / 2.0, m[0]->y() + m[0]->height() / 2.0, 1.0);
  }
  EXPECT_EQ(m[0]->x(), g.x());
}

// This row has a spacing of 0, so each member starts exactly at the right edge of the one before.
void row_bottoms(const std::vector<Placeable *> &m, const trellik::Group &g) {
  for (size_t i = 1; i < m.size(); ++i) {
    EXPECT_EQ(m[i]->x(), m[i - 1]->right());
    EXPECT_EQ(m[i]->bottom(), m[0]->bottom());
  }
  EXPECT_EQ(g.bottom(), m[0]->bottom());
}

void column_lefts(const std::vector<Placeable *> &m, const trellik::Group &g) {
  for (size_t i = 1; i < m.size(); ++i) {
    EXPECT_EQ(m[i]->y(), m[i - 1]->bottom() + 8);
    EXPECT_EQ(m[i]->x(), g.x());
  }
}

// The group is left unnamed because centring is measured against the first member, not against the
// group's box.
void column_centred(const std::vector<Placeable *> &m, const trellik::Group &) {
  for (size_t i = 1; i < m.size(); ++i) {
    EXPECT_EQ(m[i]->y(), m[i - 1]->bottom() + 2);
    EXPECT_NEAR(m[i]->x() + m[i]->width() / 2.0, m[0]->x() + m[0]->width() / 2.0, 1.0);
  }
}

void grid_two_columns(const std::vector<Placeable *> &m, const trellik::Group &g) {
  // The checks below use fixed indices up to 3, so a wrong count must end this function first.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0]->x(), g.x());
  EXPECT_EQ(m[2]->x(), g.x()) << "third member starts the second row";
  EXPECT_EQ(m[1]->x(), m[3]->x()) << "one column";
  // The second column has to clear the wider member of the first. With widths 40 and 60 from x 16,
  // it starts at 16 + 60 + 6 = 82 or later.
  EXPECT_GE(m[1]->x(), std::max(m[0]->right(), m[2]->right()) + 6);
  // Rows are kept apart in the same way, by the taller member of the first row.
  EXPECT_GE(m[2]->y(), std::max(m[0]->bottom(), m[1]->bottom()) + 6);
}

TEST_F(Groups, ArrangesMembersAsAsked) {
  const Arrangement cases[] = {
      {"row centred, 4 apart", GroupLayout::row, GroupAlign::centred, 4, 1, row_centred},
      {"row on bottom edges", GroupLayout::row, GroupAlign::bottom_edges, 0, 1, row_bottoms},
      {"column on left edges", GroupLayout::column, GroupAlign::left_edges, 8, 1, column_lefts},
      {"column centred", GroupLayout::column, GroupAlign::centred, 2, 1, column_centred},
      {"grid of two columns", GroupLayout::grid, GroupAlign::left_edges, 6, 2, grid_two_columns},
  };
  for (const Arrangement &c : cases) {
    SCOPED_TRACE(c.name);
    // New buttons for every layout, so no case starts from positions that an earlier one left
    // behind.
    std::vector<Placeable *> members = buttons({"Apply", "Defaults and more", "OK", "Reset"});
    trellik::Group *group = trellik::Group::create(
        *panel_, {.layout = c.layout, .members = members, .x = 16, .y = 8, .spacing = c.spacing, .columns = c.columns,
                  .align = c.align});
    EXPECT_EQ(group->x(), 16);
    EXPECT_EQ(group->y(), 8);
    c.check(members, *group);
    // Whatever the layout, the group's box must reach at least as far as each member's right and
    // bottom edges.
    for (Placeable *member : members) {
      EXPECT_LE(member->right(), group->right());
      EXPECT_LE(member->bottom(), group->bottom());
    }
    // All cases share one panel, so finished buttons are hidden. The cast holds because buttons()
    // makes nothing but Buttons.
    for (Placeable *member : members) static_cast<trellik::Button *>(member)->hide();
  }
}

TEST_F(Groups, ColumnOnLabelsLinesUpTheValuesAgainAfterALabelGrows) {
  trellik::TextField *name = field("Name:");
  trellik::TextField *address = field("IP Address:");
  trellik::TextField *group_id = field("Group ID:");
  trellik::Group *column = trellik::Group::create(
      *panel_, {.layout = GroupLayout::column, .members = {name, address, group_id}, .x = 80, .y = 291,
                .spacing = 8, .align = GroupAlign::labels});
  EXPECT_EQ(value_x(name), value_x(address));
  EXPECT_EQ(value_x(address), value_x(group_id));
  EXPECT_EQ(address->x(), 80) << "the longest label starts the column";
  // Kept to show that the values moved right, and did not merely stay in line with each other.
  const int before = value_x(name);
  name->set_label("A much longer name label:");
  EXPECT_EQ(value_x(name), value_x(address));
  EXPECT_EQ(value_x(address), value_x(group_id));
  EXPECT_GT(value_x(name), before);
  // The new label is now the longest, so this field takes over the column's left edge from the
  // address field.
  EXPECT_EQ(name->x(), column->x());
}

TEST_F(Groups, AColumnOnLabelsLinesUpAPlaceOfFieldsThatShareOneSpot) {
  trellik::TextField *copies = field("Copies:");
  trellik::TextField *file = field("File:");
  trellik::TextField *printer = field("Printer Name:");
  // The place's two fields stand at one spot with their label ends lined up.
  file->move(copies->right() - file->width(), copies->y());
  // No layout is given, so the two fields keep their shared spot and the outer column treats them
  // as one member.
  trellik::Group *place = trellik::Group::create(*panel_, {.members = {copies, file}});
  // The column can only be judged if the two values are in line beforehand.
  ASSERT_EQ(value_x(copies), value_x(file));
  trellik::Group::create(*panel_, {.layout = GroupLayout::column, .members = {printer, place}, .x = 20, .y = 200,
                                   .spacing = 8, .align = GroupAlign::labels});
  EXPECT_EQ(value_x(copies), value_x(printer));
  EXPECT_EQ(value_x(file), value_x(printer));
  // Both fields must still share one line; the outer column may not stack the members of an inner
  // group.
  EXPECT_EQ(copies->y(), file->y());
}

TEST_F(Groups, ColumnOnLabelsEndsAHeadingWhereTheLabelsEnd) {
  trellik::TextField *name = field("A rather long label:");
  trellik::Message *heading =
      trellik::Message::create(*panel_, {.item = {.x = 5, .y = 5, .label = "Heading:"}, .style = trellik::TextStyle::bold});
  trellik::TextField *short_one = field("Short:");
  trellik::Group::create(*panel_, {.layout = GroupLayout::column, .members = {name, heading, short_one}, .x = 20,
                                   .y = 20, .spacing = 8, .align = GroupAlign::labels});
  // A message has no value part, so its right edge is set where the fields' labels end, which is x
  // plus the label width.
  EXPECT_EQ(heading->right(), name->x() + name->label_width());
  EXPECT_EQ(short_one->x() + short_one->label_width(), name->x() + name->label_width());
  EXPECT_GT(heading->x(), name->x());
}

TEST_F(Groups, RowMovesItsMembersOnWhenALabelGrows) {
  std::vector<Placeable *> members = buttons({"Refresh List", "Ungroup All"});
  trellik::Group::create(*panel_, {.layout = GroupLayout::row, .members = members, .x = 100, .y = 264, .spacing = 16});
  // Only the button is told of the new label; the row has to notice the growth and move its second
  // member.
  static_cast<trellik::Button *>(members[0])->set_label("Refresh The Whole List Now");
  EXPECT_EQ(members[1]->x(), members[0]->right() + 16);
}

TEST_F(Groups, NestedGroupsFollowTheirInnerGroups) {
  std::vector<Placeable *> top = buttons({"Sort By", "Filter"});
  std::vector<Placeable *> bottom = buttons({"Apply", "Reset"});
  // The inner rows are given no position of their own, since the outer column places them.
  trellik::Group *upper = trellik::Group::create(*panel_, {.layout = GroupLayout::row, .members = top, .spacing = 4});
  trellik::Group *lower = trellik::Group::create(*panel_, {.layout = GroupLayout::row, .members = bottom, .spacing = 8});
  // The anchor names no target, so the offset of 8 and 8 counts from the panel's top left corner.
  trellik::Group *all = trellik::Group::create(
      *panel_, {.layout = GroupLayout::column, .members = {upper, lower}, .spacing = 8, .align = GroupAlign::centred,
                .anchored = true, .anchor = {.dx = 8, .dy = 8}});
  EXPECT_EQ(all->x(), 8);
  EXPECT_EQ(all->y(), 8);
  EXPECT_EQ(lower->y(), upper->bottom() + 8);
  EXPECT_EQ(top[0]->x(), upper->x());
  EXPECT_EQ(bottom[1]->x(), bottom[0]->right() + 8);
  // The change has to pass through two levels: the upper row moves its second button on, then the
  // outer column centres the two rows again.
  static_cast<trellik::Button *>(top[0])->set_label("Sort By Something Longer");
  EXPECT_EQ(top[1]->x(), top[0]->right() + 4);
  EXPECT_NEAR(lower->x() + lower->width() / 2.0, upper->x() + upper->width() / 2.0, 1.0) << "still centred";
}

TEST_F(Groups, AnchorsAtAnOffsetFromACorner) {
  std::vector<Placeable *> first = buttons({"Column"});
  trellik::Group *column = trellik::Group::create(*panel_, {.layout = GroupLayout::column, .members = first, .x = 16, .y = 8});
  std::vector<Placeable *> second = buttons({"Apply", "Undo"});
  // No own corner is named, so the row's top left corner goes to the column's bottom left corner,
  // 8 lower.
  trellik::Group *below = trellik::Group::create(
      *panel_, {.layout = GroupLayout::row, .members = second, .spacing = 4, .anchored = true,
                .anchor = {.to = column, .to_corner = Corner::bottom_left, .dy = 8}});
  EXPECT_EQ(below->x(), column->x());
  EXPECT_EQ(below->y(), column->bottom() + 8);
  std::vector<Placeable *> third = buttons({"-"});
  // Without a target the corner is the panel's. A negative dy goes up, so in a panel 400 high the
  // group's bottom edge lies at 378.
  trellik::Group *corner = trellik::Group::create(
      *panel_, {.layout = GroupLayout::row, .members = third, .anchored = true,
                .anchor = {.to_corner = Corner::bottom_left, .own_corner = Corner::bottom_left, .dx = 16, .dy = -22}});
  EXPECT_EQ(corner->x(), 16);
  EXPECT_EQ(corner->bottom(), panel_->height() - 22);
  std::vector<Placeable *> fourth = buttons({"+"});
  // Both corners are the bottom right one and there is no offset, so this group lies over the end
  // of the row it is anchored to.
  trellik::Group *right = trellik::Group::create(
      *panel_, {.layout = GroupLayout::row, .members = fourth, .anchored = true,
                .anchor = {.to = below, .to_corner = Corner::bottom_right, .own_corner = Corner::bottom_right}});
  EXPECT_EQ(right->right(), below->right());
  EXPECT_EQ(right->bottom(), below->bottom());
}

TEST_F(Groups, UnarrangedGroupKeepsPlacesAndMovesAsOne) {
  std::vector<Placeable *> members = buttons({"Name", "Group"});
  const int dx = members[1]->x() - members[0]->x();
  const int dy = members[1]->y() - members[0]->y();
  // Without a layout the group only takes the box around its members. Buttons at (300, 300) and
  // (307, 293) give it the corner (300, 293).
  trellik::Group *titles = trellik::Group::create(*panel_, {.layout = GroupLayout::none, .members = members});
  EXPECT_EQ(titles->x(), std::min(members[0]->x(), members[1]->x()));
  // All members shift by the same amount. From the corner (300, 293) that is 264 left and 254 up,
  // which takes the buttons to (36, 46) and (43, 39).
  titles->move(36, 39);
  EXPECT_EQ(members[1]->x() - members[0]->x(), dx);
  EXPECT_EQ(members[1]->y() - members[0]->y(), dy);
  EXPECT_EQ(titles->x(), 36);
  EXPECT_EQ(titles->y(), 39);
}

}  // namespace
