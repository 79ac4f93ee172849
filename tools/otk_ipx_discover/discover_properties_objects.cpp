/*
 * Builds the configuration panel: the agent list and its buttons, the agent's fields, the schedule
 * controls, and Apply and Reset. objects_initialize makes the panel first and then its items,
 * whose create methods hand a position, a label and a callback to a small shared builder or
 * straight to the toolkit. A time menu has to be stored in its field before the menu button beside
 * it is made, because the button's create method reads that field. Aligning and fitting come last,
 * and set_schedule_active later switches the schedule controls as one group.
 */
#include "discover_properties_objects.h"

#include "messages.h"
#include "properties_handlers.h"
#include "schedule_fields.h"
#include "window_instance.h"

namespace {

constexpr const char *kHelpKey = "ipx:discoverconfigPanel";
constexpr int kPanelX = 15, kPanelY = 45;
constexpr int kListWidth = 290, kListRows = 4;
// One value_x for each block keeps its values in a column, however long the translated labels are.
constexpr int kAgentValueX = 140, kScheduleValueX = 100;
constexpr int kAgentShown = 20, kDateShown = 12, kTimeShown = 8;
// Separate from the shown lengths: a field that shows 20, 12 or 8 still accepts up to 80, so long
// entries scroll instead of being cut to the visible width.
constexpr int kStoredLength = 80;
constexpr int kTimeMenuColumns = 4;
constexpr int kMenuButtonX = 228, kAmPmX = 290;
// A row's text field and menu button take the same constant, as does the AM/PM choice in the start
// and stop rows. Changing kStartTimeY from 390 moves all three of that row together.
constexpr int kStartTimeY = 390, kStopTimeY = 420, kPeriodY = 450;

// The create methods fill this by position, so the order of the members matters. {10, 140, text,
// kAgentValueX, kAgentShown, true} means x 10, y 140, the value at 140, 20 shown, active; two
// swapped numbers would still compile.
struct FieldPlace {
  int x, y;
  const char *text;
  int value_x;
  int shown;
  bool active;
};

// Used for all the text fields of the panel, so a change here reaches both the agent and the
// schedule fields. Masking is off unless the caller asks for it.
trellik::TextField *text_field(discover_properties_objects &set, trellik::Panel &owner, const FieldPlace &place,
                               trellik::TextNotify notify, bool masked = false) {
  return keep(set, kHelpKey,
              trellik::TextField::create(owner, {.item = {.x = place.x,
                                                          .y = place.y,
                                                          .label = label(place.text),
                                                          .value_x = place.value_x,
                                                          .active = place.active},
                                                 .shown_length = place.shown,
                                                 .stored_length = kStoredLength,
                                                 .masked = masked,
                                                 .notify = std::move(notify)}));
}

// The caller must say whether the button starts active, as some buttons have nothing to act on at
// first.
trellik::Button *button(discover_properties_objects &set, trellik::Panel &owner, int x, int y, const char *text,
                        bool active, trellik::ButtonNotify notify) {
  return keep(set, kHelpKey,
              trellik::Button::create(owner, {.item = {.x = x, .y = y, .label = label(text), .active = active},
                                              .notify = std::move(notify)}));
}

// The start, stop and period menus get the same entries and differ only in their callback. A menu
// takes no position, because it is opened from the menu button it is attached to. Each entry is
// passed through label before the menu is made.
trellik::Menu *time_menu(discover_properties_objects &set, trellik::Panel &owner, trellik::MenuNotify notify) {
  std::vector<std::string> entries;
  for (const std::string &entry : ipx::schedule::timeMenuEntries()) entries.push_back(label(entry.c_str()));
  return keep(set, kHelpKey,
              trellik::Menu::create(owner, {.entries = entries, .columns = kTimeMenuColumns, .notify = std::move(notify)}));
}

// The menu must exist by now: the pointer is passed on as it stands, so a menu field filled in
// later would not reach the button.
trellik::MenuButton *menu_button(discover_properties_objects &set, trellik::Panel &owner, int y, trellik::Menu *menu) {
  return keep(set, kHelpKey, trellik::MenuButton::create(owner, {.item = {.x = kMenuButtonX, .y = y}, .menu = menu}));
}

// AM is choice 0 and PM is choice 1, an order the callbacks depend on if they go by index. It
// starts inactive, like the text fields of the schedule.
trellik::ExclusiveChoice *am_pm_choice(discover_properties_objects &set, trellik::Panel &owner, int y,
                                       trellik::ChoiceNotify notify) {
  return keep(set, kHelpKey,
              trellik::ExclusiveChoice::create(owner, {.item = {.x = kAmPmX, .y = y, .active = false},
                                                       .choices = {label(ipx::text::kAm), label(ipx::text::kPm)},
                                                       .notify = std::move(notify)}));
}

}  // namespace

