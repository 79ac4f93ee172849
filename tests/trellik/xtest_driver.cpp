// XTest driver (see xtest_driver.h).
#include "xtest_driver.h"

#include <X11/extensions/XTest.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "trellik/frame.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace xtest {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kSettle(60);

Display *dpy() { return trellik::display(); }

}  // namespace

bool open_display() {
  static bool opened = [] {
    static char name[] = "trellik_test";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    return trellik::initialize(argc, argv, "TrellikTest");
  }();
  return opened;
}

bool wait_for(const std::function<bool()> &done, milliseconds limit) { return trellik::run_until(done, limit); }

void settle() {
  trellik::sync();
  trellik::run_for(kSettle);
}

bool has_room(Widget widget) {
  XtWidgetGeometry wanted{};
  XtQueryGeometry(widget, nullptr, &wanted);
  Position x = 0, y = 0;
  Dimension width = 0, height = 0, parent_width = 0, parent_height = 0;
  XtVaGetValues(widget, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
  XtVaGetValues(XtParent(widget), XmNwidth, &parent_width, XmNheight, &parent_height, nullptr);
  bool wide_enough = !(wanted.request_mode & CWWidth) || width >= wanted.width;
  bool high_enough = !(wanted.request_mode & CWHeight) || height >= wanted.height;
  return wide_enough && high_enough && x >= 0 && y >= 0 && x + width <= parent_width && y + height <= parent_height;
}

void show(trellik::Frame &frame) {
  frame.show();
  wait_for([&frame] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(dpy(), frame.x_window(), &attributes) && attributes.map_state == IsViewable;
  });
  settle();
}

bool shows_whole(Widget text) {
  XmTextFieldSetInsertionPosition(text, XmTextFieldGetLastPosition(text));
  settle();
  Dimension width = 0;
  XtVaGetValues(text, XmNwidth, &width, nullptr);
  Position first_x = 0, last_x = 0, y = 0;
  bool first = XmTextFieldPosToXY(text, 0, &first_x, &y);
  bool last = XmTextFieldPosToXY(text, XmTextFieldGetLastPosition(text), &last_x, &y);
  return first && last && first_x >= 0 && last_x < static_cast<Position>(width);
}

void click(Widget widget, int button, int x, int y) {
  Dimension width = 0;
  Dimension height = 0;
  XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
  Position root_x = 0;
  Position root_y = 0;
  XtTranslateCoords(widget, static_cast<Position>(x < 0 ? width / 2 : x),
                    static_cast<Position>(y < 0 ? height / 2 : y), &root_x, &root_y);
  // Menus arm their entries on entering: the pointer arrives before the press.
  XTestFakeMotionEvent(dpy(), -1, root_x, root_y, CurrentTime);
  settle();
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), True, CurrentTime);
  settle();
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), False, CurrentTime);
  settle();
}

void focus(Widget widget) {
  click(widget);
  Widget shell = widget;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  XSetInputFocus(dpy(), XtWindow(shell), RevertToParent, CurrentTime);
  XmProcessTraversal(widget, XmTRAVERSE_CURRENT);
  settle();
}

void press(KeySym key) {
  KeyCode code = XKeysymToKeycode(dpy(), key);
  XTestFakeKeyEvent(dpy(), code, True, CurrentTime);
  XTestFakeKeyEvent(dpy(), code, False, CurrentTime);
  settle();
}

void type(const std::string &text) {
  for (char c : text) {
    KeySym key = c == ' ' ? XK_space : c == '.' ? XK_period : c == '-' ? XK_minus : XStringToKeysym(std::string(1, c).c_str());
    KeyCode code = XKeysymToKeycode(dpy(), key);
    XTestFakeKeyEvent(dpy(), code, True, CurrentTime);
    XTestFakeKeyEvent(dpy(), code, False, CurrentTime);
  }
  settle();
}

}  // namespace xtest
