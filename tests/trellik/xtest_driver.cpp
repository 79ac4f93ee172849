// XTest driver (see xtest_driver.h).
#include "xtest_driver.h"

#include <X11/extensions/XTest.h>
#include <Xm/TextF.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>

#include <algorithm>

#include "trellik/frame.h"
#include "trellik/notifier.h"
#include "trellik/toolkit.h"

namespace xtest {
namespace {

using std::chrono::milliseconds;

// How long settle() runs the notifier. click() settles three times, so one click takes at least
// 180 ms.
constexpr milliseconds kSettle(60);

Display *dpy() { return trellik::display(); }

// Right and bottom lie one past the last pixel, so an area that ends exactly at its holder's edge
// still counts as held.
struct Area {
  int left, top, right, bottom;
  bool holds(const Area &other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  // Areas that do not overlap give a right below the left: 0 to 10 and 20 to 30 meet as left 20,
  // right 10. Such an area holds nothing, so a widget wholly out of view is reported.
  Area meet(const Area &other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

// Walks the compound string piece by piece. Text pieces are joined and separators become line
// feeds, so "a", separator, "b" gives "a\nb"; other pieces, such as tags or directions, add
// nothing. A null string gives an empty text.
std::string text_of(XmString string) {
  std::string out;
  XmStringContext context = nullptr;
  if (!string || !XmStringInitContext(&context, string)) return out;
  unsigned int length = 0;
  XtPointer value = nullptr;
  for (XmStringComponentType type; (type = XmStringGetNextTriple(context, &length, &value)) != XmSTRING_COMPONENT_END;) {
    if (type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT)
      out.append(static_cast<const char *>(value), length);
    if (type == XmSTRING_COMPONENT_SEPARATOR) out += '\n';
    XtFree(static_cast<char *>(value));
    // Cleared so that a piece that brings no value cannot free the last one again.
    value = nullptr;
  }
  XmStringFreeContext(context);
  return out;
}

// The size a label-like widget needs for its whole text or picture, and what it shows.
struct Needed {
  int width = 0;
  int height = 0;
  std::string shown;
};

Needed needed_by(Widget label) {
  // XtVaGetValues writes each resource through its address in the resource's own size, so these
  // variables must keep the exact types: unsigned char for the label type, Dimension for margins.
  unsigned char type = XmSTRING;
  XmString string = nullptr;
  XmRenderTable fonts = nullptr;
  Pixmap picture = XmUNSPECIFIED_PIXMAP;
  Dimension margin_w = 0, margin_h = 0, left = 0, right = 0, top = 0, bottom = 0, shadow = 0, highlight = 0;
  XtVaGetValues(label, XmNlabelType, &type, XmNlabelString, &string, XmNrenderTable, &fonts, XmNlabelPixmap, &picture,
                XmNmarginWidth, &margin_w, XmNmarginHeight, &margin_h, XmNmarginLeft, &left, XmNmarginRight, &right,
                XmNmarginTop, &top, XmNmarginBottom, &bottom, XmNshadowThickness, &shadow, XmNhighlightThickness,
                &highlight, nullptr);
  Needed needed;
  // A picture label without a usable pixmap falls through to its string. With neither, only the
  // margins count.
  if (type == XmPIXMAP && picture != XmUNSPECIFIED_PIXMAP && picture != 0) {
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    XGetGeometry(dpy(), picture, &root, &x, &y, &width, &height, &border, &depth);
    needed.width = static_cast<int>(width);
    needed.height = static_cast<int>(height);
    needed.shown = "(picture)";
  } else if (string && fonts) {
    needed.width = XmStringWidth(fonts, string);
    needed.height = XmStringHeight(fonts, string);
    needed.shown = text_of(string);
  }
  // The label string was fetched as a copy and is ours to free; `shown` already has its own text.
  XmStringFree(string);
  // Margin, shadow and highlight stand on both sides and count twice, the side margins once each.
  // Text 40 wide with margin 3, shadow 2, highlight 1 and left 5 needs 40 + 12 + 5 = 57.
  needed.width += 2 * (margin_w + shadow + highlight) + left + right;
  needed.height += 2 * (margin_h + shadow + highlight) + top + bottom;
  return needed;
}

// Walks the managed widgets under one, with the part of the window their
// ancestors leave visible, in the shell's coordinates.
void look_for_cut_texts(Widget widget, int origin_x, int origin_y, const Area &visible,
                        std::vector<std::string> &cut) {
  Position x = 0, y = 0;
  Dimension width = 0, height = 0, border = 0;
  XtVaGetValues(widget, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, XmNborderWidth, &border, nullptr);
  // A widget's x and y place the outer corner of its border, while its children are placed from
  // inside it. Hence origin 10, x 5 and border 1 give 16.
  const int left = origin_x + x + border, top = origin_y + y + border;
  const Area own{left, top, left + width, top + height};
  // Motif's push, toggle and cascade button widgets derive from the label class, so they are
  // measured here too.
  if (XtIsSubclass(widget, xmLabelWidgetClass)) {
    Needed needed = needed_by(widget);
    // A label large enough for its text is still reported when part of it lies outside what its
    // ancestors leave visible.
    if (width < needed.width || height < needed.height || !visible.holds(own))
      cut.push_back(std::string(XtName(widget)) + " \"" + needed.shown + "\" needs " + std::to_string(needed.width) +
                    "x" + std::to_string(needed.height) + ", has " + std::to_string(width) + "x" +
                    std::to_string(height) + " at " + std::to_string(own.left) + "," + std::to_string(own.top) +
                    " within " + std::to_string(visible.left) + "," + std::to_string(visible.top) + "-" +
                    std::to_string(visible.right) + "," + std::to_string(visible.bottom));
  }
  if (!XtIsComposite(widget)) return;
  WidgetList children = nullptr;
  Cardinal count = 0;
  // The list belongs to the widget and must not be freed.
  XtVaGetValues(widget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) {
    Boolean mapped = True;
    // Gadgets are no widgets and lack this resource, so the class is tested first. A managed child
    // that is not mapped is not on the screen and is skipped with all below it.
    if (XtIsWidget(children[i])) XtVaGetValues(children[i], XmNmappedWhenManaged, &mapped, nullptr);
    if (XtIsWidget(children[i]) && XtIsManaged(children[i]) && mapped)
      look_for_cut_texts(children[i], left, top, visible.meet(own), cut);
  }
}

}  // namespace

bool open_display() {
  // Initialised once per process. A failure is kept as well, so later calls return false without
  // trying again.
  static bool opened = [] {
    // Static and writable, since argv takes plain char pointers and these outlive the call
    // whatever the toolkit keeps of them.
    static char name[] = "trellik_test";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    return trellik::initialize(argc, argv, "TrellikTest");
  }();
  return opened;
}

bool wait_for(const std::function<bool()> &done, milliseconds limit) { return trellik::run_until(done, limit); }

// Waits a fixed time, not for a condition. A test that depends on a slower effect should use
// wait_for().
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
  // The widget sets a flag for each size it has a wish about. Without the flag the value means
  // nothing and any width will do.
  bool wide_enough = !(wanted.request_mode & CWWidth) || width >= wanted.width;
  bool high_enough = !(wanted.request_mode & CWHeight) || height >= wanted.height;
  // Touching the parent's edge is allowed: in a parent 100 wide, x 10 with width 90 passes and
  // width 91 fails.
  return wide_enough && high_enough && x >= 0 && y >= 0 && x + width <= parent_width && y + height <= parent_height;
}

std::string label_text(Widget label) {
  XmString string = nullptr;
  XtVaGetValues(label, XmNlabelString, &string, nullptr);
  std::string text = text_of(string);
  XmStringFree(string);
  return text;
}

std::vector<std::string> cut_texts(const trellik::Frame &frame) {
  std::vector<std::string> cut;
  Dimension width = 0, height = 0;
  XtVaGetValues(frame.widget(), XmNwidth, &width, XmNheight, &height, nullptr);
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(frame.widget(), XmNchildren, &children, XmNnumChildren, &count, nullptr);
  // A shell's child stands at the shell's corner, whatever its own x and y
  // resources still hold from where the shell was moved.
  for (Cardinal i = 0; i < count; ++i) {
    if (!XtIsWidget(children[i]) || !XtIsManaged(children[i])) continue;
    Position x = 0, y = 0;
    XtVaGetValues(children[i], XmNx, &x, XmNy, &y, nullptr);
    // The walk adds the child's x and y again, so the negated values cancel them: x 300 gives -300
    // + 300 = 0, plus any border. The visible part starts as the whole shell and narrows at each
    // level.
    look_for_cut_texts(children[i], -x, -y, {0, 0, width, height}, cut);
  }
  return cut;
}

void show(trellik::Frame &frame) {
  frame.show();
  // Mapping goes through the server and perhaps a window manager, so it is not done when show()
  // returns. IsViewable also requires every ancestor to be mapped.
  wait_for([&frame] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(dpy(), frame.x_window(), &attributes) && attributes.map_state == IsViewable;
  });
  settle();
}

bool shows_whole(Widget text) {
  // Moving the cursor to the end scrolls the field there. If the text is too long, its start is
  // pushed out on the left and gets a negative x, which the last check catches.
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
  // Each negative coordinate is replaced by the centre on its own: in a widget 200 by 30 the
  // default is 100, 15, and x 5 alone gives 5, 15. XTest moves the pointer on the screen, hence
  // root coordinates.
  XtTranslateCoords(widget, static_cast<Position>(x < 0 ? width / 2 : x),
                    static_cast<Position>(y < 0 ? height / 2 : y), &root_x, &root_y);
  // Menus arm their entries on entering: the pointer arrives before the press.
  XTestFakeMotionEvent(dpy(), -1, root_x, root_y, CurrentTime);
  settle();
  // Press and release are settled apart, so what the press sets off is handled before the button
  // comes up.
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), True, CurrentTime);
  settle();
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), False, CurrentTime);
  settle();
}

