/*
 * Builds the main window from top to bottom: an upper panel with the heading, the console pane,
 * and a lower panel with the two buttons. objects_initialize runs the create methods parents
 * first, since a child takes its owner by reference, and stores the pointers through which the
 * process code later fills the pane and relabels the start button. Each control goes through keep
 * with the same help key.
 */
#include "discover_base_objects.h"

#include "base_icon.h"
#include "discover_process.h"
#include "global.h"
#include "messages.h"
#include "properties_objects.h"
#include "trellik/palette.h"
#include "window_instance.h"

// Its control pointers are null until objects_initialize has run; destroy_func tests base for that
// reason.
discover_base_objects Discover_base;

namespace {

constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 380;
// The parts stack by these heights: the pane starts at 45 and the lower panel at 45 + 275 = 320,
// which leaves 60 of the frame's 380 for the buttons. Changing one height means checking the
// others.
constexpr int kUpperPanelHeight = 45;
constexpr int kPaneHeight = 275;
constexpr int kHeadingX = 10, kHeadingY = 20;
constexpr int kStartX = 20, kButtonY = 31;
constexpr int kConfigurationX = 445;
constexpr const char *kHelpKey = "ipx:mainWindow";
constexpr const char *kPaneBackground = "Gray";

}  // namespace

void discover_base_objects::objects_initialize() {
  base = base_create();
  base_control = base_control_create(*base);
  console_header = console_header_create(*base_control);
  output = output_create(*base);
  controls1 = controls1_create(*base);
  discover = discover_create(*controls1);
  Properties = Properties_create(*controls1);
}

trellik::Frame *discover_base_objects::base_create() {
  const BaseIcon &icon = create_base_icon();
  return keep(*this, kHelpKey, trellik::Frame::create({.title = label(ipx::text::kMainTitle),
                                             .width = kFrameWidth,
                                             .height = kFrameHeight,
                                             .icon = &icon.image,
                                             .icon_mask = &icon.mask}));
}

trellik::Panel *discover_base_objects::base_control_create(trellik::Frame &owner) {
  return keep(*this, kHelpKey, trellik::Panel::create(owner, {.height = kUpperPanelHeight}));
}

trellik::Message *discover_base_objects::console_header_create(trellik::Panel &owner) {
  return keep(*this, kHelpKey, trellik::Message::create(
                         owner, {.item = {.x = kHeadingX, .y = kHeadingY, .label = label(ipx::text::kConsoleHeading)},
                                 .style = trellik::TextStyle::bold}));
}

trellik::TextPane *discover_base_objects::output_create(trellik::Frame &owner) {
  // The limit and the log descriptor come from global, which must be set up before the window is
  // built. release() gives the descriptor up to the pane, so this is a step to run once for an
  // opened log.
  trellik::TextPane *pane = trellik::TextPane::create(owner, {.y = kUpperPanelHeight,
                                                              .height = kPaneHeight,
                                                              .read_only = true,
                                                              .memory_limit = static_cast<std::size_t>(global.consoleLimit),
                                                              .backing_fd = global.logFile.release()});
  trellik::set_colors(*pane, kPaneBackground);
  return keep(*this, kHelpKey, pane);
}

trellik::Panel *discover_base_objects::controls1_create(trellik::Frame &owner) {
  return keep(*this, kHelpKey, trellik::Panel::create(owner, {.y = kUpperPanelHeight + kPaneHeight}));
}

trellik::Button *discover_base_objects::discover_create(trellik::Panel &owner) {
  // This label and callback are the idle state only; the process code swaps both while a discovery
  // runs, and puts this pair back afterwards.
  return keep(*this, kHelpKey, trellik::Button::create(
                         owner, {.item = {.x = kStartX, .y = kButtonY, .label = label(ipx::text::kStartDiscover)},
                                 .notify = ipx_discover_callback}));
}

trellik::Button *discover_base_objects::Properties_create(trellik::Panel &owner) {
  return keep(*this, kHelpKey, trellik::Button::create(owner, {.item = {.x = kConfigurationX,
                                                              .y = kButtonY,
                                                              .label = label(ipx::text::kConfigurationButton)},
                                                     .notify = ipx_discover_base_callback}));
}

void ipx_discover_base_callback(trellik::Button &) {
  // The configuration frame must have been created before this button can be pressed, as the
  // pointer is used directly.
  trellik::Frame *frame = Discover_properties.properties;
  frame->show();
  frame->set_title(label(ipx::text::kConfigurationTitle));
}
