// Place, state and per-object data shared by every window object.
#include "trellik/object.h"

#include <algorithm>

#include "detail.h"

namespace trellik {

// Keeps what window objects share: the widget, the owner, the children, keyed data and a few state
// flags. Place and size are read from the widget and written straight to it, with no copy here
// that could go stale. Showing and activating change both a flag and the widget.
Object::Object(Object *owner, Widget widget) : owner_(owner), widget_(widget) {}

Object::~Object() = default;

namespace {

int dimension(Widget widget, const char *resource) {
  if (!widget) return 0;
  // XtVaGetValues writes a value of the resource's own size, so this must be a Dimension and not
  // an int.
  Dimension value = 0;
  XtVaGetValues(widget, resource, &value, nullptr);
  return value;
}

int position(Widget widget, const char *resource) {
  if (!widget) return 0;
  Position value = 0;
  XtVaGetValues(widget, resource, &value, nullptr);
  return value;
}

}  // namespace

int Object::x() const { return position(widget_, XmNx); }
int Object::y() const { return position(widget_, XmNy); }
int Object::width() const { return dimension(widget_, XmNwidth); }
int Object::height() const { return dimension(widget_, XmNheight); }

void Object::move(int x, int y) {
  XtVaSetValues(widget_, XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y), nullptr);
}

void Object::set_size(int width, int height) {
  // X allows no empty windows, and a negative size would wrap in the unsigned Dimension, so -5
  // becomes 1.
  XtVaSetValues(widget_, XmNwidth, static_cast<Dimension>(std::max(width, 1)), XmNheight,
                static_cast<Dimension>(std::max(height, 1)), nullptr);
}

void Object::show() {
  shown_ = true;
  XtManageChild(widget_);
}

void Object::hide() {
  shown_ = false;
  XtUnmanageChild(widget_);
}

void Object::set_active(bool active) {
  active_ = active;
  XtSetSensitive(widget_, active ? True : False);
}

void *Object::key_data(Key key) const {
  auto found = key_data_.find(key);
  return found == key_data_.end() ? nullptr : found->second;
}

// Only notes the wish; nothing is resized here.
void Object::stretch_to_edges(bool right, bool bottom) {
  stretch_right_ = right;
  stretch_bottom_ = bottom;
}

// Ownership of the child passes to the caller with the returned pointer.
std::unique_ptr<Object> Object::release_child(Object *child) { return detail::take_out(children_, child); }

}  // namespace trellik
