// Frames: shells with a content area, a footer, busy state, pins, event and
// destroy interposers, and client messages to themselves.
#include "trellik/frame.h"

#include <X11/Shell.h>
#include <X11/cursorfont.h>
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>

#include <algorithm>
#include <cstring>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {
namespace {

// Left and right of the footer's texts, and the gap between them; above and below them half of it
// each.
constexpr int kFooterMargin = 4;

// With no margins and no resizing of its own, the board lets children stand at 0,0 and keeps the
// size the frame sets. Sizes are raised to at least 1, as X has no windows of zero width or
// height.
Widget make_board(const char *name, Widget parent, int width, int height) {
  return XtVaCreateManagedWidget(name, xmBulletinBoardWidgetClass, parent, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                 XmNresizePolicy, XmRESIZE_NONE, XmNshadowThickness, 0, XmNwidth,
                                 static_cast<Dimension>(std::max(width, 1)), XmNheight,
                                 static_cast<Dimension>(std::max(height, 1)), nullptr);
}

// A footer text gets the size the frame gives it: its text is wrapped to fit.
Widget make_footer_label(const char *name, Widget footer, unsigned char alignment) {
  return XtVaCreateManagedWidget(name, xmLabelWidgetClass, footer, XmNrenderTable, detail::render_table(),
                                 XmNrecomputeSize, False, XmNalignment, alignment, nullptr);
}

Widget make_shell(const FrameOptions &options) {
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNwidth, static_cast<Dimension>(std::max(options.width, 1))), ++n;
  XtSetArg(args[n], XmNheight, static_cast<Dimension>(std::max(options.height, 1))), ++n;
  // Motif must not destroy the shell by itself when the user closes it: on_close decides between
  // destroying and hiding.
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING), ++n;
  XtSetArg(args[n], XmNallowShellResize, False), ++n;
  // A pop-up without an owner has no parent shell to hang from, so it becomes a top-level shell
  // too; create() likewise hands it to the toolkit.
  if (options.kind == FrameKind::base || !options.owner)
    return XtAppCreateShell("frame", "Trellik", topLevelShellWidgetClass, display(), args, n);
  return XtCreatePopupShell("popup", transientShellWidgetClass, options.owner->widget(), args, n);
}

// The widgets of a destroyed frame may be reused: none may still lead to its objects.
void forget_widgets(const Object &object) {
  detail::unregister_object(object.widget());
  for (const auto &child : object.children()) forget_widgets(*child);
}

// An empty label would collapse the footer; a blank keeps its height.
std::string shown_text(const std::string &text) { return text.empty() ? " " : text; }

}  // namespace

// Where a footer label stands and what it shows: its text wrapped to its room.
struct Frame::FooterPlace {
  std::string text;
  int x = 0;
  int width = 1;
  int height = 1;
};

// Without a footer the height stays 0, so content_height() then gives the content the whole frame.
struct Frame::FooterLayout {
  FooterPlace left;
  FooterPlace right;
  bool right_shown = false;
  int height = 0;
};

// The text wrapped to the room, the label's size then (the room at most),
// its left edge at x or, to the right, its right edge at x.
Frame::FooterPlace Frame::fit_footer_text(Widget label, const std::string &text, int x, int room, bool to_the_right) {
  FooterPlace place;
  const int margin_w = detail::label_margin_width(label);
  place.text = detail::wrap_text(shown_text(text), TextStyle::plain, std::max(room - margin_w, 1));
  const detail::TextSize size = detail::text_size(place.text, TextStyle::plain);
  place.width = std::max(std::min(size.width + margin_w, room), 1);
  place.height = std::max(size.height + detail::label_margin_height(label), 1);
  place.x = to_the_right ? x - place.width : x;
  return place;
}

void Frame::put_footer_label(Widget label, const FooterPlace &place) {
  detail::set_string(label, XmNlabelString, place.text, TextStyle::plain);
  XtVaSetValues(label, XmNx, static_cast<Position>(place.x), XmNy, kFooterMargin / 2, XmNwidth,
                static_cast<Dimension>(place.width), XmNheight, static_cast<Dimension>(place.height), nullptr);
}

