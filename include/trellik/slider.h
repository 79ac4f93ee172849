// Horizontal sliders with their range and current value shown.
#pragma once

#include <functional>

#include "trellik/item.h"

namespace trellik {

class Slider;
using SliderNotify = std::function<void(Slider &, int value)>;

inline constexpr int kSliderLength = 80;

struct SliderOptions {
  ItemPlace item{};
  int minimum = 0;
  int maximum = 100;
  int value = 0;
  SliderNotify notify{};
};

class Slider : public Item {
 public:
  static Slider *create(Panel &panel, const SliderOptions &options);
  int value() const;
  void set_value(int value);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  void set_range(int minimum, int maximum);

 private:
  // Private, so code outside the class obtains sliders through create.
  Slider(Panel &panel, const SliderOptions &options);
  // Static because Xt callbacks are plain function pointers without an object; the slider has to
  // be reached through the pointer arguments.
  static void on_change(Widget, XtPointer, XtPointer);
  // The range is kept here but the current value is not, so value() has to get it from elsewhere.
  int minimum_;
  int maximum_;
  SliderNotify notify_;
};

}  // namespace trellik
