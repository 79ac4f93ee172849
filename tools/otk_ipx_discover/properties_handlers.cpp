/*
 * Runs the configuration window's form: each handler finds the control set its control belongs to
 * and moves data between the entry fields, the scroll list and the global server list. Rows and
 * records are tied together by the server name alone, so the lookups go from a row's text to a
 * record and names must stay unique. Add and Change first build a whole record from the fields,
 * converting the schedule entries to their stored forms, and only then touch the list. The text
 * handlers check single entries, and a refused one is reported in a notice and emptied.
 */
#include "properties_handlers.h"

#include <cstring>
#include <string>

#include "date_spec.h"
#include "global.h"
#include "ipx_results.h"
#include "messages.h"
#include "properties_objects.h"
#include "schedule_fields.h"
#include "time_spec.h"
#include "trellik/notice.h"
#include "window_instance.h"

namespace {

namespace schedule = ipx::schedule;
using Set = discover_properties_objects;

// Index 0 of the am/pm choices; choose_day_suffix reads every other index as pm.
constexpr int kMorning = 0;
constexpr int kAfternoonFlag = 1;
constexpr char kDateSeparator = '/';

// Lets a handler reach the other fields of the form from whichever control called it.
Set &set_of(const trellik::Object &control) { return control_set_of<Set>(control); }

// Every notice of this window: on the configuration frame, one "Continue".
void notice(const char *message, const std::string *value = nullptr) {
  // With no value, the null pointer makes create_popup_notice show the message alone. The index of
  // the pressed button is dropped, since there is only one.
  create_popup_notice(Discover_properties.properties, message, value ? value->c_str() : nullptr,
                      ipx::text::kContinue, nullptr);
}

// Linear search by exact name. The pointer is borrowed from the list, so it is valid only while
// the record exists; null means no record has that name.
Server *find_record(const std::string &name) {
  for (auto &record : list)
    if (serverFieldText(record->name) == name) return record.get();
  return nullptr;
}

// Puts the record at the front of the server list when it starts on the
// front date, at its end otherwise.
void place_record(std::unique_ptr<Server> record) {
  // Compares the stored form of the date, so the record must already have gone through
  // storedStartDate.
  if (serverFieldText(record->startDate) == schedule::kFrontStartDate)
    list.push_front(std::move(record));
  else
    list.push_back(std::move(record));
}

// Takes a record out by identity, not by name, and hands its ownership to the caller. The answer
// is null when the pointer is not in the list, null itself included.
std::unique_ptr<Server> take_record(const Server *wanted) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != wanted) continue;
    // Moved out before the erase, because erasing the element would otherwise destroy the record
    // with it.
    std::unique_ptr<Server> taken = std::move(*it);
    list.erase(it);
    return taken;
  }
  return nullptr;
}

// Copies one entry into its record field; a longer entry is refused with a
// notice naming the field, never showing its text.
template <std::size_t Width>
bool store(char (&field)[Width], const std::string &text, const trellik::TextField &from) {
  // Width is deduced from the array, so the limit follows the field's declaration if its size
  // changes.
  if (copyServerField(field, Width, text.c_str())) return true;
  notice(ipx::text::kEntryTooLong, &from.label());
  return false;
}

// Every field of the form in the record's stored forms; false (after a
// notice) when an entry does not fit.
bool record_from_fields(const Set &set, Server &record) {
  // Starts from a blank record so nothing from earlier use remains. The && chain stops at the
  // first entry that does not fit: the user gets one notice, and the record is left partly filled,
  // so callers must drop it on false.
  record = Server{};
  // The format comes from the set, where date_format_callback keeps it, not from the choice
  // control.
  record.dateFormat = set.dateFormat;
  return store(record.name, set.server_name->value(), *set.server_name) &&
         store(record.ip, set.ip_address->value(), *set.ip_address) &&
         store(record.passwd, set.nxis_passwd->value(), *set.nxis_passwd) &&
         store(record.confirm, set.confirm_passwd->value(), *set.confirm_passwd) &&
         store(record.startDate, schedule::storedStartDate(set.start_date->value()), *set.start_date) &&
         store(record.stopDate, schedule::storedStopDate(set.stop_date->value()), *set.stop_date) &&
         store(record.startTime, schedule::storedStartTime(set.start_time->value()), *set.start_time) &&
         store(record.stopTime, schedule::storedStopTime(set.stop_time->value()), *set.stop_time) &&
         store(record.period, schedule::storedPeriod(set.period_time->value()), *set.period_time);
}

