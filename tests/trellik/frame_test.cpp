// Frames under Xvfb: footers, sizes, busy input, pins, destroy handlers,
// client messages and the main loop.
#include "xtest_driver.h"

#include <Xm/Label.h>
#include <Xm/Protocols.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "trellik/button.h"
#include "trellik/frame.h"
#include "trellik/icon_file.h"
#include "trellik/notifier.h"
#include "trellik/panel.h"
#include "trellik/toolkit.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A base frame with one panel and one button.
struct TestWindow {
  trellik::Frame *frame = nullptr;
  trellik::Panel *panel = nullptr;
  trellik::Button *button = nullptr;
  // Raised by the button's notify, which holds this object's address, so a TestWindow must stay
  // where it was built while its button lives.
  int presses = 0;

  // The panel is given a height but no width, which makes it reach to the frame's edge. The size
  // test counts on that when it widens the frame.
  explicit TestWindow(const char *title = "Frame test") {
    frame = trellik::Frame::create({.title = title, .width = 300, .height = 200, .footer = true});
    panel = trellik::Panel::create(*frame, {.height = 120, .border = true});
    button = trellik::Button::create(*panel, {.item = {.x = 20, .y = 20, .label = "Press"},
                                              .notify = [this](trellik::Button &) { ++presses; }});
  }
  // A test may have destroyed the frame itself, so it is destroyed here only if that has not
  // happened yet.
  ~TestWindow() {
    if (trellik::has_display() && !frame->destroyed()) frame->destroy();
  }
};

// What a window manager sends when the user closes a window.
void close_by_window_manager(trellik::Frame &frame) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = frame.x_window();
  event.xclient.message_type = XInternAtom(trellik::display(), "WM_PROTOCOLS", False);
  // Format 32 makes the payload an array of longs, which is why the atom and the time go into
  // data.l.
  event.xclient.format = 32;
  // A close request is a WM_PROTOCOLS message whose first long names WM_DELETE_WINDOW. The window
  // is not closed by the server; the program has to act on the message.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(trellik::display(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server hands the event to the client that created the window,
  // which is this same process.
  XSendEvent(trellik::display(), frame.x_window(), False, NoEventMask, &event);
  xtest::settle();
}

TEST(Frame, FootersTitleAndSize) {
  REQUIRE_DISPLAY();
  TestWindow w;
  w.frame->set_left_footer("Saving settings...");
  w.frame->set_right_footer("right");
  w.frame->set_title("Vimmar(joe)");
  EXPECT_EQ(w.frame->left_footer(), "Saving settings...");
  EXPECT_EQ(w.frame->right_footer(), "right");
  EXPECT_EQ(w.frame->title(), "Vimmar(joe)");
  xtest::show(*w.frame);
  w.frame->set_size(420, 260);
  xtest::settle();
  EXPECT_EQ(w.frame->width(), 420);
  EXPECT_EQ(w.frame->height(), 260);
  // The panel's width was never set, so 420 can only come from the frame's new size.
  EXPECT_EQ(w.panel->width(), 420) << "a panel made to the frame's edge follows it";
  EXPECT_LT(w.frame->content_height(), 260) << "the footer takes its share";
  w.frame->move(30, 40);
  xtest::settle();
  EXPECT_EQ(w.frame->x(), 30);
  EXPECT_EQ(w.frame->y(), 40);
}

// A footer label's text as it stands (line ends where it was wrapped).
std::string footer_shown(trellik::Frame &frame, const char *name) {
  Widget label = XtNameToWidget(frame.widget(), name);
  return label ? xtest::label_text(label) : "";
}

std::string without_blanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
  return text;
}

// A footer shows its whole text: wrapped at blanks (inside a word only when
// the word alone is too wide) to the frame's width, the frame taller by the
// lines it takes so that the content keeps its room.
TEST(Frame, FootersShowTheirWholeTextWrappedToTheFramesWidth) {
  REQUIRE_DISPLAY();
  const struct {
    const char *left;
    const char *right;
    bool wraps;
  } cases[] = {
      {"Ok", "", false},
      {"Unpositioned elements cannot be displayed; Use Layout... to set coordinates.", "", true},
      {"Print completed to file '/home/tester/prints/a-rather-long-directory-name-without-any-blank/Net-1.ps'.", "",
       true},
      {"Reading view Campus-North ...", "3 of 9", false},
      {"Reading view Campus-North-Building-7 and all that it holds ...", "3 of 9", true},
  };
  TestWindow w;
  xtest::show(*w.frame);
  const int content_h = w.frame->content_height();
  for (const auto &each : cases) {
    SCOPED_TRACE(each.left);
    w.frame->set_left_footer(each.left);
    w.frame->set_right_footer(each.right);
    xtest::settle();
    EXPECT_EQ(xtest::cut_texts(*w.frame), std::vector<std::string>{});
    const std::string shown = footer_shown(*w.frame, "*leftFooter");
    EXPECT_EQ(without_blanks(shown), without_blanks(each.left)) << shown;
    EXPECT_EQ(shown.find('\n') != std::string::npos, each.wraps) << shown;
    EXPECT_EQ(w.frame->width(), 300);
    EXPECT_EQ(w.frame->content_height(), content_h) << "the content keeps its room";
    EXPECT_EQ(w.panel->height(), 120);
  }
  // A wider frame takes the long text on one line again.
  w.frame->set_size(800, w.frame->height());
  xtest::settle();
  EXPECT_EQ(footer_shown(*w.frame, "*leftFooter"), cases[4].left);
  EXPECT_EQ(xtest::cut_texts(*w.frame), std::vector<std::string>{});
}

