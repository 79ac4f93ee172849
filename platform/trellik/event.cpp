// Plain questions about X events.
#include "trellik/event.h"

#include <cstring>

#include "trellik/toolkit.h"

namespace trellik {

// Sorts the X event type into the few kinds that programs ask about; motion, expose, configure and
// the like come out as other.
EventKind Event::kind() const {
  switch (event_.type) {
    case ButtonPress: return EventKind::button_press;
    case ButtonRelease: return EventKind::button_release;
    case KeyPress: return EventKind::key_press;
    case KeyRelease: return EventKind::key_release;
    case ClientMessage: return EventKind::client_message;
    default: return EventKind::other;
  }
}

// X numbers its buttons from 1, so 0 can stand for an event that is not about a button.
int Event::button() const {
  if (event_.type != ButtonPress && event_.type != ButtonRelease) return 0;
  return static_cast<int>(event_.xbutton.button);
}

// Relative to the window the event was reported for. Other kinds of event give 0, which is also a
// real position, so check kind() first.
int Event::x() const {
  if (event_.type == ButtonPress || event_.type == ButtonRelease) return event_.xbutton.x;
  if (event_.type == KeyPress || event_.type == KeyRelease) return event_.xkey.x;
  return 0;
}

int Event::y() const {
  if (event_.type == ButtonPress || event_.type == ButtonRelease) return event_.xbutton.y;
  if (event_.type == KeyPress || event_.type == KeyRelease) return event_.xkey.y;
  return 0;
}

// The name is copied into a string because Xlib's own copy has to be given back with XFree.
std::string Event::message_type() const {
  if (event_.type != ClientMessage || !has_display()) return {};
  char *name = XGetAtomName(display(), event_.xclient.message_type);
  std::string type = name ? name : "";
  if (name) XFree(name);
  return type;
}

// The 20 data bytes hold no closing zero when the sender filled them all, so the length is bounded
// by the array: a text of 25 characters sent by Frame::send_client_message arrives as its first
// 20.
std::string Event::message_text() const {
  if (event_.type != ClientMessage || event_.xclient.format != 8) return {};
  const char *bytes = event_.xclient.data.b;
  return std::string(bytes, strnlen(bytes, sizeof event_.xclient.data.b));
}

}  // namespace trellik