// Copies the arrays whole, without a length check, because both sides are the same type. The agent
// fields are left to the caller.
void copy_schedule(Server &to, const Server &from) {
  to.dateFormat = from.dateFormat;
  std::memcpy(to.startDate, from.startDate, sizeof to.startDate);
  std::memcpy(to.stopDate, from.stopDate, sizeof to.stopDate);
  std::memcpy(to.startTime, from.startTime, sizeof to.startTime);
  std::memcpy(to.stopTime, from.stopTime, sizeof to.stopTime);
  std::memcpy(to.period, from.period, sizeof to.period);
}

// Only the name, password and address are required here; the schedule fields may stay empty.
bool agent_fields_filled(const Set &set) {
  return !set.server_name->value().empty() && !set.nxis_passwd->value().empty() &&
         !set.ip_address->value().empty();
}

// Change and Remove are switched together: on after an Add, off when the last record is removed.
void set_editing_active(const Set &set, bool active) {
  set.change_button->set_active(active);
  set.remove_button->set_active(active);
}

// What Reset and an empty selection leave: no agent, no schedule.
void empty_fields(const Set &set) {
  for (trellik::TextField *field : {set.server_name, set.nxis_passwd, set.confirm_passwd, set.ip_address,
                                    set.start_date, set.stop_date, set.start_time, set.stop_time, set.period_time})
    field->set_value("");
  set.format_choice->set_value(kMonthDayYear);
}

// Shows the record in the fields; with `blank_defaults` a default value
// shows as a single blank.
void show_record(Set &set, const Server &record, bool blank_defaults) {
  // Compares the stored text with its default. A start date equal to kDefaultStartDate shows as
  // kDefaultShown when blank_defaults is set and as itself when not; any other date shows as
  // itself either way. The stop date and stop time have no such default and are shown as stored.
  auto shown = [blank_defaults](const std::string &text, const char *fallback) {
    return blank_defaults && text == fallback ? std::string(schedule::kDefaultShown) : text;
  };
  set.server_name->set_value(serverFieldText(record.name));
  set.nxis_passwd->set_value(serverFieldText(record.passwd));
  set.confirm_passwd->set_value(serverFieldText(record.confirm));
  set.ip_address->set_value(serverFieldText(record.ip));
  // The stored format doubles as the index of the choice, so the format constants must keep
  // matching the order of its entries.
  set.format_choice->set_value(record.dateFormat);
  set.start_date->set_value(shown(serverFieldText(record.startDate), schedule::kDefaultStartDate));
  set.stop_date->set_value(serverFieldText(record.stopDate));
  set.start_time->set_value(shown(serverFieldText(record.startTime), schedule::kDefaultStartTime));
  set.stop_time->set_value(serverFieldText(record.stopTime));
  set.period_time->set_value(shown(serverFieldText(record.period), schedule::kOncePeriod));
}

// Goes from the first selected row through its text to the record. Null means either that no row
// is selected or that no record bears the row's name.
const Server *selected_record(const Set &set) {
  const int row = set.scroll_list->first_selected();
  return row < 0 ? nullptr : find_record(set.scroll_list->text(row));
}

// The field check of the text handlers: a refused entry gets the notice
// (with the text unless it is a password) and is emptied.
trellik::NotifyStatus refuse(trellik::TextField &field, const char *message, bool show_text) {
  // Copied before the field is emptied, so the notice can still quote what was typed.
  const std::string text = field.value();
  notice(message, show_text ? &text : nullptr);
  field.set_value("");
  return trellik::NotifyStatus::error;
}

// An empty entry is accepted without parsing; only a non-empty text that DsSetDate fails on is
// refused. The parsed date is thrown away, as only the verdict matters here.
bool date_refused(const std::string &text, int format) {
  DateSpec date;
  return !text.empty() && date.DsSetDate(text.c_str(), format, kDateSeparator) == ipx::kFailure;
}

// Follows the same rule as date_refused: empty is accepted, and the parsed time is discarded.
bool time_refused(const std::string &text) {
  TimeSpec time;
  return !text.empty() && time.TsSetTime(text.c_str(), kAfternoonFlag) == ipx::kFailure;
}

// Reads the entry in the format currently held by the set, so the same text can pass under one
// format and fail under the other.
trellik::NotifyStatus check_date(trellik::TextField &field) {
  if (!date_refused(field.value(), set_of(field).dateFormat)) return trellik::NotifyStatus::done;
  return refuse(field, ipx::text::kInvalidDate, true);
}

