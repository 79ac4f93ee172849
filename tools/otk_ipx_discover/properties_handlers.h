// What the configuration window's controls do: editing the server list
// (Add, Change, Remove, selection), the field checks with their notices,
// and the menus and choices of the schedule.
#pragma once

#include "discover_properties_objects.h"

// A modal notice on `owner`: the message, or the message, a blank and the
// value; one or two buttons. Answers the index of the button pressed.
int create_popup_notice(trellik::Frame *owner, const char *message, const char *value, const char *first_button,
                        const char *second_button);

// Fills the agent and schedule fields from the first selected row's record,
// or empties them when no row is selected.
void ShowSelectedRowsInfo(discover_properties_objects &set);

void list_callback(trellik::ScrollList &list, trellik::ListOp op, int row);
void add_callback(trellik::Button &button);
void change_callback(trellik::Button &button);
void remove_callback(trellik::Button &button);
void apply_callback(trellik::Button &button);
void reset_callback(trellik::Button &button);

trellik::NotifyStatus server_name_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus nxis_passwd_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus confirm_passwd_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus ip_address_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus start_date_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus stop_date_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus start_time_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus stop_time_callback(trellik::TextField &field, trellik::TextKey key);
trellik::NotifyStatus period_time_callback(trellik::TextField &field, trellik::TextKey key);

void schedule_callback(trellik::Choice &choice, int value);
void date_format_callback(trellik::Choice &choice, int value);
void start_ampm_choice_callback(trellik::Choice &choice, int value);
void stop_ampm_choice_callback(trellik::Choice &choice, int value);
void connect_callback(trellik::Choice &choice, int value);

void start_time_choice_menu_callback(trellik::Menu &menu, int entry);
void stop_time_choice_menu_callback(trellik::Menu &menu, int entry);
void period_time_choice_menu_callback(trellik::Menu &menu, int entry);