// A shown right text takes its share first, at most half the room; the left
// text has the rest.
Frame::FooterLayout Frame::footer_layout(int frame_width) const {
  // For a frame 400 wide the room is 392, and a right text may take up to 196. If it takes 100, it
  // starts at 396 - 100 = 296; the left text gets 392 - 100 - 4 = 288, runs from 4 to 292 at most,
  // and leaves the gap of 4.
  FooterLayout layout;
  if (!footer_) return layout;
  const int room = std::max(frame_width - 2 * kFooterMargin, 1);
  // A right text of nothing but blanks counts as not shown and takes no room from the left one.
  layout.right_shown = right_footer_.find_first_not_of(' ') != std::string::npos;
  int left_room = room;
  if (layout.right_shown) {
    layout.right = fit_footer_text(footer_right_, right_footer_, frame_width - kFooterMargin, room / 2, true);
    left_room = std::max(room - layout.right.width - kFooterMargin, 1);
  }
  layout.left = fit_footer_text(footer_left_, left_footer_, kFooterMargin, left_room, false);
  layout.height = std::max(layout.left.height, layout.right_shown ? layout.right.height : 0) + kFooterMargin;
  return layout;
}

// Null without a display. The frame gets its owner, a parent frame or the toolkit, before build()
// runs; the pointer returned owns nothing and is good until the frame is destroyed.
Frame *Frame::create(const FrameOptions &options) {
  if (!has_display()) return nullptr;
  Widget shell = make_shell(options);
  std::unique_ptr<Frame> frame(new Frame(options, shell));
  Frame *raw = options.owner && options.kind != FrameKind::base ? adopt(*options.owner, std::move(frame))
                                                                  : detail::keep_top_frame(std::move(frame));
  raw->build(options);
  return raw;
}

// A base frame drops any owner given in the options. destroy() relies on this: a null owner sends
// it to the toolkit's list of top frames.
Frame::Frame(const FrameOptions &options, Widget shell)
    : Object(options.kind == FrameKind::base ? nullptr : options.owner, shell),
      kind_(options.kind),
      pinned_(options.pinned) {}

Frame::~Frame() {
  detail::free_pixmap(icon_pixmap_);
  detail::free_pixmap(icon_mask_pixmap_);
}

// The order matters: the footer's labels must exist before footer_layout() measures their margins,
// and the default panel before relayout() gives children their sizes. Showing comes last, so the
// frame appears complete.
void Frame::build(const FrameOptions &options) {
  Widget shell = widget();
  detail::register_object(shell, this);
  frame_area_ = make_board("frameArea", shell, options.width, options.height);
  content_ = make_board("content", frame_area_, options.width, options.height);
  if (options.footer) {
    footer_ = make_board("footer", frame_area_, options.width, 1);
    footer_left_ = make_footer_label("leftFooter", footer_, XmALIGNMENT_BEGINNING);
    footer_right_ = make_footer_label("rightFooter", footer_, XmALIGNMENT_END);
    footer_height_ = footer_layout(options.width).height;
  }
  Atom delete_window = XmInternAtom(display(), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, delete_window, on_close, this);
  // True asks for the nonmaskable events as well, client messages among them; without it, those
  // from send_client_message() would not reach deliver_event().
  XtAddEventHandler(shell, StructureNotifyMask, True, on_shell_event, this);
  set_title(options.title);
  set_resize_corner(options.resize_corner);
  if (options.icon) set_icon(*options.icon, options.icon_mask);
  if (!options.icon_label.empty()) set_icon_label(options.icon_label);
  if (kind_ != FrameKind::base) {
    default_panel_ = Panel::create(*this, PanelOptions{.hidden = !options.default_panel});
  }
  shown_ = false;
  relayout();
  if (!options.hidden) show();
}

void Frame::set_title(const std::string &title) {
  title_ = title;
  XtVaSetValues(widget(), XmNtitle, title_.c_str(), nullptr);
}

// A footer that needs more lines (or fewer) makes the frame taller (or
// shorter) by as much, within the screen, so that the content keeps its room.
void Frame::refit_footer() {
  // The content's height is read before the footer's changes. With 280 of content, a footer
  // growing from 20 to 34 makes the frame 314 high instead of 300. On a frame already as high as
  // the screen the height stays, and the content gives up the 14. A frame higher than the screen
  // is not cut down to it.
  if (!footer_) return;
  const int content_h = content_height();
  footer_height_ = footer_layout(width()).height;
  const int screen_h = HeightOfScreen(DefaultScreenOfDisplay(display()));
  const int wanted = std::min(content_h + footer_height_, std::max(screen_h, height()));
  // Even at an unchanged height relayout() must run, as it is what puts the new text into the
  // labels.
  if (wanted != height())
    set_size(width(), wanted);
  else
    relayout();
}

void Frame::set_left_footer(const std::string &text) {
  left_footer_ = text;
  refit_footer();
}

void Frame::set_right_footer(const std::string &text) {
  right_footer_ = text;
  refit_footer();
}

