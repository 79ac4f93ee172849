// The netmask pop-up "Clrcular Layout Netmask": its controls in creation
// order, each made by its own operation.
#pragma once

#include "trellik/button.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/text_field.h"

// Notify callbacks; each reaches the netmask dialog through the Layout dialog.
void layNetmaskApply_notify_callback(trellik::Button &item);
void layNetmaskReset_notify_callback(trellik::Button &item);
void layNetmaskDefaults_notify_callback(trellik::Button &item);
// Given to the list as its notify option. It also receives the operation and the row, where the
// button callbacks get just the item.
void layNetmaskListNotify(trellik::ScrollList &list, trellik::ListOp op, int row);

class otkdlgmask_layNetmaskPopup_objects {
 public:
  // Virtual so that a derived set can be destroyed through a pointer to this class. It leaves the
  // controls alone.
  virtual ~otkdlgmask_layNetmaskPopup_objects() = default;

  // Creates every control, the pop-up owned by owner.
  virtual void objects_initialize(trellik::Frame *owner);
  virtual trellik::Frame *layNetmaskPopup_create(trellik::Frame *owner);
  virtual trellik::Panel *controls1_create(trellik::Frame *owner);
  virtual trellik::Message *title1_create(trellik::Panel *owner);
  virtual trellik::Message *title2_create(trellik::Panel *owner);
  virtual trellik::Group *grpNetmaskLBTitle_create(trellik::Panel *owner);
  virtual trellik::ScrollList *layNetmaskMainList_create(trellik::Panel *owner);
  virtual trellik::Group *grpNetmaskLBAll_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircFirstIPNet_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircSecondIPNet_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircThirdIPNet_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircFourthIPNet_create(trellik::Panel *owner);
  virtual trellik::Message *message2_create(trellik::Panel *owner);
  virtual trellik::Message *message3_create(trellik::Panel *owner);
  virtual trellik::Message *message4_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustIP_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircFirstNetmask_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircSecondNetmask_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircThirdNetmask_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircFourthNetmask_create(trellik::Panel *owner);
  virtual trellik::Message *message1_create(trellik::Panel *owner);
  virtual trellik::Message *message5_create(trellik::Panel *owner);
  virtual trellik::Message *message6_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustMask_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustFields_create(trellik::Panel *owner);
  virtual trellik::Button *layNetmaskApply_create(trellik::Panel *owner);
  virtual trellik::Button *layNetmaskReset_create(trellik::Panel *owner);
  virtual trellik::Button *layNetmaskDefaults_create(trellik::Panel *owner);
  virtual trellik::Group *grpNetmaskButtons_create(trellik::Panel *owner);
  virtual trellik::Group *grpNetmaskAll_create(trellik::Panel *owner);

  trellik::Frame *layNetmaskPopup = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::Message *title1 = nullptr;
  trellik::Message *title2 = nullptr;
  trellik::Group *grpNetmaskLBTitle = nullptr;
  trellik::ScrollList *layNetmaskMainList = nullptr;
  trellik::Group *grpNetmaskLBAll = nullptr;
  trellik::NumericField *layCircFirstIPNet = nullptr;
  trellik::NumericField *layCircSecondIPNet = nullptr;
  trellik::NumericField *layCircThirdIPNet = nullptr;
  trellik::NumericField *layCircFourthIPNet = nullptr;
  trellik::Message *message2 = nullptr;
  trellik::Message *message3 = nullptr;
  trellik::Message *message4 = nullptr;
  trellik::Group *grpClustIP = nullptr;
  trellik::NumericField *layCircFirstNetmask = nullptr;
  trellik::NumericField *layCircSecondNetmask = nullptr;
  trellik::NumericField *layCircThirdNetmask = nullptr;
  trellik::NumericField *layCircFourthNetmask = nullptr;
  trellik::Message *message1 = nullptr;
  trellik::Message *message5 = nullptr;
  trellik::Message *message6 = nullptr;
  trellik::Group *grpClustMask = nullptr;
  trellik::Group *grpClustFields = nullptr;
  trellik::Button *layNetmaskApply = nullptr;
  trellik::Button *layNetmaskReset = nullptr;
  trellik::Button *layNetmaskDefaults = nullptr;
  trellik::Group *grpNetmaskButtons = nullptr;
  trellik::Group *grpNetmaskAll = nullptr;
};

// Defined once in the matching source file, so users of this header share one set.
extern otkdlgmask_layNetmaskPopup_objects Otkdlgmask_layNetmaskPopup;
