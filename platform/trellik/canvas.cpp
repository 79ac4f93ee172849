// Canvases: a drawing area whose window the program paints.
#include "trellik/canvas.h"

#include <Xm/DrawingA.h>

#include <algorithm>

#include "detail.h"
#include "trellik/frame.h"

namespace trellik {

Canvas *Canvas::create(Frame &frame, const CanvasOptions &options) {
  const detail::AreaSize size = detail::area_in(frame, options.x, options.y, options.width, options.height);
  // XmRESIZE_NONE keeps the drawing area from changing its own size, and zero margins leave the
  // whole window to the painter.
  Widget area = XtVaCreateManagedWidget(
      "canvas", xmDrawingAreaWidgetClass, frame.content(), XmNx, static_cast<Position>(options.x), XmNy,
      static_cast<Position>(options.y), XmNwidth, static_cast<Dimension>(size.width), XmNheight,
      static_cast<Dimension>(size.height), XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth, 0, XmNmarginHeight, 0,
      XmNbackground, WhitePixelOfScreen(XtScreen(frame.content())), nullptr);
  Canvas *canvas = adopt(frame, std::unique_ptr<Canvas>(new Canvas(frame, area, options)));
  // A negative width or height in the options asks for stretching in that direction, so the
  // options are tested here and not the computed size.
  canvas->stretch_to_edges(options.width < 0, options.height < 0);
  return canvas;
}

Canvas::Canvas(Frame &frame, Widget area, const CanvasOptions &options)
    : Object(&frame, area), repaint_(options.repaint), resize_(options.resize), interposer_(options.event_interposer) {
  XtAddCallback(area, XmNexposeCallback, on_expose, this);
  XtAddCallback(area, XmNresizeCallback, on_resize, this);
  // Only presses and releases of pointer buttons are selected, so the interposer gets no motion or
  // key events from here.
  XtAddEventHandler(area, ButtonPressMask | ButtonReleaseMask, False, on_pointer, this);
}

// Xt gives no window (0) until the widget is realized, so painting has to wait for that.
Window Canvas::paint_window() const { return XtWindow(widget()); }

void Canvas::on_expose(Widget, XtPointer self, XtPointer data) {
  auto *canvas = static_cast<Canvas *>(self);
  auto *info = static_cast<XmDrawingAreaCallbackStruct *>(data);
  if (!info->event || info->event->type != Expose) return;
  const XExposeEvent &expose = info->event->xexpose;
  // With counts 2, 1, 0 the first two calls only store their rectangles, and the third hands over
  // all three together.
  canvas->damage_.push_back(Rect{expose.x, expose.y, expose.width, expose.height});
  // The last exposure of a series carries a count of 0: then the whole damage is known.
  if (expose.count > 0) return;
  std::vector<Rect> damage;
  // The swap empties damage_ before the handler runs, so the next series starts afresh. It also
  // happens without a handler, or the rectangles would pile up.
  damage.swap(canvas->damage_);
  if (!canvas->repaint_) return;
  CanvasRepaint repaint = canvas->repaint_;
  repaint(*canvas, damage);
}

void Canvas::on_resize(Widget, XtPointer self, XtPointer) {
  auto *canvas = static_cast<Canvas *>(self);
  const int width = canvas->width();
  const int height = canvas->height();
  // Callbacks that leave the size as it was stop here. The new size is remembered even when no
  // handler is set.
  if (width == canvas->last_width_ && height == canvas->last_height_) return;
  canvas->last_width_ = width;
  canvas->last_height_ = height;
  if (!canvas->resize_) return;
  // As with repaint, calling a copy keeps the handler alive if it replaces resize_ or destroys the
  // canvas.
  CanvasResize resize = canvas->resize_;
  resize(*canvas, width, height);
}

void Canvas::on_pointer(Widget, XtPointer self, XEvent *event, Boolean *) {
  auto *canvas = static_cast<Canvas *>(self);
  if (!canvas->interposer_) return;
  CanvasEventInterposer interposer = canvas->interposer_;
  interposer(*canvas, Event(*event));
}

}  // namespace trellik