// Starts with a real click, so on a button this also activates it.
void focus(Widget widget) {
  click(widget);
  Widget shell = widget;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  // The X focus goes to the shell's window, then Motif's traversal picks the widget inside it.
  // Both are needed: the first brings keys to the window, the second directs them within it.
  XSetInputFocus(dpy(), XtWindow(shell), RevertToParent, CurrentTime);
  XmProcessTraversal(widget, XmTRAVERSE_CURRENT);
  settle();
}

void press(KeySym key) {
  // Only the key itself is sent, without Shift or other modifiers, so the keysym should be one
  // that its key gives unshifted.
  KeyCode code = XKeysymToKeycode(dpy(), key);
  XTestFakeKeyEvent(dpy(), code, True, CurrentTime);
  XTestFakeKeyEvent(dpy(), code, False, CurrentTime);
  settle();
}

void type(const std::string &text) {
  for (char c : text) {
    // XStringToKeysym takes keysym names. Letters and digits are their own names, but space,
    // period and minus are not, so they are mapped by hand. Keep `text` to these characters, with
    // letters in lower case.
    KeySym key = c == ' ' ? XK_space : c == '.' ? XK_period : c == '-' ? XK_minus : XStringToKeysym(std::string(1, c).c_str());
    KeyCode code = XKeysymToKeycode(dpy(), key);
    XTestFakeKeyEvent(dpy(), code, True, CurrentTime);
    XTestFakeKeyEvent(dpy(), code, False, CurrentTime);
  }
  settle();
}

}  // namespace xtest
