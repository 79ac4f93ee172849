// Text panes: scrolled multi-line text, bounded, optionally copied to a file.
#include "trellik/text_pane.h"

#include <Xm/Text.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "detail.h"
#include "trellik/frame.h"

namespace trellik {
namespace {

// write may take only part of the data, so the loop goes on from where it stopped: of 10 bytes
// with 4 written, 6 are left. An interrupted call is retried; on another error the rest is dropped
// without a report.
void write_all(int fd, const std::string &text) {
  const char *data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

// The widgets are built before the object, because the constructor needs both the text and its
// scrolled window. Only the width stretches when negative; the height is used as given, with 1 as
// the least.
TextPane *TextPane::create(Frame &frame, const TextPaneOptions &options) {
  const int width = detail::area_in(frame, options.x, options.y, options.width, options.height).width;
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
  XtSetArg(args[n], XmNeditable, options.read_only ? False : True), ++n;
  XtSetArg(args[n], XmNwordWrap, False), ++n;
  XtSetArg(args[n], XmNrenderTable, detail::render_table()), ++n;
  XtSetArg(args[n], XmNscrollHorizontal, False), ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, options.read_only ? False : True), ++n;
  Widget text = XmCreateScrolledText(frame.content(), const_cast<char *>("pane"), args, n);
  XtManageChild(text);
  Widget scrolled = XtParent(text);
  // Position and size go on the scrolled window, since that is the direct child of the frame's
  // content.
  XtVaSetValues(scrolled, XmNx, static_cast<Position>(options.x), XmNy, static_cast<Position>(options.y), XmNwidth,
                static_cast<Dimension>(width), XmNheight, static_cast<Dimension>(std::max(options.height, 1)),
                nullptr);
  TextPane *pane = adopt(frame, std::unique_ptr<TextPane>(new TextPane(frame, scrolled, text, options)));
  pane->stretch_to_edges(options.width < 0, false);
  return pane;
}

TextPane::TextPane(Frame &frame, Widget scrolled, Widget text, const TextPaneOptions &options)
    : Object(&frame, scrolled),
      text_(text),
      read_only_(options.read_only),
      memory_limit_(options.memory_limit),
      backing_fd_(options.backing_fd) {}

// The pane owns the descriptor passed in its options and closes it here, so the caller must not
// close it too.
TextPane::~TextPane() {
  if (backing_fd_ >= 0) ::close(backing_fd_);
}

// The file gets the whole text; the memory limit, where 0 means none, applies only to what the
// pane shows.
void TextPane::append(const std::string &text) {
  if (backing_fd_ >= 0) write_all(backing_fd_, text);
  std::string kept = text;
  // A text longer than the limit keeps its tail, the newest part.
  if (memory_limit_ > 0 && kept.size() > memory_limit_) kept.erase(0, kept.size() - memory_limit_);
  std::size_t length = this->length();
  if (memory_limit_ > 0 && length + kept.size() > memory_limit_) {
    // Drops the oldest text to make room: with a limit of 100, 90 shown and 30 new, 90 + 30 - 100
    // = 20 go from the front. The cut is capped at what the pane holds.
    std::size_t cut = std::min(length, length + kept.size() - memory_limit_);
    XmTextReplace(text_, 0, static_cast<XmTextPosition>(cut), const_cast<char *>(""));
  }
  XmTextPosition end = XmTextGetLastPosition(text_);
  XmTextInsert(text_, end, const_cast<char *>(kept.c_str()));
  // The end is read again because the insertion moved it; the caret and the view then follow the
  // newest text.
  end = XmTextGetLastPosition(text_);
  XmTextSetInsertionPosition(text_, end);
  XmTextShowPosition(text_, end);
}

// Empties the pane only; what was already written to the file stays there.
void TextPane::clear() { XmTextSetString(text_, const_cast<char *>("")); }

std::string TextPane::text() const {
  char *value = XmTextGetString(text_);
  std::string text = value ? value : "";
  XtFree(value);
  return text;
}

std::size_t TextPane::length() const { return static_cast<std::size_t>(XmTextGetLastPosition(text_)); }

void TextPane::set_read_only(bool read_only) {
  read_only_ = read_only;
  XtVaSetValues(text_, XmNeditable, read_only ? False : True, XmNcursorPositionVisible, read_only ? False : True,
                nullptr);
}

}  // namespace trellik
