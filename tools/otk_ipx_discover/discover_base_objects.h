// The main window: the console pane that shows the discovery process's
// lines, "Start Discover" and "Configuration ...".
#pragma once

#include "trellik/button.h"
#include "trellik/frame.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/text_pane.h"

class discover_base_objects {
 public:
  virtual ~discover_base_objects() = default;

  // Creates every control in field order.
  virtual void objects_initialize();
  virtual trellik::Frame *base_create();
  virtual trellik::Panel *base_control_create(trellik::Frame &owner);
  virtual trellik::Message *console_header_create(trellik::Panel &owner);
  virtual trellik::TextPane *output_create(trellik::Frame &owner);
  virtual trellik::Panel *controls1_create(trellik::Frame &owner);
  virtual trellik::Button *discover_create(trellik::Panel &owner);
  virtual trellik::Button *Properties_create(trellik::Panel &owner);

  trellik::Frame *base = nullptr;
  trellik::Panel *base_control = nullptr;
  trellik::Message *console_header = nullptr;
  trellik::TextPane *output = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::Button *discover = nullptr;
  trellik::Button *Properties = nullptr;
};

extern discover_base_objects Discover_base;

// "Configuration ...": shows the configuration window.
void ipx_discover_base_callback(trellik::Button &button);
