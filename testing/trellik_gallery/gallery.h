// The gallery: one window with one item of every kind, a pop-up, a canvas
// and a text pane, built only through the toolkit layer. People look at it
// when they change the layer; tests drive it and read its values back.
#pragma once

#include <functional>
#include <string>

#include "trellik/button.h"
#include "trellik/canvas.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/menu.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/slider.h"
#include "trellik/text_field.h"
#include "trellik/text_pane.h"

namespace gallery {

// Every notify is reported as one line: the item's name and what happened.
using Report = std::function<void(const std::string &line)>;

struct Gallery {
  trellik::Frame *frame = nullptr;
  trellik::Panel *controls = nullptr;
  trellik::Message *heading = nullptr;
  trellik::Message *picture = nullptr;
  trellik::Button *press = nullptr;
  trellik::StackChoice *style = nullptr;
  trellik::ExclusiveChoice *align = nullptr;
  trellik::CheckBoxes *options = nullptr;
  trellik::Slider *level = nullptr;
  trellik::NumericField *count = nullptr;
  trellik::TextField *name = nullptr;
  trellik::TextField *password = nullptr;
  trellik::TextField *shown_only = nullptr;
  trellik::ScrollList *list = nullptr;
  trellik::Menu *time_menu = nullptr;
  trellik::MenuButton *time_button = nullptr;
  trellik::TextField *time = nullptr;
  trellik::Button *notice = nullptr;
  trellik::Button *open_popup = nullptr;
  trellik::Group *fields = nullptr;
  trellik::Group *buttons = nullptr;
  trellik::Canvas *canvas = nullptr;
  trellik::TextPane *pane = nullptr;
  trellik::Frame *popup = nullptr;
  trellik::Button *popup_close = nullptr;
  int repaints = 0;
};

// Builds the window (hidden); `icon_dir` holds gallery.icon and gallery.iconmask.
// There is one gallery per process; building it again starts a new one.
Gallery &build(const std::string &icon_dir, Report report);

}  // namespace gallery