trellik::NotifyStatus check_time(trellik::TextField &field) {
  if (!time_refused(field.value())) return trellik::NotifyStatus::done;
  return refuse(field, ipx::text::kInvalidTime, true);
}

// The old field text is passed along with the menu entry, so withMenuTime decides what of it
// survives.
void choose_menu_time(trellik::TextField &field, const std::string &entry) {
  field.set_value(schedule::withMenuTime(field.value(), entry));
}

void choose_day_suffix(trellik::TextField &field, int value) {
  field.set_value(schedule::withDaySuffix(field.value(), value == kMorning ? "am" : "pm"));
}

}  // namespace

// The message and first_button must not be null, as both become strings; value and second_button
// may be. For example, message "Bad value" with value "7" shows "Bad value 7", and a null
// second_button leaves a single button.
int create_popup_notice(trellik::Frame *owner, const char *message, const char *value, const char *first_button,
                        const char *second_button) {
  std::string text = message;
  if (value != nullptr) text += std::string(" ") + value;
  std::vector<std::string> buttons{first_button};
  if (second_button != nullptr) buttons.emplace_back(second_button);
  return trellik::show_notice({.owner = owner, .text = text, .buttons = buttons});
}

// Shows the defaults as they are stored, where list_callback shows them as a blank.
void ShowSelectedRowsInfo(Set &set) {
  const Server *record = selected_record(set);
  if (record == nullptr) {
    empty_fields(set);
    return;
  }
  show_record(set, *record, false);
}

// The kind of list operation and the row are ignored; what counts is the selection as it now
// stands. Without a selected record the fields keep their contents, whereas ShowSelectedRowsInfo
// would empty them.
void list_callback(trellik::ScrollList &scroll_list, trellik::ListOp, int) {
  Set &set = set_of(scroll_list);
  const Server *record = selected_record(set);
  if (record == nullptr) return;
  show_record(set, *record, true);
  // A record counts as scheduled when its start date differs from the default. Both the choice and
  // the active state of the schedule controls are set from this, so they agree.
  const bool scheduled = serverFieldText(record->startDate) != schedule::kDefaultStartDate;
  set.schedule_discover->set_value(scheduled ? 1 : 0);
  set.set_schedule_active(scheduled);
}

// All checks come before the first change, so a refused entry leaves the rows and the server list
// as they were.
void add_callback(trellik::Button &button) {
  Set &set = set_of(button);
  if (!agent_fields_filled(set)) return notice(ipx::text::kAddNeedsFields);
  const std::string address = set.ip_address->value();
  if (!ip_address_check(address.c_str())) return notice(ipx::text::kInvalidIpAddress, &address);
  auto record = std::make_unique<Server>();
  if (!record_from_fields(set, *record)) return;
  const std::string name = serverFieldText(record->name);
  if (find_record(name) != nullptr) return notice(ipx::text::kDuplicatedName, &name);
  // New rows go on top whatever place the record takes in the server list. Row numbers therefore
  // do not match list positions, and a record must be looked up by name.
  set.scroll_list->insert(0, name);
  set_editing_active(set, true);
  set.scroll_list->select(0, true);
  place_record(std::move(record));
}

void change_callback(trellik::Button &button) {
  Set &set = set_of(button);
  const int row = set.scroll_list->first_selected();
  if (row < 0) return;
  Server *record = find_record(set.scroll_list->text(row));
  if (record == nullptr) return;
  if (!agent_fields_filled(set)) return notice(ipx::text::kChangeNeedsFields);
  // The entries go into a scratch record first, so one that is too long stops the change before
  // the listed record is touched.
  Server entered;
  if (!record_from_fields(set, entered)) return;
  const std::string name = serverFieldText(entered.name);
  const Server *holder = find_record(name);
  // Finding the record itself is no clash: it lets the user change other fields while keeping the
  // name.
  if (holder != nullptr && holder != record) return notice(ipx::text::kDuplicatedName, &name);
  std::memcpy(record->name, entered.name, sizeof record->name);
  // The row text must change along with the record's name, or find_record would no longer reach
  // the record from its row.
  set.scroll_list->replace(row, name);
  std::memcpy(record->passwd, entered.passwd, sizeof record->passwd);
  std::memcpy(record->confirm, entered.confirm, sizeof record->confirm);
  if (serverFieldText(record->passwd) != serverFieldText(record->confirm)) return notice(ipx::text::kInvalidPassword);
  if (!ip_address_check(entered.ip)) return notice(ipx::text::kInvalidIpAddress);
  std::memcpy(record->ip, entered.ip, sizeof record->ip);
  copy_schedule(*record, entered);
  // Taken out and placed again because the start date decides between front and end. Only
  // ownership moves and the record keeps its address. A record without the front date goes to the
  // end even when its date did not change.
  place_record(take_record(record));
}