TEST(Frame, IconWithMaskAndLabelReachTheWindowManager) {
  REQUIRE_DISPLAY();
  trellik::IconLoad icon = trellik::icon_load(OTK_SOURCE_DIR "/testing/icons/gallery.icon");
  trellik::IconLoad mask = trellik::icon_load(OTK_SOURCE_DIR "/testing/icons/gallery.iconmask");
  ASSERT_EQ(icon.status, trellik::IconStatus::ok);
  // The icon images are passed by pointer, so both loads are kept in locals that outlive the call.
  trellik::Frame *frame = trellik::Frame::create({.title = "Iconic", .width = 200, .height = 100, .resize_corner = false,
                                                  .icon = &icon.image, .icon_mask = &mask.image,
                                                  .icon_label = "Layout"});
  xtest::show(*frame);
  EXPECT_EQ(frame->icon_label(), "Layout");
  EXPECT_FALSE(frame->resize_corner());
  // Reads the WM_HINTS property back from the server, so the checks see what a window manager
  // would see and not the frame's own copy.
  XWMHints *hints = XGetWMHints(trellik::display(), frame->x_window());
  ASSERT_NE(hints, nullptr);
  // The flag bits tell which hint fields are filled in, so they are checked before icon_pixmap is
  // used.
  EXPECT_TRUE(hints->flags & IconPixmapHint);
  EXPECT_TRUE(hints->flags & IconMaskHint);
  ::Window root;
  int x, y;
  unsigned width = 0, height = 0, border, depth = 0;
  // The hint carries only a pixmap id, so its size and depth have to be asked for. Depth 1 means a
  // bitmap.
  XGetGeometry(trellik::display(), hints->icon_pixmap, &root, &x, &y, &width, &height, &border, &depth);
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(height, 64u);
  EXPECT_EQ(depth, 1u);
  XFree(hints);
  char *name = nullptr;
  ASSERT_TRUE(XGetIconName(trellik::display(), frame->x_window(), &name));
  EXPECT_STREQ(name, "Layout");
  XFree(name);
  frame->destroy();
}

TEST(Frame, FitTakesTheSizeOfWhatItHolds) {
  REQUIRE_DISPLAY();
  trellik::Frame *frame = trellik::Frame::create({.title = "Fit", .width = 500, .height = 400});
  // The panel starts smaller than the button's position, so a width above 100 and a height above
  // 50 can only come from fit.
  trellik::Panel *panel = trellik::Panel::create(*frame, {.x = 0, .y = 0, .width = 10, .height = 10});
  trellik::Button::create(*panel, {.item = {.x = 100, .y = 50, .label = "Far away"}});
  // The panel is fitted before the frame because the frame takes its size from the panel.
  panel->fit();
  EXPECT_GT(panel->width(), 100);
  EXPECT_GT(panel->height(), 50);
  frame->fit();
  EXPECT_EQ(frame->width(), panel->width());
  EXPECT_EQ(frame->height(), panel->height()) << "no footer";
  frame->destroy();
}

TEST(Frame, BusyFrameOrPanelTakesNoInput) {
  REQUIRE_DISPLAY();
  struct BusyCase {
    const char *name;
    std::function<void(TestWindow &, bool)> set_busy;
  };
  const BusyCase cases[] = {
      {"frame", [](TestWindow &w, bool busy) { w.frame->set_busy(busy); }},
      {"panel", [](TestWindow &w, bool busy) { w.panel->set_busy(busy); }},
  };
  for (const BusyCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case starts the press count at 0, so the first case cannot affect the
    // second.
    TestWindow w;
    xtest::show(*w.frame);
    c.set_busy(w, true);
    xtest::click(w.button->control());
    EXPECT_EQ(w.presses, 0);
    c.set_busy(w, false);
    xtest::click(w.button->control());
    // The count was still 0 after the click made while busy, so 1 stands for the second click
    // alone.
    EXPECT_TRUE(xtest::wait_for([&] { return w.presses == 1; }));
  }
}

