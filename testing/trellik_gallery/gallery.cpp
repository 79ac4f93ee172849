// The gallery window (see gallery.h).
#include "gallery.h"

#include <X11/Xlib.h>

#include "trellik/icon_file.h"
#include "trellik/notice.h"
#include "trellik/palette.h"
#include "trellik/toolkit.h"

namespace gallery {
namespace {

using trellik::ItemPlace;

// The panel takes the top 360 and the canvas and text pane share the 200 below it, using 560 of
// the frame's 600. Changing one height means checking the sum.
constexpr int kFrameWidth = 660;
constexpr int kFrameHeight = 600;
constexpr int kPanelHeight = 360;
constexpr int kLowerHeight = 200;
constexpr int kCanvasWidth = 300;
constexpr const char *kHelp = "gallery:window";

// Keeps the last icon loaded in static storage, so callers may hold the address of the result
// after the call. Another path would overwrite that same image under them; the gallery passes one
// path throughout. A failed load is remembered too: it yields the image of a default IconLoad and
// is not tried again until the path changes.
const trellik::IconImage &picture(const std::string &path) {
  static trellik::IconLoad none;
  static std::string loaded_path;
  static trellik::IconLoad loaded;
  if (loaded_path != path) {
    loaded = trellik::icon_load(path);
    loaded_path = path;
  }
  return loaded.status == trellik::IconStatus::ok ? loaded.image : none.image;
}

// Redraws the whole canvas, whatever part was exposed, so the window is cleared before drawing.
// The count lets a caller of build see that a repaint took place.
void paint(trellik::Canvas &canvas, Gallery &g) {
  ++g.repaints;
  Display *display = trellik::display();
  Window window = canvas.paint_window();
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, window);
  // Leaves a margin of 10 on each side: a 300 by 200 canvas gets a rectangle of 280 by 180, whose
  // far corner (290, 190) is also where the diagonal ends.
  XDrawRectangle(display, window, gc, 10, 10, static_cast<unsigned>(canvas.width() - 20),
                 static_cast<unsigned>(canvas.height() - 20));
  XDrawLine(display, window, gc, 10, 10, canvas.width() - 10, canvas.height() - 10);
  XDrawString(display, window, gc, 20, 30, "canvas", 6);
  XFreeGC(display, gc);
}

// Makes the pop-up but leaves the call that shows it to the "Pop-up..." button. The main frame
// must exist already, since it is passed as the owner.
void build_popup(Gallery &g, const Report &report) {
  g.popup = trellik::Frame::create({.owner = g.frame,
                                    .kind = trellik::FrameKind::popup,
                                    .title = "Gallery Pop-up",
                                    .width = 240,
                                    .height = 90,
                                    .footer = true,
                                    .resize_corner = false,
                                    .pinned = true});
  trellik::Panel &panel = *g.popup->default_panel();
  trellik::Message::create(panel, {.item = {.x = 10, .y = 10, .label = "A pinned pop-up frame."}});
  g.popup_close = trellik::Button::create(panel, {.item = {.x = 10, .y = 36, .label = "Close"},
                                                  .notify = [&g, report](trellik::Button &) {
                                                    g.popup->set_pinned(false);
                                                    g.popup->hide();
                                                    report("popup closed");
                                                  }});
}

// Fills the panel, then lays out part of it with two groups. Handlers copy report, because the
// parameter may be gone by the time a user acts; those that need other items take the gallery by
// reference and read its pointers when they run.
void build_items(Gallery &g, const std::string &icon_dir, const Report &report) {
  trellik::Panel &p = *g.controls;
  g.heading = trellik::Message::create(p, {.item = {.x = 10, .y = 8, .label = "Every item kind"},
                                           .style = trellik::TextStyle::bold});
  g.picture = trellik::Message::create(p, {.item = {.x = 560, .y = 8}, .picture = &picture(icon_dir + "/gallery.icon")});
  g.press = trellik::Button::create(p, {.item = {.x = 10, .y = 300, .label = "Press Me", .help_key = kHelp},
                                        .notify = [report](trellik::Button &) { report("press"); }});
  g.style = trellik::StackChoice::create(
      p, {.item = {.x = 10, .y = 36, .label = "Style:", .help_key = kHelp},
          .choices = {"Hierarchical", "Circular", "Symmetric"},
          .notify = [report](trellik::Choice &, int v) { report("style " + std::to_string(v)); }});
  g.align = trellik::ExclusiveChoice::create(
      p, {.item = {.x = 10, .y = 70, .label = "Align:", .help_key = kHelp},
          .choices = {"Top", "Center", "Bottom"},
          .notify = [report](trellik::Choice &, int v) { report("align " + std::to_string(v)); }});
  g.options = trellik::CheckBoxes::create(
      p, {.item = {.x = 10, .y = 100, .label = "Options:", .help_key = kHelp},
          .choices = {"Icons", "Names"},
          .notify = [report](trellik::Choice &, int v) { report("options " + std::to_string(v)); }});
  g.level = trellik::Slider::create(
      p, {.item = {.x = 10, .y = 130, .label = "Level:", .help_key = kHelp}, .minimum = 0, .maximum = 300,
          .value = 60, .notify = [report](trellik::Slider &, int v) { report("level " + std::to_string(v)); }});
  // The text options sit in a nested struct, while the range 0 to 999 and the start value 32
  // belong to the number.
  g.count = trellik::NumericField::create(
      p, {.text = {.item = {.x = 10, .y = 180, .label = "Count:", .help_key = kHelp},
                   .shown_length = 4,
                   .stored_length = 8,
                   .notify =
                       [report](trellik::TextField &f, trellik::TextKey) {
                         report("count " + f.value());
                         return trellik::NotifyStatus::done;
                       }},
          .minimum = 0, .maximum = 999, .value = 32});
  g.name = trellik::TextField::create(
      p, {.item = {.x = 10, .y = 210, .label = "Name:", .help_key = kHelp},
          .shown_length = 16,
          .notify = [report](trellik::TextField &f, trellik::TextKey key) {
            // A key other than Tab is reported as enter. Typing ab and pressing Tab gives "name
            // tab ab". The line goes out before the empty check, so a refused empty name is
            // reported too.
            report(std::string("name ") + (key == trellik::TextKey::tab ? "tab " : "enter ") + f.value());
            // An empty name keeps the caret in the field.
            return f.value().empty() ? trellik::NotifyStatus::error : trellik::NotifyStatus::done;
          }});
  g.password = trellik::TextField::create(
      p, {.item = {.x = 10, .y = 240, .label = "Password:", .help_key = kHelp}, .shown_length = 16, .masked = true});
  g.shown_only = trellik::TextField::create(
      p, {.item = {.x = 10, .y = 270, .label = "Read-only:", .help_key = kHelp},
          .value = "shown, not typed",
          .shown_length = 16,
          .read_only = true,
          .underline = false});
  // Seven rows go into a list that shows five, so there is something to scroll.
  g.list = trellik::ScrollList::create(
      p, {.item = {.x = 330, .y = 90, .help_key = kHelp},
          .width = 220,
          .rows_shown = 5,
          .selection = trellik::ListSelection::multiple,
          .notify = [report](trellik::ScrollList &, trellik::ListOp op, int row) {
            report(std::string(op == trellik::ListOp::select ? "select " : "deselect ") + std::to_string(row));
          }});
  for (const char *row : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}) g.list->insert(-1, row);
  g.list->insert(-1, "fixed    width   row", trellik::TextStyle::fixed);
  g.time = trellik::TextField::create(p, {.item = {.x = 330, .y = 230, .label = "Time:"}, .shown_length = 8});
  // The chosen entry's text goes into the time field before the line is reported, so a script that
  // sees the line finds the field already changed.
  g.time_menu = trellik::Menu::create(
      p, {.entries = {"12:00", "1:00", "2:00", "3:00", "12:30", "1:30", "2:30", "3:30"},
          .columns = 2,
          .notify = [&g, report](trellik::Menu &menu, int entry) {
            g.time->set_value(menu.entry(entry));
            report("menu " + std::to_string(entry));
          }});
  g.time_button = trellik::MenuButton::create(p, {.item = {.x = 470, .y = 230}, .menu = g.time_menu});
  g.notice = trellik::Button::create(
      p, {.item = {.x = 120, .y = 300, .label = "Notice..."}, .notify = [&g, report](trellik::Button &) {
            int answer = trellik::show_notice(
                {.owner = g.frame, .text = "Do you want to continue?", .buttons = {"Yes", "No"}});
            report("notice " + std::to_string(answer));
          }});
  // g.popup is still null at this point, because build_popup runs later. That works since the
  // handler holds g by reference and looks the pointer up when pressed.
  g.open_popup = trellik::Button::create(
      p, {.item = {.x = 230, .y = 300, .label = "Pop-up..."}, .notify = [&g, report](trellik::Button &) {
            g.popup->set_pinned(true);
            g.popup->show();
            report("popup shown");
          }});
  // The member and anchor pointers are read now, so the items and the heading must exist. The list
  // and the time field are in neither group and rely on the coordinates given above.
  g.fields = trellik::Group::create(
      p, {.layout = trellik::GroupLayout::column,
          .members = {g.style, g.align, g.options, g.level, g.count, g.name, g.password, g.shown_only},
          .spacing = 6,
          .align = trellik::GroupAlign::labels,
          .anchored = true,
          .anchor = {.to = g.heading, .to_corner = trellik::Corner::bottom_left, .dy = 8}});
  // Hangs from the column above, which itself hangs from the heading, so the fields group must be
  // created first.
  g.buttons = trellik::Group::create(
      p, {.layout = trellik::GroupLayout::row,
          .members = {g.press, g.notice, g.open_popup},
          .spacing = 8,
          .anchored = true,
          .anchor = {.to = g.fields, .to_corner = trellik::Corner::bottom_left, .dy = 10}});
}

}  // namespace

