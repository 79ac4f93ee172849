/*
 * Builds the configuration window from the outside in: the command frame, a top panel holding the
 * connections choice, then the agent panel's controls. Each creation step passes its control
 * through keep with the same help key, and the result is stored in a member that the next step
 * uses as owner.
 */
#include "properties_objects.h"

#include "messages.h"
#include "properties_handlers.h"
#include "window_instance.h"

// The single instance of the window; the handlers use its frame as the owner of their notices.
properties_objects Discover_properties;

namespace {

constexpr const char *kHelpKey = "ipx:discoverconfigPanel";
constexpr int kFrameWidth = 415;
constexpr int kFrameHeight = 550;
constexpr int kTopPanelHeight = 40;
constexpr int kConnectionX = 75, kConnectionY = 5;

}  // namespace

// The order matters: each control needs its owner to exist, and fit comes last so that it sees all
// the panels.
void properties_objects::objects_initialize(trellik::Frame &owner) {
  properties = properties_create(owner);
  properties_top = properties_top_create(*properties);
  connection = connection_create(*properties_top);
  controls.objects_initialize(*properties);
  properties->fit();
}

trellik::Frame *properties_objects::properties_create(trellik::Frame &owner) {
  return keep(*this, kHelpKey,
              trellik::Frame::create({.owner = &owner,
                                      .kind = trellik::FrameKind::command,
                                      .title = label(ipx::text::kConfigurationTitle),
                                      .width = kFrameWidth,
                                      .height = kFrameHeight,
                                      .default_panel = false}));
}

trellik::Panel *properties_objects::properties_top_create(trellik::Frame &owner) {
  return keep(*this, kHelpKey, trellik::Panel::create(owner, {.height = kTopPanelHeight}));
}

// connect_callback works on the index, so Yes must stay first and No second.
trellik::ExclusiveChoice *properties_objects::connection_create(trellik::Panel &owner) {
  return keep(*this, kHelpKey,
              trellik::ExclusiveChoice::create(
                  owner, {.item = {.x = kConnectionX, .y = kConnectionY, .label = label(ipx::text::kAddConnections)},
                          .choices = {label(ipx::text::kYes), label(ipx::text::kNo)},
                          .notify = connect_callback}));
}
