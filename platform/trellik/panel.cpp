// Panels and the re-arranging of their groups.
#include "trellik/panel.h"

#include <Xm/BulletinB.h>

#include <algorithm>

#include "detail.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/item.h"

namespace trellik {
namespace {

// Room a fitted panel leaves beyond its last item.
constexpr int kFitMargin = 4;
// Thickness of a bordered panel's edge, also added to fitted sizes so that the edge keeps clear of
// the last item.
constexpr int kBorderShadow = 2;

}  // namespace

Panel *Panel::create(Frame &frame, const PanelOptions &options) {
  const detail::AreaSize size = detail::area_in(frame, options.x, options.y, options.width, options.height);
  Widget board = XtVaCreateWidget(
      "panel", xmBulletinBoardWidgetClass, frame.content(), XmNx, static_cast<Position>(options.x), XmNy,
      static_cast<Position>(options.y), XmNwidth, static_cast<Dimension>(size.width), XmNheight,
      static_cast<Dimension>(size.height), XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE,
      XmNshadowThickness, options.border ? kBorderShadow : 0, XmNshadowType, XmSHADOW_ETCHED_IN, nullptr);
  Panel *panel = adopt(frame, std::unique_ptr<Panel>(new Panel(frame, board, options.border)));
  // A negative width or height marks that side as stretching to the edge; the size itself comes
  // from area_in.
  panel->stretch_to_edges(options.width < 0, options.height < 0);
  if (options.hidden)
    panel->shown_ = false;
  else
    XtManageChild(board);
  return panel;
}

Panel::Panel(Frame &frame, Widget widget, bool border) : Object(&frame, widget), frame_(frame), border_(border) {
  detail::register_object(widget, this);
}

// Only shown items count, so menus and hidden items do not widen the panel. A rightmost edge of
// 200 gives 204, or 206 with a border.
int Panel::content_right() const {
  int right = 0;
  for (const auto &child : children())
    if (dynamic_cast<Item *>(child.get()) && child->shown()) right = std::max(right, child->right());
  return right + kFitMargin + (border_ ? kBorderShadow : 0);
}

int Panel::content_bottom() const {
  int bottom = 0;
  for (const auto &child : children())
    if (dynamic_cast<Item *>(child.get()) && child->shown()) bottom = std::max(bottom, child->bottom());
  return bottom + kFitMargin + (border_ ? kBorderShadow : 0);
}

void Panel::fit() { set_size(content_right(), content_bottom()); }
void Panel::fit_width() { set_width(content_right()); }
void Panel::fit_height() { set_height(content_bottom()); }

// The panel owns the group. The returned pointer stays good as more are added, since only the
// owning pointers may move.
Group *Panel::add_group(std::unique_ptr<Group> group) {
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

void Panel::interpose(const XEvent &event) {
  if (!event_interposer_) return;
  if (event.type != ButtonPress && event.type != ButtonRelease) return;
  Position origin_x = 0;
  Position origin_y = 0;
  XtTranslateCoords(widget(), 0, 0, &origin_x, &origin_y);
  XEvent in_panel = event;
  // The event may come from a widget inside the panel, so its place is worked out again from root
  // coordinates: root x 350 with the panel's corner at 300 gives 50.
  in_panel.xbutton.x = event.xbutton.x_root - origin_x;
  in_panel.xbutton.y = event.xbutton.y_root - origin_y;
  PanelEventInterposer interposer = event_interposer_;
  interposer(*this, Event(in_panel));
}

void Panel::rearrange() {
  // Item::relayout calls this method, so a group that made an item lay itself out again while
  // arranging would recurse without end. The flag turns such inner calls into no-ops.
  if (rearranging_) return;
  rearranging_ = true;
  // Groups are arranged in creation order: inner groups before the ones that hold them.
  for (const auto &group : groups_) group->arrange();
  rearranging_ = false;
}

}  // namespace trellik