void discover_properties_objects::objects_initialize(trellik::Frame &owner) {
  discover_control = discover_control_create(owner);
  trellik::Panel &panel = *discover_control;
  export_service = export_service_create(panel);
  scroll_list = scroll_list_create(panel);
  add_button = add_button_create(panel);
  change_button = change_button_create(panel);
  remove_button = remove_button_create(panel);
  server_name = server_name_create(panel);
  nxis_passwd = nxis_passwd_create(panel);
  confirm_passwd = confirm_passwd_create(panel);
  ip_address = ip_address_create(panel);
  schedule_discover = schedule_discover_create(panel);
  format_choice = format_choice_create(panel);
  start_date = start_date_create(panel);
  stop_date = stop_date_create(panel);
  start_time = start_time_create(panel);
  start_time_choice_menu = start_time_choice_menu_create(panel);
  start_time_choice = start_time_choice_create(panel);
  start_am_choice = start_am_choice_create(panel);
  stop_time = stop_time_create(panel);
  stop_time_choice_menu = stop_time_choice_menu_create(panel);
  stop_time_choice = stop_time_choice_create(panel);
  stop_am_choice = stop_am_choice_create(panel);
  period_time = period_time_create(panel);
  period_time_choice_menu = period_time_choice_menu_create(panel);
  period_choice = period_choice_create(panel);
  apply_button = apply_button_create(panel);
  reset_button = reset_button_create(panel);
  // Positions must be settled before fit() runs, since it sizes the panel, created as 1 by 1,
  // around the items. An item added to the panel belongs above these two calls.
  discover_button_align();
  panel.fit();
}

trellik::Panel *discover_properties_objects::discover_control_create(trellik::Frame &owner) {
  // Fitted to its items once they are made, so it does not follow the frame's edges.
  return keep(*this, kHelpKey,
              trellik::Panel::create(owner, {.x = kPanelX, .y = kPanelY, .width = 1, .height = 1, .border = true}));
}

// A bold heading and not an input, though the process code switches it off and on together with
// the controls below it.
trellik::Message *discover_properties_objects::export_service_create(trellik::Panel &owner) {
  return keep(*this, kHelpKey,
              trellik::Message::create(owner, {.item = {.x = 10, .y = 15, .label = label(ipx::text::kAgentHeading)},
                                               .style = trellik::TextStyle::bold}));
}

// The list is created without rows; list_callback is told of what happens in it.
trellik::ScrollList *discover_properties_objects::scroll_list_create(trellik::Panel &owner) {
  return keep(*this, kHelpKey,
              trellik::ScrollList::create(
                  owner, {.item = {.x = 10, .y = 30}, .width = kListWidth, .rows_shown = kListRows, .notify = list_callback}));
}

trellik::Button *discover_properties_objects::add_button_create(trellik::Panel &owner) {
  return button(*this, owner, 330, 30, ipx::text::kAdd, true, add_callback);
}

trellik::Button *discover_properties_objects::change_button_create(trellik::Panel &owner) {
  // Starts inactive, as Remove does: an empty list offers no agent to change or remove. Add needs
  // no row and is active from the start.
  return button(*this, owner, 330, 55, ipx::text::kChange, false, change_callback);
}

trellik::Button *discover_properties_objects::remove_button_create(trellik::Panel &owner) {
  return button(*this, owner, 330, 80, ipx::text::kRemove, false, remove_callback);
}

trellik::TextField *discover_properties_objects::server_name_create(trellik::Panel &owner) {
  // The four agent fields stand 30 apart, at 140, 170, 200 and 230, and the schedule rows from 300
  // to 450 keep the same step. A field put between them means moving every row below it.
  return text_field(*this, owner, {10, 140, ipx::text::kServerName, kAgentValueX, kAgentShown, true},
                    server_name_callback);
}

trellik::TextField *discover_properties_objects::nxis_passwd_create(trellik::Panel &owner) {
  // The last argument masks the typed text. confirm_passwd_create passes it too, so neither entry
  // of the password can be read on the screen.
  return text_field(*this, owner, {10, 170, ipx::text::kEnterPassword, kAgentValueX, kAgentShown, true},
                    nxis_passwd_callback, true);
}

trellik::TextField *discover_properties_objects::confirm_passwd_create(trellik::Panel &owner) {
  return text_field(*this, owner, {10, 200, ipx::text::kConfirmPassword, kAgentValueX, kAgentShown, true},
                    confirm_passwd_callback, true);
}

trellik::TextField *discover_properties_objects::ip_address_create(trellik::Panel &owner) {
  return text_field(*this, owner, {10, 230, ipx::text::kIpAddress, kAgentValueX, kAgentShown, true},
                    ip_address_callback);
}

trellik::CheckBoxes *discover_properties_objects::schedule_discover_create(trellik::Panel &owner) {
  // A set with a single box, so it works as one on/off switch; the item's label names it and the
  // choice itself carries no text.
  return keep(*this, kHelpKey,
              trellik::CheckBoxes::create(owner, {.item = {.x = 10, .y = 270, .label = label(ipx::text::kScheduleDiscover)},
                                                  .choices = {""},
                                                  .notify = schedule_callback}));
}

