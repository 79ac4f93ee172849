// The configuration window's item panel: the agent list with Add, Change
// and Remove, the agent's fields, its schedule, Apply and Reset.
#pragma once

#include <vector>

#include "trellik/button.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/menu.h"
#include "trellik/message.h"
#include "trellik/object.h"
#include "trellik/panel.h"
#include "trellik/scroll_list.h"
#include "trellik/text_field.h"

// Declares one virtual creation function and one public pointer for each control of the panel, so
// a derived class can replace the making of a single control and leave the rest alone. Control
// starts in objects_initialize, which makes the panel from the frame and then the controls on that
// panel, in field order. Until that has run the pointers are null, so callbacks and
// set_schedule_active have nothing to work on. The pointers are raw and the destructor is
// defaulted, so destroying this object deletes none of the controls. The schedule functions treat
// a group of these controls as one unit.
class discover_properties_objects {
 public:
  // Virtual so that deleting a derived panel through a pointer to this class runs the derived
  // destructor too.
  virtual ~discover_properties_objects() = default;

  // Creates the panel and every control on it in field order, then fits the panel.
  virtual void objects_initialize(trellik::Frame &owner);
  // The one creation function that takes the frame. The others take a panel, so this one has to
  // run first to give them their owner.
  virtual trellik::Panel *discover_control_create(trellik::Frame &owner);
  virtual trellik::Message *export_service_create(trellik::Panel &owner);
  virtual trellik::ScrollList *scroll_list_create(trellik::Panel &owner);
  virtual trellik::Button *add_button_create(trellik::Panel &owner);
  virtual trellik::Button *change_button_create(trellik::Panel &owner);
  virtual trellik::Button *remove_button_create(trellik::Panel &owner);
  virtual trellik::TextField *server_name_create(trellik::Panel &owner);
  virtual trellik::TextField *nxis_passwd_create(trellik::Panel &owner);
  virtual trellik::TextField *confirm_passwd_create(trellik::Panel &owner);
  virtual trellik::TextField *ip_address_create(trellik::Panel &owner);
  virtual trellik::CheckBoxes *schedule_discover_create(trellik::Panel &owner);
  virtual trellik::StackChoice *format_choice_create(trellik::Panel &owner);
  virtual trellik::TextField *start_date_create(trellik::Panel &owner);
  virtual trellik::TextField *stop_date_create(trellik::Panel &owner);
  virtual trellik::TextField *start_time_create(trellik::Panel &owner);
  // The menu comes before the menu button that goes with it, so it already exists when the button
  // is created. The stop time and the period follow the same order.
  virtual trellik::Menu *start_time_choice_menu_create(trellik::Panel &owner);
  virtual trellik::MenuButton *start_time_choice_create(trellik::Panel &owner);
  virtual trellik::ExclusiveChoice *start_am_choice_create(trellik::Panel &owner);
  virtual trellik::TextField *stop_time_create(trellik::Panel &owner);
  virtual trellik::Menu *stop_time_choice_menu_create(trellik::Panel &owner);
  virtual trellik::MenuButton *stop_time_choice_create(trellik::Panel &owner);
  virtual trellik::ExclusiveChoice *stop_am_choice_create(trellik::Panel &owner);
  // The period has a text field and a menu button but no exclusive choice, unlike the start and
  // stop times, so code that handles the three alike must allow for the difference.
  virtual trellik::TextField *period_time_create(trellik::Panel &owner);
  virtual trellik::Menu *period_time_choice_menu_create(trellik::Panel &owner);
  virtual trellik::MenuButton *period_choice_create(trellik::Panel &owner);
  virtual trellik::Button *apply_button_create(trellik::Panel &owner);
  virtual trellik::Button *reset_button_create(trellik::Panel &owner);
  // The builder's alignment step; the positions above are final.
  virtual void discover_button_align() {}

  // The schedule items, made active or inactive together.
  std::vector<trellik::Object *> schedule_items() const;
  void set_schedule_active(bool active);

  // Being first in field order, the panel is there before any control that needs it as owner.
  trellik::Panel *discover_control = nullptr;
  trellik::Message *export_service = nullptr;
  trellik::ScrollList *scroll_list = nullptr;
  trellik::Button *add_button = nullptr;
  trellik::Button *change_button = nullptr;
  trellik::Button *remove_button = nullptr;
  trellik::TextField *server_name = nullptr;
  trellik::TextField *nxis_passwd = nullptr;
  trellik::TextField *confirm_passwd = nullptr;
  trellik::TextField *ip_address = nullptr;
  trellik::CheckBoxes *schedule_discover = nullptr;
  trellik::StackChoice *format_choice = nullptr;
  trellik::TextField *start_date = nullptr;
  trellik::TextField *stop_date = nullptr;
  trellik::TextField *start_time = nullptr;
  // Field order is also creation order. A new menu belongs above the button that shows it, here
  // and in the list of creation functions.
  trellik::Menu *start_time_choice_menu = nullptr;
  trellik::MenuButton *start_time_choice = nullptr;
  trellik::ExclusiveChoice *start_am_choice = nullptr;
  trellik::TextField *stop_time = nullptr;
  trellik::Menu *stop_time_choice_menu = nullptr;
  trellik::MenuButton *stop_time_choice = nullptr;
  trellik::ExclusiveChoice *stop_am_choice = nullptr;
  trellik::TextField *period_time = nullptr;
  trellik::Menu *period_time_choice_menu = nullptr;
  trellik::MenuButton *period_choice = nullptr;
  trellik::Button *apply_button = nullptr;
  trellik::Button *reset_button = nullptr;
  // The date format last chosen: 0 month/day/year, 1 day/month/year.
  int dateFormat = 0;
};