void Frame::set_resize_corner(bool on) {
  resize_corner_ = on;
  // The Motif "all" flags turn any other flag beside them into an exception, so the frame without
  // a resize corner lists what it keeps, leaving out resizing and maximizing.
  int decorations = on ? MWM_DECOR_ALL : MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU | MWM_DECOR_MINIMIZE;
  int functions = on ? MWM_FUNC_ALL : MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE;
  XtVaSetValues(widget(), XmNmwmDecorations, decorations, XmNmwmFunctions, functions, nullptr);
}

void Frame::set_icon(const IconImage &image, const IconImage *mask) {
  detail::free_pixmap(icon_pixmap_);
  detail::free_pixmap(icon_mask_pixmap_);
  icon_pixmap_ = detail::make_bitmap(image);
  // Without a mask, 0 is set, so that the mask of an earlier icon does not stay on the shell.
  icon_mask_pixmap_ = mask ? detail::make_bitmap(*mask) : 0;
  XtVaSetValues(widget(), XmNiconPixmap, icon_pixmap_, XmNiconMask, icon_mask_pixmap_, nullptr);
}

void Frame::set_icon_label(const std::string &label) {
  icon_label_ = label;
  XtVaSetValues(widget(), XmNiconName, icon_label_.c_str(), nullptr);
}

void Frame::apply_busy_cursor() {
  // A cursor needs a window. A busy state set before the first show() is only remembered in busy_,
  // and show() applies it once the shell has popped up.
  if (!XtIsRealized(widget())) return;
  static Cursor watch = XCreateFontCursor(display(), XC_watch);
  if (busy_)
    XDefineCursor(display(), XtWindow(widget()), watch);
  else
    XUndefineCursor(display(), XtWindow(widget()));
  flush();
}

void Frame::set_busy(bool busy) {
  busy_ = busy;
  apply_busy_cursor();
}

void Frame::show() {
  shown_ = true;
  popped_up_ = true;
  XtPopup(widget(), XtGrabNone);
  apply_busy_cursor();
}

void Frame::hide() {
  shown_ = false;
  // shown_ is cleared in any case, but only a shell that show() popped up is popped down.
  if (!popped_up_) return;
  popped_up_ = false;
  XtPopdown(widget());
}

int Frame::x() const {
  // Xt writes a Position through the pointer, so the variable must have that type and not int.
  Position x = 0;
  XtVaGetValues(widget(), XmNx, &x, nullptr);
  return x;
}

int Frame::y() const {
  Position y = 0;
  XtVaGetValues(widget(), XmNy, &y, nullptr);
  return y;
}

void Frame::move(int x, int y) {
  XtVaSetValues(widget(), XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y), nullptr);
}

// The layout is redone at once instead of waiting for the shell's ConfigureNotify, so callers can
// go on with the new sizes.
void Frame::set_size(int width, int height) {
  Object::set_size(width, height);
  XtVaSetValues(frame_area_, XmNwidth, static_cast<Dimension>(std::max(width, 1)), XmNheight,
                static_cast<Dimension>(std::max(height, 1)), nullptr);
  relayout();
}

int Frame::content_height() const { return std::max(height() - footer_height_, 1); }

// Puts content, footer and stretching children in place for the shell's present size. The footer's
// height is worked out anew first, since another width can wrap its texts into more or fewer
// lines, and the content gets what is left.
void Frame::relayout() {
  if (!frame_area_) return;
  const int w = width();
  const FooterLayout footer = footer_layout(w);
  footer_height_ = footer.height;
  const int content_h = content_height();
  XtVaSetValues(content_, XmNx, 0, XmNy, 0, XmNwidth, static_cast<Dimension>(std::max(w, 1)), XmNheight,
                static_cast<Dimension>(content_h), nullptr);
  if (footer_) {
    // The footer's area first: it refuses labels that would reach beyond it.
    XtVaSetValues(footer_, XmNx, 0, XmNy, static_cast<Position>(content_h), XmNwidth,
                  static_cast<Dimension>(std::max(w, 1)), XmNheight, static_cast<Dimension>(footer_height_), nullptr);
    XtSetMappedWhenManaged(footer_right_, footer.right_shown ? True : False);
    put_footer_label(footer_left_, footer.left);
    if (footer.right_shown) put_footer_label(footer_right_, footer.right);
  }
  for (const auto &child : children()) {
    // Owned frames are children too, but have shells of their own and are not laid out in this
    // one.
    if (dynamic_cast<Frame *>(child.get())) continue;
    // A stretching child keeps its position and reaches the edge: at x 20 in a frame 500 wide it
    // becomes 480 wide. A side that does not stretch keeps its size.
    const int cw = child->stretches_right() ? w - child->x() : child->width();
    const int ch = child->stretches_bottom() ? content_h - child->y() : child->height();
    if (child->stretches_right() || child->stretches_bottom()) child->set_size(cw, ch);
  }
}

