// Panels: areas of a frame that hold items at pixel positions, with the
// builder's groups that arrange them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trellik/event.h"
#include "trellik/object.h"

namespace trellik {

class Frame;
class Group;
class Panel;

// Sees every pointer button event inside the panel, on its items too, in the
// panel's coordinates, before the item it is meant for.
using PanelEventInterposer = std::function<void(Panel &, const Event &)>;

struct PanelOptions {
  int x = 0;
  int y = 0;
  int width = -1;   // -1: to the frame's right edge
  int height = -1;  // -1: to the frame's bottom edge
  bool border = false;
  bool hidden = false;
};

class Panel : public Object {
 public:
  static Panel *create(Frame &frame, const PanelOptions &options);

  Frame &frame() const { return frame_; }
  bool border() const { return border_; }
  // Makes the panel just large enough for its items (with a small margin).
  void fit();
  void fit_width();
  void fit_height();
  // A busy panel takes no input.
  void set_busy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  // Groups of this panel are arranged again whenever an item's size changes.
  Group *add_group(std::unique_ptr<Group> group);
  void rearrange();
  Widget content() const { return widget(); }

  void set_event_interposer(PanelEventInterposer interposer) { event_interposer_ = std::move(interposer); }
  // Hands a button event inside the panel to its interposer.
  void interpose(const XEvent &event);

 private:
  Panel(Frame &frame, Widget widget, bool border);
  int content_right() const;
  int content_bottom() const;

  Frame &frame_;
  bool border_;
  bool busy_ = false;
  bool rearranging_ = false;
  std::vector<std::unique_ptr<Group>> groups_;
  PanelEventInterposer event_interposer_;
};

}  // namespace trellik
