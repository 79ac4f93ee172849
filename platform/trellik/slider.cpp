// Horizontal sliders.
#include "trellik/slider.h"

#include <Xm/Label.h>
#include <Xm/Scale.h>

#include <algorithm>
#include <string>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {

Slider *Slider::create(Panel &panel, const SliderOptions &options) {
  // Ownership goes into adopt with the unique_ptr; the caller gets a plain pointer and must not
  // delete it.
  return adopt(panel, std::unique_ptr<Slider>(new Slider(panel, options)));
}

// The range is kept at least one step wide, since a Motif scale needs its minimum below its
// maximum: 5 to 5 becomes 5 to 6. The starting value is clamped into that range before the widget
// sees it.
Slider::Slider(Panel &panel, const SliderOptions &options)
    : Item(panel, options.item),
      minimum_(options.minimum),
      maximum_(std::max(options.maximum, options.minimum + 1)),
      notify_(options.notify) {
  Widget scale = XtVaCreateWidget("slider", xmScaleWidgetClass, box(), XmNorientation, XmHORIZONTAL, XmNminimum,
                                  minimum_, XmNmaximum, maximum_, XmNvalue,
                                  std::clamp(options.value, minimum_, maximum_), XmNshowValue, True,
                                  XmNscaleWidth, kSliderLength, XmNrenderTable, detail::render_table(), nullptr);
  XtAddCallback(scale, XmNvalueChangedCallback, on_change, this);
  // Labels inside a scale stand at its ends: the range is shown beside the value.
  for (int bound : {minimum_, maximum_}) {
    Widget label = XtVaCreateManagedWidget("bound", xmLabelWidgetClass, scale, XmNrenderTable,
                                           detail::render_table(), nullptr);
    detail::set_string(label, XmNlabelString, std::to_string(bound), TextStyle::plain);
  }
  attach_control(scale);
}

int Slider::value() const {
  int value = 0;
  XmScaleGetValue(control(), &value);
  return value;
}

// A value outside the range goes to the nearer bound, as XmScaleSetValue expects one that lies
// within it.
void Slider::set_value(int value) { XmScaleSetValue(control(), std::clamp(value, minimum_, maximum_)); }

// Keeps the current value if it still fits, else moves it to the nearer bound: 80 in 0 to 100
// becomes 50 when the range shrinks to 0 to 50.
void Slider::set_range(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(maximum, minimum + 1);
  int value = std::clamp(this->value(), minimum_, maximum_);
  // Bounds and value go in one call, so the scale does not check the old value against the new
  // range.
  XtVaSetValues(control(), XmNminimum, minimum_, XmNmaximum, maximum_, XmNvalue, value, nullptr);
}

void Slider::on_change(Widget, XtPointer self, XtPointer data) {
  auto *slider = static_cast<Slider *>(self);
  auto *info = static_cast<XmScaleCallbackStruct *>(data);
  if (!slider->notify_) return;
  // As the handler may change the slider's own state, a local copy of it is called.
  SliderNotify notify = slider->notify_;
  notify(*slider, info->value);
}

}  // namespace trellik
