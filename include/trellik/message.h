// Message items: a text, plain or bold, or a one-bit picture.
#pragma once

#include "trellik/icon_file.h"
#include "trellik/item.h"

namespace trellik {

struct MessageOptions {
  ItemPlace item{};  // the label is the message's text
  TextStyle style = TextStyle::plain;
  const IconImage *picture = nullptr;
};

class Message : public Item {
 public:
  static Message *create(Panel &panel, const MessageOptions &options);
  ~Message() override;
  void set_text(const std::string &text, TextStyle style);
  const std::string &text() const { return text_; }
  TextStyle style() const { return style_; }
  void set_picture(const IconImage &picture);
  bool has_picture() const { return pixmap_ != 0; }
  // A text message is a label of its own: in a column aligned on the labels
  // it ends where the other labels end.
  int label_width() const override { return has_picture() ? 0 : width(); }

 private:
  Message(Panel &panel, const MessageOptions &options);
  std::string text_;
  TextStyle style_;
  Pixmap pixmap_ = 0;
};

}  // namespace trellik
