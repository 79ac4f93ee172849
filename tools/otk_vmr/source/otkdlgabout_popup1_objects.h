// The About pop-up's control set: a picture and a few lines about the program.
#pragma once

#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"

// Size at creation for both the frame and the panel; objects_initialize fits both afterwards, so
// the final size can differ.
inline constexpr int kAboutWidth = 345;
inline constexpr int kAboutHeight = 385;

// Holds the pop-up's controls and the virtual operations that make them, so a derived set can
// replace a single control without repeating the rest.
class otkdlgabout_popup1_objects {
 public:
  virtual ~otkdlgabout_popup1_objects() = default;
  // Creates every control in table order, the pop-up owned by owner.
  virtual void objects_initialize(trellik::Frame *owner);

  // A create operation only returns its control; objects_initialize is what stores it in the field
  // of the same name.
  virtual trellik::Frame *popup1_create(trellik::Frame *owner);
  virtual trellik::Panel *controls1_create(trellik::Frame *owner);
  virtual trellik::Message *message6_create(trellik::Panel *owner);
  virtual trellik::Message *message8_create(trellik::Panel *owner);
  virtual trellik::Message *versionString_create(trellik::Panel *owner);
  // Group operations read their members from the fields below, so those must be stored first.
  virtual trellik::Group *grpAboutTop_create(trellik::Panel *owner);
  virtual trellik::Message *message11_create(trellik::Panel *owner);
  virtual trellik::Message *message10_create(trellik::Panel *owner);
  virtual trellik::Message *message12_create(trellik::Panel *owner);
  virtual trellik::Group *grpAboutBottom_create(trellik::Panel *owner);
  virtual trellik::Group *grpAbout_create(trellik::Panel *owner);

  // Null until objects_initialize; the About callback tests popup1 for that. The destructor
  // deletes none of the controls.
  trellik::Frame *popup1 = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::Message *message6 = nullptr;
  trellik::Message *message8 = nullptr;
  trellik::Message *versionString = nullptr;
  trellik::Group *grpAboutTop = nullptr;
  trellik::Message *message11 = nullptr;
  trellik::Message *message10 = nullptr;
  trellik::Message *message12 = nullptr;
  trellik::Group *grpAboutBottom = nullptr;
  trellik::Group *grpAbout = nullptr;
};

extern otkdlgabout_popup1_objects Otkdlgabout_popup1_objects;
