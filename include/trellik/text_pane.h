// Text panes: a scrolled, multi-line text in a frame, optionally read-only,
// bounded in size and copied into a file as it grows.
#pragma once

#include <cstddef>
#include <string>

#include "trellik/object.h"

namespace trellik {

class Frame;

struct TextPaneOptions {
  int x = 0;
  int y = 0;
  int width = -1;   // -1: to the frame's right edge
  int height = 100;
  bool read_only = false;
  std::size_t memory_limit = 0;  // bytes kept; 0 for no limit
  // An open descriptor the pane's text is also written to; the pane closes it.
  int backing_fd = -1;
};

class TextPane : public Object {
 public:
  static TextPane *create(Frame &frame, const TextPaneOptions &options);
  ~TextPane() override;

  // Appends at the end and keeps the insertion point there. When the limit
  // would be passed, the oldest text goes first.
  void append(const std::string &text);
  void clear();
  std::string text() const;
  std::size_t length() const;
  void set_read_only(bool read_only);
  bool read_only() const { return read_only_; }
  std::size_t memory_limit() const { return memory_limit_; }
  Widget text_widget() const { return text_; }

 private:
  TextPane(Frame &frame, Widget scrolled, Widget text, const TextPaneOptions &options);
  Widget text_;
  bool read_only_;
  std::size_t memory_limit_;
  int backing_fd_;
};

}  // namespace trellik