trellik::StackChoice *discover_properties_objects::format_choice_create(trellik::Panel &owner) {
  // The entries follow the first two values of DateFormat, so choice 0 is month first and choice 1
  // is day first. The two formats that begin with the year are not offered, and reordering the
  // entries would break this match.
  return keep(*this, kHelpKey,
              trellik::StackChoice::create(
                  owner, {.item = {.x = 50, .y = 300, .label = label(ipx::text::kDateFormat), .active = false},
                          .choices = {label(ipx::text::kMonthDayYear), label(ipx::text::kDayMonthYear)},
                          .notify = date_format_callback}));
}

trellik::TextField *discover_properties_objects::start_date_create(trellik::Panel &owner) {
  // 12 shown leaves room for a full date with a four-digit year: 12/31/1995 takes 10.
  return text_field(*this, owner, {50, 330, ipx::text::kStartDate, kScheduleValueX, kDateShown, false},
                    start_date_callback);
}

trellik::TextField *discover_properties_objects::stop_date_create(trellik::Panel &owner) {
  return text_field(*this, owner, {50, 360, ipx::text::kStopDate, kScheduleValueX, kDateShown, false},
                    stop_date_callback);
}

trellik::TextField *discover_properties_objects::start_time_create(trellik::Panel &owner) {
  return text_field(*this, owner, {50, kStartTimeY, ipx::text::kStartTime, kScheduleValueX, kTimeShown, false},
                    start_time_callback);
}

trellik::Menu *discover_properties_objects::start_time_choice_menu_create(trellik::Panel &owner) {
  return time_menu(*this, owner, start_time_choice_menu_callback);
}

trellik::MenuButton *discover_properties_objects::start_time_choice_create(trellik::Panel &owner) {
  // Relies on start_time_choice_menu having been stored by the previous step of
  // objects_initialize; the stop and period buttons rely on their own menus in the same way.
  return menu_button(*this, owner, kStartTimeY, start_time_choice_menu);
}

trellik::ExclusiveChoice *discover_properties_objects::start_am_choice_create(trellik::Panel &owner) {
  return am_pm_choice(*this, owner, kStartTimeY, start_ampm_choice_callback);
}

trellik::TextField *discover_properties_objects::stop_time_create(trellik::Panel &owner) {
  return text_field(*this, owner, {50, kStopTimeY, ipx::text::kStopTime, kScheduleValueX, kTimeShown, false},
                    stop_time_callback);
}

trellik::Menu *discover_properties_objects::stop_time_choice_menu_create(trellik::Panel &owner) {
  return time_menu(*this, owner, stop_time_choice_menu_callback);
}

trellik::MenuButton *discover_properties_objects::stop_time_choice_create(trellik::Panel &owner) {
  return menu_button(*this, owner, kStopTimeY, stop_time_choice_menu);
}

trellik::ExclusiveChoice *discover_properties_objects::stop_am_choice_create(trellik::Panel &owner) {
  return am_pm_choice(*this, owner, kStopTimeY, stop_ampm_choice_callback);
}

trellik::TextField *discover_properties_objects::period_time_create(trellik::Panel &owner) {
  // This row has a field and a menu button but no AM/PM choice, unlike the start and stop rows
  // above it.
  return text_field(*this, owner, {50, kPeriodY, ipx::text::kPeriodTime, kScheduleValueX, kTimeShown, false},
                    period_time_callback);
}

trellik::Menu *discover_properties_objects::period_time_choice_menu_create(trellik::Panel &owner) {
  return time_menu(*this, owner, period_time_choice_menu_callback);
}

trellik::MenuButton *discover_properties_objects::period_choice_create(trellik::Panel &owner) {
  // Despite the name this is a menu button, the counterpart of start_time_choice, and not a set of
  // choices like start_am_choice.
  return menu_button(*this, owner, kPeriodY, period_time_choice_menu);
}

trellik::Button *discover_properties_objects::apply_button_create(trellik::Panel &owner) {
  // Apply and Reset share y 490, 40 below the period row. Both are active from the start, and the
  // process code turns them off while a discovery runs.
  return button(*this, owner, 130, 490, ipx::text::kApply, true, apply_callback);
}

trellik::Button *discover_properties_objects::reset_button_create(trellik::Panel &owner) {
  return button(*this, owner, 225, 490, ipx::text::kReset, true, reset_callback);
}

// Holds the three menus as well as the buttons that open them. The schedule_discover box is left
// out, because it has to stay usable while the rest is off. The pointers are read at the time of
// the call, so objects_initialize must have run before. A new schedule control has to be added
// here to be switched with the others.
std::vector<trellik::Object *> discover_properties_objects::schedule_items() const {
  return {format_choice,     start_date,        stop_date,         start_time,     stop_time,
          period_time,       start_time_choice_menu, stop_time_choice_menu, period_time_choice_menu,
          start_time_choice, stop_time_choice,  period_choice,     start_am_choice, stop_am_choice};
}

// Gives all 14 items the same state. As activate_discover_properties leaves the schedule's fields
// and choices off after a run, this call can bring them back.
void discover_properties_objects::set_schedule_active(bool active) {
  for (trellik::Object *item : schedule_items()) item->set_active(active);
}
