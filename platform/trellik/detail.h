// What the layer's own files share and programs do not see.
#pragma once

#include <Xm/Xm.h>

#include <memory>
#include <string>
#include <vector>

#include "trellik/icon_file.h"
#include "trellik/item.h"
#include "trellik/object.h"

namespace trellik {
class Frame;
class Object;
}  // namespace trellik

namespace trellik::detail {

// Rendition tags of the layer's render table.
const char *tag_of(TextStyle style);
XmRenderTable render_table();
// A shell that is never shown, made at start-up.
Widget hidden_shell();
// A compound string in the style's rendition; the caller frees it.
XmString make_string(const std::string &text, TextStyle style);
// Sets a compound-string resource of a widget.
void set_string(Widget widget, const char *resource, const std::string &text, TextStyle style);
// What a label takes around its text: margins, shadow and highlight.
int label_margin_width(Widget label);
int label_margin_height(Widget label);
// The size of a text in the style's font: its widest line, its lines' height.
struct TextSize {
  int width;
  int height;
};
TextSize text_size(const std::string &text, TextStyle style);
// The text with line ends put in so that no line is wider than width.
std::string wrap_text(const std::string &text, TextStyle style, int width);

// Frames and panels by their widgets, for busy input and frame_of.
void register_object(Widget widget, Object *object);
void unregister_object(Widget widget);
Object *object_of(Widget widget);

// Base frames belong to the toolkit until they are destroyed.
Frame *keep_top_frame(std::unique_ptr<Frame> frame);
std::unique_ptr<Object> release_top_frame(Frame *frame);
// A destroyed frame's objects are freed once the event being handled is done.
void bury(std::unique_ptr<Object> object);
void free_buried();

}  // namespace trellik::detail

namespace trellik::detail {

// A picture as a pixmap: a bitmap (depth 1) for window icons, or of the
// screen's depth in black on the widget's background for labels.
Pixmap make_bitmap(const IconImage &image);
Pixmap make_pixmap(const IconImage &image, Widget widget);
void free_pixmap(Pixmap pixmap);

// Tells the notifier that a frame went (its main loop ends with it).
void frame_gone(Frame *frame);

// The size of an area of a frame's content whose width or height of -1 means
// "to the frame's edge".
struct AreaSize {
  int width;
  int height;
};
AreaSize area_in(const Frame &frame, int x, int y, int width, int height);

// A push button entry of a menu, with its activate callback.
Widget make_entry(Widget menu, const std::string &text, XtCallbackProc callback, XtPointer client);

// Takes one object out of a list of owned objects.
template <class T>
std::unique_ptr<Object> take_out(std::vector<std::unique_ptr<T>> &owned, const Object *object) {
  for (auto it = owned.begin(); it != owned.end(); ++it) {
    if (it->get() != object) continue;
    std::unique_ptr<Object> taken = std::move(*it);
    owned.erase(it);
    return taken;
  }
  return nullptr;
}

}  // namespace trellik::detail
