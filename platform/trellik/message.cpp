// Message items: text in a plain or bold face, or a picture.
#include "trellik/message.h"

#include <Xm/Label.h>

#include "detail.h"
#include "trellik/panel.h"

namespace trellik {

// Shows text or a picture in one label widget, which serves as the item's control and so carries
// the item's label itself. Setting a text or a picture switches the widget between string and
// pixmap and ends in a relayout for the new size. The message owns the pixmap it shows and frees
// it when it is replaced or the message is destroyed.
Message *Message::create(Panel &panel, const MessageOptions &options) {
  return adopt(panel, std::unique_ptr<Message>(new Message(panel, options)));
}

Message::Message(Panel &panel, const MessageOptions &options)
    : Item(panel, options.item, LabelPlace::on_control), text_(options.item.label), style_(options.style) {
  Widget label = XtVaCreateWidget("message", xmLabelWidgetClass, box(), XmNrenderTable, detail::render_table(),
                                  XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  set_label_style(style_);
  attach_control(label);
  if (options.picture) set_picture(*options.picture);
}

Message::~Message() { detail::free_pixmap(pixmap_); }

void Message::set_text(const std::string &text, TextStyle style) {
  text_ = text;
  style_ = style;
  XtVaSetValues(control(), XmNlabelType, XmSTRING, nullptr);
  set_label_style(style);
  set_label(text);
}

void Message::set_picture(const IconImage &picture) {
  Pixmap pixmap = detail::make_pixmap(picture, control());
  XtVaSetValues(control(), XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
  // Freed only now that the label shows the new pixmap, so the widget is not left with a freed
  // one.
  detail::free_pixmap(pixmap_);
  pixmap_ = pixmap;
  relayout();
}

}  // namespace trellik