void remove_callback(trellik::Button &button) {
  Set &set = set_of(button);
  const int row = set.scroll_list->first_selected();
  if (row < 0) return;
  // Read before the row goes, as the text is the only link to the record.
  const std::string name = set.scroll_list->text(row);
  set.scroll_list->remove(row);
  // The returned owner is not kept, so the record is destroyed here.
  take_record(find_record(name));
  if (list.empty()) set_editing_active(set, false);
  // Runs after the removal, so the fields show whatever is selected now, or are emptied.
  ShowSelectedRowsInfo(set);
}

void apply_callback(trellik::Button &) {}

// Clears the form only: the rows, the selection and the stored records stay. Both am/pm choices
// return to am.
void reset_callback(trellik::Button &button) {
  Set &set = set_of(button);
  ShowSelectedRowsInfo(set);
  empty_fields(set);
  set.start_am_choice->set_value(kMorning);
  set.stop_am_choice->set_value(kMorning);
}

trellik::NotifyStatus server_name_callback(trellik::TextField &field, trellik::TextKey) {
  const std::string name = field.value();
  if (name.empty() || find_record(name) == nullptr) return trellik::NotifyStatus::done;
  return refuse(field, ipx::text::kDuplicatedName, true);
}

// Accepts everything; the comparison is made from the other side, in confirm_passwd_callback.
trellik::NotifyStatus nxis_passwd_callback(trellik::TextField &, trellik::TextKey) {
  return trellik::NotifyStatus::done;
}

// An empty confirmation passes, so the user can leave the field before filling it. A mismatch is
// reported without quoting the text, because it is a password.
trellik::NotifyStatus confirm_passwd_callback(trellik::TextField &field, trellik::TextKey) {
  const std::string confirmation = field.value();
  if (confirmation.empty() || confirmation == set_of(field).nxis_passwd->value()) return trellik::NotifyStatus::done;
  return refuse(field, ipx::text::kInvalidPassword, false);
}

// An empty entry is not exempted here as in the date and time checks; ip_address_check decides on
// it too.
trellik::NotifyStatus ip_address_callback(trellik::TextField &field, trellik::TextKey) {
  if (ip_address_check(field.value().c_str())) return trellik::NotifyStatus::done;
  return refuse(field, ipx::text::kInvalidIpAddress, true);
}

trellik::NotifyStatus start_date_callback(trellik::TextField &field, trellik::TextKey) { return check_date(field); }
trellik::NotifyStatus stop_date_callback(trellik::TextField &field, trellik::TextKey) { return check_date(field); }
trellik::NotifyStatus start_time_callback(trellik::TextField &field, trellik::TextKey) { return check_time(field); }
trellik::NotifyStatus stop_time_callback(trellik::TextField &field, trellik::TextKey) { return check_time(field); }
trellik::NotifyStatus period_time_callback(trellik::TextField &field, trellik::TextKey) { return check_time(field); }

void schedule_callback(trellik::Choice &choice, int value) { set_of(choice).set_schedule_active(value != 0); }

void date_format_callback(trellik::Choice &choice, int value) {
  set_of(choice).dateFormat = value == 0 ? kMonthDayYear : kDayMonthYear;
}

void start_ampm_choice_callback(trellik::Choice &choice, int value) {
  choose_day_suffix(*set_of(choice).start_time, value);
}

void stop_ampm_choice_callback(trellik::Choice &choice, int value) {
  choose_day_suffix(*set_of(choice).stop_time, value);
}

// Yes is entry 0 and No is entry 1, so the index is turned round: Yes gives addcon(1), No gives
// addcon(0).
void connect_callback(trellik::Choice &, int value) { global.addcon(value == 0 ? 1 : 0); }

void start_time_choice_menu_callback(trellik::Menu &menu, int entry) {
  choose_menu_time(*set_of(menu).start_time, menu.entry(entry));
}

void stop_time_choice_menu_callback(trellik::Menu &menu, int entry) {
  choose_menu_time(*set_of(menu).stop_time, menu.entry(entry));
}

// Replaces the whole field, unlike the start and stop menus, which combine the entry with the text
// already there.
void period_time_choice_menu_callback(trellik::Menu &menu, int entry) {
  set_of(menu).period_time->set_value(menu.entry(entry));
}