// Width goes first: a narrower frame may wrap the footer into more lines, and fit_height() adds
// the footer height that the new width gave.
void Frame::fit() {
  fit_width();
  fit_height();
}

void Frame::fit_width() {
  // Hidden children do not count, and a frame with none shown shrinks to 1.
  int right = 1;
  for (const auto &child : children())
    if (!dynamic_cast<Frame *>(child.get()) && child->shown()) right = std::max(right, child->right());
  set_size(right, height());
}

void Frame::fit_height() {
  int bottom = 1;
  for (const auto &child : children())
    if (!dynamic_cast<Frame *>(child.get()) && child->shown()) bottom = std::max(bottom, child->bottom());
  set_size(width(), bottom + footer_height_);
}

Window Frame::x_window() const {
  // Makes the window if there is none yet, so a frame not shown so far can still be sent messages.
  if (!XtIsRealized(widget())) XtRealizeWidget(widget());
  return XtWindow(widget());
}

bool Frame::send_client_message(const std::string &type, const std::string &data) {
  if (destroyed_) return false;
  XEvent event;
  // Clears the data too, so bytes after a short text go out as zeros. A text of 19 bytes still
  // fits with its terminating zero; one of 20 or more arrives cut to 20 and without it, so a
  // reader must stop at 20.
  std::memset(&event, 0, sizeof event);
  XClientMessageEvent &message = event.xclient;
  message.type = ClientMessage;
  message.display = display();
  message.window = x_window();
  message.message_type = XInternAtom(display(), type.c_str(), False);
  message.format = 8;
  // The text with its terminating zero, as far as the 20 bytes of a message go.
  std::memcpy(message.data.b, data.c_str(), std::min(data.size() + 1, sizeof message.data.b));
  // With an empty event mask X sends the event to the client that created the window, here this
  // same process. The status tells only whether the event could be encoded, not that it arrived.
  Status sent = XSendEvent(display(), message.window, False, NoEventMask, &event);
  flush();
  return sent != 0;
}

void Frame::destroy() {
  if (destroyed_) return;
  // Set before the interposer runs, so that a destroy() called from inside it returns at once
  // instead of starting over.
  destroyed_ = true;
  if (destroy_interposer_) {
    // Called through a copy, so the interposer may be replaced while it runs. The frame's widgets
    // and children are all still there at this point.
    FrameDestroyInterposer interposer = destroy_interposer_;
    interposer(*this);
  }
  detail::frame_gone(this);
  // Must come before the widgets are destroyed, while the objects can still name them.
  forget_widgets(*this);
  XtDestroyWidget(widget());
  // Taking the frame from its owner would delete it at the end of this call; burying keeps it
  // until the event is done, as destroy() may be running inside the frame's own callback.
  std::unique_ptr<Object> self =
      owner() ? owner()->release_child(this) : detail::release_top_frame(this);
  detail::bury(std::move(self));
}

// A base frame is destroyed for good, while a pop-up is only hidden and can be shown again.
void Frame::handle_close() {
  if (kind_ == FrameKind::base) {
    destroy();
    return;
  }
  // Closing a pop-up takes its pin out.
  pinned_ = false;
  hide();
}

void Frame::deliver_event(const XEvent &event) {
  // The layout follows the new size first, so the interposer already sees the children in their
  // new places.
  if (event.type == ConfigureNotify) relayout();
  if (event_interposer_) {
    FrameEventInterposer interposer = event_interposer_;
    interposer(*this, Event(event));
  }
}

void Frame::on_shell_event(Widget, XtPointer self, XEvent *event, Boolean *) {
  static_cast<Frame *>(self)->deliver_event(*event);
}

void Frame::on_close(Widget, XtPointer self, XtPointer) { static_cast<Frame *>(self)->handle_close(); }

// Walks up from the widget to the nearest frame. Panels are registered too, but the cast passes
// over them; a widget in a pop-up finds the pop-up before its owner. Null when no frame lies
// above.
Frame *frame_of(Widget widget) {
  for (Widget w = widget; w; w = XtParent(w))
    if (auto *frame = dynamic_cast<Frame *>(detail::object_of(w))) return frame;
  return nullptr;
}

}  // namespace trellik
