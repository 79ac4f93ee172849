// What the toolkit hands to event interposers: the X event with plain
// questions about it.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace trellik {

enum class EventKind { button_press, button_release, key_press, key_release, client_message, other };

class Event {
 public:
  explicit Event(const XEvent &event) : event_(event) {}

  EventKind kind() const;
  // Pointer button 1, 2 or 3 of a button event; 0 otherwise.
  int button() const;
  int x() const;
  int y() const;
  // A client message's type name and its data bytes up to the first NUL.
  std::string message_type() const;
  std::string message_text() const;
  const XEvent &x_event() const { return event_; }

 private:
  const XEvent &event_;
};

}  // namespace trellik
