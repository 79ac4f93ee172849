// Canvases: a drawing area in a frame whose paint window the program draws
// on, with repaint and resize callbacks and an interposer for its events.
#pragma once

#include <functional>
#include <vector>

#include "trellik/event.h"
#include "trellik/object.h"

namespace trellik {

class Frame;
class Canvas;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The damaged parts of the paint window, gathered until the last of a series of exposures.
using CanvasRepaint = std::function<void(Canvas &, const std::vector<Rect> &damage)>;
using CanvasResize = std::function<void(Canvas &, int width, int height)>;
using CanvasEventInterposer = std::function<void(Canvas &, const Event &)>;

struct CanvasOptions {
  int x = 0;
  int y = 0;
  int width = -1;   // -1: to the frame's right edge
  int height = -1;  // -1: to the frame's bottom edge
  CanvasRepaint repaint{};
  CanvasResize resize{};
  CanvasEventInterposer event_interposer{};
};

class Canvas : public Object {
 public:
  static Canvas *create(Frame &frame, const CanvasOptions &options);
  Window paint_window() const;
  void set_event_interposer(CanvasEventInterposer interposer) { interposer_ = std::move(interposer); }

 private:
  Canvas(Frame &frame, Widget area, const CanvasOptions &options);
  static void on_expose(Widget, XtPointer, XtPointer);
  static void on_resize(Widget, XtPointer, XtPointer);
  static void on_pointer(Widget, XtPointer, XEvent *, Boolean *);
  CanvasRepaint repaint_;
  CanvasResize resize_;
  CanvasEventInterposer interposer_;
  std::vector<Rect> damage_;
  int last_width_ = 0;
  int last_height_ = 0;
};

}  // namespace trellik