// The gallery object is static, so the returned reference and those held by handlers outlast the
// call. The frame comes first, as the panel, canvas, pane and pop-up are made from it.
Gallery &build(const std::string &icon_dir, Report report) {
  static Gallery g;
  g = Gallery{};
  g.frame = trellik::Frame::create({.title = "Trellik Gallery",
                                    .width = kFrameWidth,
                                    .height = kFrameHeight,
                                    .footer = true,
                                    .icon = &picture(icon_dir + "/gallery.icon"),
                                    .icon_label = "Gallery"});
  // The mask is optional: when it fails to load, the frame keeps the plain icon it was created
  // with.
  trellik::IconLoad mask = trellik::icon_load(icon_dir + "/gallery.iconmask");
  if (mask.status == trellik::IconStatus::ok) g.frame->set_icon(picture(icon_dir + "/gallery.icon"), &mask.image);
  g.frame->set_left_footer("Ready.");
  g.frame->set_right_footer("gallery");
  g.controls = trellik::Panel::create(*g.frame, {.height = kPanelHeight, .border = true});
  build_items(g, icon_dir, report);
  // The repaint handler captures nothing, as g is static and can be named directly. The interposer
  // reports button presses and passes over other events. A resize to 300 by 200 gives "resize
  // 300x200".
  g.canvas = trellik::Canvas::create(
      *g.frame, {.y = kPanelHeight,
                 .width = kCanvasWidth,
                 .height = kLowerHeight,
                 .repaint = [](trellik::Canvas &c, const std::vector<trellik::Rect> &) { paint(c, g); },
                 .resize = [report](trellik::Canvas &, int w, int h) {
                   report("resize " + std::to_string(w) + "x" + std::to_string(h));
                 },
                 .event_interposer = [report](trellik::Canvas &, const trellik::Event &e) {
                   if (e.kind() == trellik::EventKind::button_press)
                     report("canvas press " + std::to_string(e.button()));
                 }});
  g.pane = trellik::TextPane::create(*g.frame, {.x = kCanvasWidth + 4, .y = kPanelHeight, .height = kLowerHeight,
                                                .read_only = true, .memory_limit = 4096});
  g.pane->append("A read-only text pane.\nLines are appended at the end.\n");
  trellik::set_colors(*g.pane, "Gray");
  build_popup(g, report);
  return g;
}

}  // namespace gallery
