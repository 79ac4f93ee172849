// The label and control of a panel item, placed side by side.
#include "trellik/item.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>

#include <algorithm>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

// Builds an item as a box holding a label widget and one control, and keeps them sized and
// aligned. The constructor makes the box and the label; the control is then created inside box()
// and handed to attach_control. From then on a change of label or style ends in relayout, which
// measures both parts, writes sizes and positions back to the widgets and asks the panel to
// rearrange its groups. Until a control is attached relayout returns at once, so labels and styles
// may be set earlier.
constexpr int kLabelGap = 4;

Dimension dimension(Widget widget, const char *resource) {
  Dimension value = 0;
  if (widget) XtVaGetValues(widget, resource, &value, nullptr);
  return value;
}

}  // namespace

// value_x_ is kept relative to the box: a value column at 120 for an item at x 20 becomes 100, and
// -1 stands for no column.
Item::Item(Panel &panel, const ItemPlace &place, LabelPlace label_place)
    : Object(&panel,
             XtVaCreateWidget("item", xmBulletinBoardWidgetClass, panel.content(), XmNx,
                              static_cast<Position>(place.x), XmNy, static_cast<Position>(place.y), XmNmarginWidth,
                              0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, XmNshadowThickness, 0,
                              nullptr)),
      panel_(panel),
      label_(place.label),
      label_place_(label_place),
      value_x_(place.value_x >= 0 ? place.value_x - place.x : -1) {
  set_help_key(place.help_key);
  label_widget_ = XtVaCreateWidget("label", xmLabelWidgetClass, box(), XmNrenderTable, detail::render_table(),
                                   nullptr);
  detail::set_string(label_widget_, XmNlabelString, label_.empty() ? " " : label_, TextStyle::plain);
  if (!label_.empty() && label_place_ == LabelPlace::beside) XtManageChild(label_widget_);
  if (!place.active) Object::set_active(false);
  if (place.hidden)
    shown_ = false;
  else
    XtManageChild(box());
}

// The control must already be a child of box(). A label set before this call is written onto the
// control here, as set_label had no widget to put it on.
void Item::attach_control(Widget control) {
  control_ = control;
  if (label_place_ == LabelPlace::on_control)
    detail::set_string(control_, XmNlabelString, label_.empty() ? " " : label_, label_style_);
  XtManageChild(control_);
  relayout();
}

// Zero when no separate label takes up room, so the gap is left out as well.
int Item::label_width() const {
  if (label_.empty() || label_place_ == LabelPlace::on_control) return 0;
  return dimension(label_widget_, XmNwidth) + kLabelGap;
}

void Item::set_label(const std::string &label) {
  label_ = label;
  if (label_place_ == LabelPlace::on_control) {
    if (control_) detail::set_string(control_, XmNlabelString, label_.empty() ? " " : label_, label_style_);
    relayout();
    return;
  }
  detail::set_string(label_widget_, XmNlabelString, label_.empty() ? " " : label_, TextStyle::plain);
  if (label_.empty())
    XtUnmanageChild(label_widget_);
  else
    XtManageChild(label_widget_);
  relayout();
}

void Item::set_label_style(TextStyle style) {
  label_style_ = style;
  // The style is part of the string given to the widget, so the stored text has to be set again.
  // Only labels on the control use it; those beside it stay plain.
  set_label(label_);
}

void Item::relayout() {
  if (!control_) return;
  // The item's own label beside the control: a kind that reports another
  // width for aligning columns (a message, its whole width) keeps its control at 0.
  const int label_w = Item::label_width();
  const int label_h = label_w == 0 ? 0 : dimension(label_widget_, XmNheight);
  const int control_x = std::max(value_x_, label_w);
  // Composite controls lay themselves out only once realized: ask for the
  // size they want and give it to them now, so that groups can place items.
  XtWidgetGeometry wanted{};
  XtQueryGeometry(control_, nullptr, &wanted);
  const int control_w = fixed_control_width_ > 0 ? fixed_control_width_
                        : (wanted.request_mode & CWWidth) ? wanted.width
                                                          : dimension(control_, XmNwidth);
  const int control_h = (wanted.request_mode & CWHeight) ? wanted.height : dimension(control_, XmNheight);
  const int height = std::max(label_h, control_h);
  // The box grows first: it refuses a control that would reach beyond it.
  XtVaSetValues(box(), XmNwidth, static_cast<Dimension>(std::max(control_x + control_w, 1)), XmNheight,
                static_cast<Dimension>(std::max(height, 1)), nullptr);
  XtVaSetValues(control_, XmNwidth, static_cast<Dimension>(std::max(control_w, 1)), XmNheight,
                static_cast<Dimension>(std::max(control_h, 1)), nullptr);
  XtVaSetValues(label_widget_, XmNx, 0, XmNy, static_cast<Position>((height - label_h) / 2), nullptr);
  XtVaSetValues(control_, XmNx, static_cast<Position>(control_x), XmNy,
                static_cast<Position>((height - control_h) / 2), nullptr);
  panel_.rearrange();
}

}  // namespace trellik
