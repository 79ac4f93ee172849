// The grouping pop-up "Circular Layout Grouping": its controls in creation
// order, each made by its own operation.
#pragma once

#include "trellik/button.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/text_field.h"

// Notify callbacks; each reaches the grouping dialog through the Layout dialog.
void layClusterListSortBy_notify_callback(trellik::Choice &item, int value);
// Given to the filter choice at creation, so its signature must fit trellik::ChoiceNotify, as that
// of the sort callback must.
void layClusterListFilter_notify_callback(trellik::Choice &item, int value);
// One callback for all operations of the main list; op tells them apart and row names the row
// concerned.
void layClusterListNotify(trellik::ScrollList &list, trellik::ListOp op, int row);
// The four button callbacks get just the button; what else they need has to be reached from it or
// from global state.
void layClusterListRefresh_notify_callback(trellik::Button &item);
void layClusterListResetGroup_notify_callback(trellik::Button &item);
void layClusterApply_notify_callback(trellik::Button &item);
void layClusterReset_notify_callback(trellik::Button &item);

// Gathers the controls of the grouping pop-up with one virtual operation for each. A derived set
// can override one operation, and objects_initialize will then store what the override returns.
class otkdlgcluster_layClusterPopup1_objects {
 public:
  virtual ~otkdlgcluster_layClusterPopup1_objects() = default;

  // Creates every control, the pop-up owned by owner.
  virtual void objects_initialize(trellik::Frame *owner);
  // The create operations return the new control and leave the fields alone, so calling one by
  // itself does not replace the control already stored.
  virtual trellik::Frame *layClusterPopup1_create(trellik::Frame *owner);
  virtual trellik::Panel *controls1_create(trellik::Frame *owner);
  virtual trellik::StackChoice *layClusterListSortBy_create(trellik::Panel *owner);
  virtual trellik::StackChoice *layClusterListFilter_create(trellik::Panel *owner);
  // Reads layClusterListSortBy and layClusterListFilter, which must be stored before the call. The
  // other group operations depend on their own members in the same way.
  virtual trellik::Group *grpClustSort_create(trellik::Panel *owner);
  virtual trellik::Message *title1_create(trellik::Panel *owner);
  virtual trellik::Message *title2_create(trellik::Panel *owner);
  virtual trellik::Message *title3_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustLBTitle_create(trellik::Panel *owner);
  virtual trellik::ScrollList *layClusterMainList_create(trellik::Panel *owner);
  // Joins a group and a control: the row of titles and the main list.
  virtual trellik::Group *group1_create(trellik::Panel *owner);
  virtual trellik::Button *layClusterListRefresh_create(trellik::Panel *owner);
  virtual trellik::Button *layClusterListResetGroup_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustLBButtons_create(trellik::Panel *owner);
  virtual trellik::TextField *layClusterNodeNameField_create(trellik::Panel *owner);
  virtual trellik::TextField *layClusterOTKNodeTypeField_create(trellik::Panel *owner);
  virtual trellik::TextField *layClusterNodeIPAddressField_create(trellik::Panel *owner);
  // The only detail field that is numeric; its number is limited to 0 to 999 when it is created.
  virtual trellik::NumericField *layClusterNodeGroupField_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustNameFields_create(trellik::Panel *owner);
  virtual trellik::Button *layClusterApply_create(trellik::Panel *owner);
  virtual trellik::Button *layClusterReset_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustApply_create(trellik::Panel *owner);
  // The outermost group, made from five inner groups, so it can only be called when those are
  // stored.
  virtual trellik::Group *grpClustAll_create(trellik::Panel *owner);

  // Plain pointers, null before objects_initialize. The default destructor deletes none of them,
  // and a second objects_initialize overwrites them without deleting the earlier controls.
  trellik::Frame *layClusterPopup1 = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::StackChoice *layClusterListSortBy = nullptr;
  trellik::StackChoice *layClusterListFilter = nullptr;
  trellik::Group *grpClustSort = nullptr;
  trellik::Message *title1 = nullptr;
  trellik::Message *title2 = nullptr;
  trellik::Message *title3 = nullptr;
  trellik::Group *grpClustLBTitle = nullptr;
  trellik::ScrollList *layClusterMainList = nullptr;
  trellik::Group *group1 = nullptr;
  trellik::Button *layClusterListRefresh = nullptr;
  trellik::Button *layClusterListResetGroup = nullptr;
  trellik::Group *grpClustLBButtons = nullptr;
  trellik::TextField *layClusterNodeNameField = nullptr;
  trellik::TextField *layClusterOTKNodeTypeField = nullptr;
  trellik::TextField *layClusterNodeIPAddressField = nullptr;
  trellik::NumericField *layClusterNodeGroupField = nullptr;
  trellik::Group *grpClustNameFields = nullptr;
  trellik::Button *layClusterApply = nullptr;
  trellik::Button *layClusterReset = nullptr;
  trellik::Group *grpClustApply = nullptr;
  // Holds the whole arrangement, so a new block of controls has to be added to its member list to
  // take part.
  trellik::Group *grpClustAll = nullptr;
};

// Defined once in the .cpp file; code that includes this header shares that single set.
extern otkdlgcluster_layClusterPopup1_objects Otkdlgcluster_layClusterPopup1;
