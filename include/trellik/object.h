// What every window object of the layer has: an owner, a place, a shown and
// an active state, a help key and per-object data under process-wide keys.
#pragma once

#include <Xm/Xm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "trellik/toolkit.h"

namespace trellik {

class Panel;

// Anything with a place and a size within a panel or frame: objects and the
// builder's groups alike.
class Placeable {
 public:
  virtual ~Placeable() = default;
  virtual int x() const = 0;
  virtual int y() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Width of the label before the value; 0 for what has no label.
  virtual int label_width() const { return 0; }
  virtual void move(int x, int y) = 0;
  int right() const { return x() + width(); }
  int bottom() const { return y() + height(); }
};

class Object : public Placeable {
 public:
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;
  ~Object() override;

  Object *owner() const { return owner_; }
  // The outermost widget of the object.
  Widget widget() const { return widget_; }

  int x() const override;
  int y() const override;
  int width() const override;
  int height() const override;
  void move(int x, int y) override;
  virtual void set_size(int width, int height);
  void set_width(int width) { set_size(width, height()); }
  void set_height(int height) { set_size(width(), height); }

  virtual void show();
  virtual void hide();
  bool shown() const { return shown_; }
  virtual void set_active(bool active);
  bool active() const { return active_; }

  void set_help_key(std::string key) { help_key_ = std::move(key); }
  const std::string &help_key() const { return help_key_; }

  void set_key_data(Key key, void *data) { key_data_[key] = data; }
  void *key_data(Key key) const;

  // Keeps the object's right or bottom edge at its owner's as the owner
  // changes size.
  void stretch_to_edges(bool right, bool bottom);
  bool stretches_right() const { return stretch_right_; }
  bool stretches_bottom() const { return stretch_bottom_; }

  // Takes a child back from this owner (a frame that is destroyed).
  std::unique_ptr<Object> release_child(Object *child);
  // The objects this one owns, in creation order.
  const std::vector<std::unique_ptr<Object>> &children() const { return children_; }

 protected:
  Object(Object *owner, Widget widget);
  void set_widget(Widget widget) { widget_ = widget; }
  // Hands a new object to its owner, which keeps it until it goes itself.
  template <class T>
  static T *adopt(Object &owner, std::unique_ptr<T> child) {
    T *raw = child.get();
    owner.children_.push_back(std::move(child));
    return raw;
  }
  bool shown_ = true;

 private:
  Object *owner_;
  Widget widget_;
  bool active_ = true;
  bool stretch_right_ = false;
  bool stretch_bottom_ = false;
  std::string help_key_;
  std::map<Key, void *> key_data_;
  std::vector<std::unique_ptr<Object>> children_;
};

}  // namespace trellik