TEST(Frame, PanelInterposerSeesClicksOnItsItemsFirst) {
  REQUIRE_DISPLAY();
  TestWindow w;
  std::vector<std::string> seen;
  // Each release is noted together with the number of presses so far, which shows whether the
  // interposer ran before or after the button's notify.
  w.panel->set_event_interposer([&](trellik::Panel &, const trellik::Event &event) {
    if (event.kind() != trellik::EventKind::button_release) return;
    // The event's position is compared in panel coordinates. The left and top edges belong to the
    // button, the right and bottom edges do not.
    const bool on_button = event.x() >= w.button->x() && event.x() < w.button->right() &&
                           event.y() >= w.button->y() && event.y() < w.button->bottom();
    seen.push_back(std::string(on_button ? "on button " : "elsewhere ") + std::to_string(w.presses));
  });
  xtest::show(*w.frame);
  xtest::click(w.button->control());
  xtest::click(w.panel->widget(), 1, 200, 100);
  EXPECT_TRUE(xtest::wait_for([&] { return seen.size() == 2; }));
  // The 0 in the first entry shows that the interposer saw the release before the button counted
  // it. The 1 in the second shows that the button had its click afterwards.
  EXPECT_EQ(seen, (std::vector<std::string>{"on button 0", "elsewhere 1"}));
  EXPECT_EQ(w.presses, 1) << "the item still gets its click";
}

TEST(Frame, PinnedPopupIsHiddenWhenItsPinIsTakenOut) {
  REQUIRE_DISPLAY();
  TestWindow w;
  trellik::Frame *popup = trellik::Frame::create({.owner = w.frame,
                                                  .kind = trellik::FrameKind::popup,
                                                  .title = "Pop-up",
                                                  .width = 200,
                                                  .height = 100,
                                                  .pinned = true,
                                                  .default_panel = false});
  // Turning the default panel off hides it, but the panel object still exists.
  ASSERT_NE(popup->default_panel(), nullptr);
  EXPECT_FALSE(popup->default_panel()->shown());
  xtest::show(*w.frame);
  xtest::show(*popup);
  EXPECT_TRUE(popup->shown());
  // The close request takes the pin out and hides the pop-up, while a base frame is destroyed by
  // the same message.
  close_by_window_manager(*popup);
  EXPECT_TRUE(xtest::wait_for([&] { return !popup->shown(); }));
  EXPECT_FALSE(popup->pinned());
  EXPECT_FALSE(popup->destroyed()) << "a pop-up is only hidden";
}

TEST(Frame, ClosingABaseFrameRunsTheDestroyHandlerAndEndsTheLoop) {
  REQUIRE_DISPLAY();
  trellik::Frame *frame = trellik::Frame::create({.title = "Closed", .width = 200, .height = 100});
  int destroyed = 0;
  frame->set_destroy_interposer([&destroyed](trellik::Frame &) { ++destroyed; });
  // Only the address of this variable is used, as the timer's client; its value is never read.
  int client = 0;
  // The window manager's close arrives once the loop runs.
  trellik::set_timer(&client, microseconds(200000), microseconds(0),
                     [frame](const void *) { close_by_window_manager(*frame); });
  // Nothing else in this test ends the loop, so it returns only if the close destroys the frame.
  trellik::main_loop(*frame);
  EXPECT_EQ(destroyed, 1);
}

TEST(Frame, ClientMessageReachesTheInterposerOnce) {
  REQUIRE_DISPLAY();
  TestWindow w;
  std::vector<std::string> messages;
  w.frame->set_event_interposer([&messages](trellik::Frame &, const trellik::Event &event) {
    if (event.kind() == trellik::EventKind::client_message && event.message_type() == "Testing")
      messages.push_back(event.message_text());
  });
  // The message is sent before the frame is shown, so it must still be there when events are first
  // handled.
  ASSERT_TRUE(w.frame->send_client_message("Testing", "VMR_CREATE"));
  xtest::show(*w.frame);
  EXPECT_TRUE(xtest::wait_for([&] { return !messages.empty(); }));
  // Gives a second delivery time to arrive, since the wait above stops at the first message.
  trellik::run_for(milliseconds(200));
  EXPECT_EQ(messages, (std::vector<std::string>{"VMR_CREATE"}));
}

TEST(Frame, DestroyFromInsideAButtonIsSafe) {
  REQUIRE_DISPLAY();
  trellik::Frame *frame = trellik::Frame::create({.title = "Self destroy", .width = 200, .height = 100});
  trellik::Panel *panel = trellik::Panel::create(*frame, {});
  trellik::Button *button = trellik::Button::create(
      *panel, {.item = {.x = 10, .y = 10, .label = "Quit"}, .notify = [frame](trellik::Button &) { frame->destroy(); }});
  // Set after the click returns, so it is true only if the timer's callback ran to its end
  // although the frame was destroyed on the way.
  bool ended = false;
  int client = 0;
  trellik::set_timer(&client, microseconds(300000), microseconds(0), [button, &ended](const void *) {
    xtest::click(button->control());
    ended = true;
  });
  // Returns because the button's own notify destroys the frame while the loop is running.
  trellik::main_loop(*frame);
  EXPECT_TRUE(ended);
}

}  // namespace
