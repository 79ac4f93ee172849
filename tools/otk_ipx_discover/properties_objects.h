// The configuration window: a command frame with the "Add Object
// Connections:" choice above the agent panel.
#pragma once

#include "discover_properties_objects.h"

class properties_objects {
 public:
  virtual ~properties_objects() = default;

  // Creates the frame, its top panel and the agent panel, then fits the frame.
  virtual void objects_initialize(trellik::Frame &owner);
  virtual trellik::Frame *properties_create(trellik::Frame &owner);
  virtual trellik::Panel *properties_top_create(trellik::Frame &owner);
  virtual trellik::ExclusiveChoice *connection_create(trellik::Panel &owner);

  trellik::Frame *properties = nullptr;
  trellik::Panel *properties_top = nullptr;
  trellik::ExclusiveChoice *connection = nullptr;
  discover_properties_objects controls;
};

extern properties_objects Discover_properties;
