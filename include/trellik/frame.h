// Frames: the top-level windows. A base frame stands alone; a pop-up or
// command frame belongs to another frame, can be pinned and has a panel of
// its own. Every frame has a content area for panels, canvases and text
// panes, and an optional footer with a left and a right text.
#pragma once

#include <functional>
#include <string>

#include "trellik/event.h"
#include "trellik/icon_file.h"
#include "trellik/object.h"

namespace trellik {

enum class FrameKind { base, popup, command };

class Frame;
using FrameEventInterposer = std::function<void(Frame &, const Event &)>;
using FrameDestroyInterposer = std::function<void(Frame &)>;

struct FrameOptions {
  Frame *owner = nullptr;  // required for pop-up and command frames
  FrameKind kind = FrameKind::base;
  std::string title{};
  int width = 400;
  int height = 300;
  bool footer = false;
  bool resize_corner = true;
  bool hidden = true;       // frames are shown by show() or the main loop
  bool pinned = false;      // pop-up and command frames
  bool default_panel = true;  // pop-up and command frames: show their own panel
  const IconImage *icon = nullptr;
  const IconImage *icon_mask = nullptr;
  std::string icon_label{};
};

class Frame : public Object {
 public:
  static Frame *create(const FrameOptions &options);
  ~Frame() override;

  FrameKind kind() const { return kind_; }
  void set_title(const std::string &title);
  const std::string &title() const { return title_; }

  void set_left_footer(const std::string &text);
  void set_right_footer(const std::string &text);
  const std::string &left_footer() const { return left_footer_; }
  const std::string &right_footer() const { return right_footer_; }
  bool has_footer() const { return footer_ != nullptr; }

  void set_resize_corner(bool on);
  bool resize_corner() const { return resize_corner_; }
  void set_icon(const IconImage &image, const IconImage *mask);
  void set_icon_label(const std::string &label);
  const std::string &icon_label() const { return icon_label_; }

  // A busy frame shows the busy cursor and takes no input.
  void set_busy(bool busy);
  bool busy() const { return busy_; }

  // A pinned pop-up stays up; taking the pin out (closing it) hides it.
  void set_pinned(bool pinned) { pinned_ = pinned; }
  bool pinned() const { return pinned_; }
  // The pop-up's own panel (null for base frames).
  Panel *default_panel() const { return default_panel_; }

  void show() override;
  void hide() override;
  int x() const override;
  int y() const override;
  void move(int x, int y) override;
  void set_size(int width, int height) override;
  // Height of the content area (the frame less its footer).
  int content_height() const;
  // Makes the frame just large enough for what its content area holds.
  void fit();
  void fit_width();
  void fit_height();

  void set_event_interposer(FrameEventInterposer interposer) { event_interposer_ = std::move(interposer); }
  // Called before the frame goes, whether the program or the window manager destroys it.
  void set_destroy_interposer(FrameDestroyInterposer interposer) { destroy_interposer_ = std::move(interposer); }
  // Safe destroy: the frame and what it owns go once the event being handled is done.
  void destroy();
  bool destroyed() const { return destroyed_; }

  // The X window of the frame and its client-message sender: the message
  // comes back through the event interposer once the main loop runs.
  Window x_window() const;
  bool send_client_message(const std::string &type, const std::string &data);

  Widget content() const { return content_; }
  // Lays out footer, content and stretched children for the current size.
  void relayout();

 private:
  explicit Frame(const FrameOptions &options, Widget shell);
  void build(const FrameOptions &options);
  struct FooterPlace;
  struct FooterLayout;
  void refit_footer();
  // The footer texts wrapped to the frame's width, and the footer's height.
  FooterLayout footer_layout(int frame_width) const;
  static FooterPlace fit_footer_text(Widget label, const std::string &text, int x, int room, bool to_the_right);
  static void put_footer_label(Widget label, const FooterPlace &place);
  void handle_close();
  void deliver_event(const XEvent &event);
  void apply_busy_cursor();
  static void on_shell_event(Widget, XtPointer, XEvent *, Boolean *);
  static void on_close(Widget, XtPointer, XtPointer);

  FrameKind kind_;
  std::string title_;
  std::string left_footer_;
  std::string right_footer_;
  std::string icon_label_;
  Widget frame_area_ = nullptr;
  Widget content_ = nullptr;
  Widget footer_ = nullptr;
  Widget footer_left_ = nullptr;
  Widget footer_right_ = nullptr;
  int footer_height_ = 0;
  Pixmap icon_pixmap_ = 0;
  Pixmap icon_mask_pixmap_ = 0;
  Panel *default_panel_ = nullptr;
  bool busy_ = false;
  bool pinned_ = false;
  bool resize_corner_ = true;
  bool destroyed_ = false;
  bool popped_up_ = false;
  FrameEventInterposer event_interposer_;
  FrameDestroyInterposer destroy_interposer_;
};

// The frame that contains a widget, or null.
Frame *frame_of(Widget widget);

}  // namespace trellik
