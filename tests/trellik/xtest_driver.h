// Drives windows of the layer under Xvfb with the XTest extension: real
// pointer clicks and key presses, with the notifier run until they arrive.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) it would trip over.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace trellik {
class Frame;
}

namespace xtest {

// Opens the display (once per process); false when none can be opened.
bool open_display();

// Tests that need a display skip only when no display can be opened.
#define REQUIRE_DISPLAY()                                          \
  do {                                                             \
    if (!xtest::open_display()) GTEST_SKIP() << "no X display";    \
  } while (0)

// Shows the frame and waits until it is on the screen.
void show(trellik::Frame &frame);
// Runs the notifier until `done`, for at most `limit`.
bool wait_for(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// Clicks a widget at a point (default: its centre) with a pointer button.
void click(Widget widget, int button = 1, int x = -1, int y = -1);
// Gives the widget the keyboard and types keys into it.
void focus(Widget widget);
void press(KeySym key);
void type(const std::string &text);
// Lets the events of the last action be handled.
void settle();
// Whether a widget is at least as large as it asks to be and lies inside its parent:
// a label or choice that shows its whole text.
bool has_room(Widget widget);
// Whether a text field shows its whole text: its first and its last character both in view.
bool shows_whole(Widget text_field);
// A label's or button's text, a line end where it breaks.
std::string label_text(Widget label);
// Every text or picture of the frame's managed labels, buttons, choices and
// footers that does not show whole: its widget is smaller than its text
// in its fonts, or reaches beyond what holds it. One line each, naming the
// widget, its text and the sizes.
std::vector<std::string> cut_texts(const trellik::Frame &frame);

}  // namespace xtest
