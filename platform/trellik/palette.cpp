// Named background colours with matching shadows, for an object and its insides.
#include "trellik/palette.h"

#include <Xm/Xm.h>

#include "trellik/object.h"
#include "trellik/toolkit.h"

namespace trellik {
namespace {

// Allocates a named colour and gives it as background to an object's widget and, by recursion, to
// the widgets inside it, with XmChangeColor working out the matching shadows.
void recolor(Widget widget, Pixel background) {
  if (XmIsPrimitive(widget) || XmIsManager(widget)) XmChangeColor(widget, background);
  if (!XtIsComposite(widget)) return;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(widget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) recolor(children[i], background);
}

}  // namespace

// False means nothing was recoloured: no display, no widget, or a name that yields no colour.
bool set_colors(Object &object, const std::string &background) {
  if (!has_display() || !object.widget()) return false;
  Colormap colormap = DefaultColormapOfScreen(XtScreen(object.widget()));
  XColor exact;
  XColor shown;
  if (!XAllocNamedColor(display(), colormap, background.c_str(), &shown, &exact)) return false;
  // shown is the nearest colour the screen can display, and its pixel is the allocated one.
  recolor(object.widget(), shown.pixel);
  return true;
}

}  // namespace trellik
