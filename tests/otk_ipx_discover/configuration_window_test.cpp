// The configuration window as a user drives it: field checks with their
// notices, Add, Change, Remove and selection of the agent list, the schedule
// menus and choices.
#include "discover_windows_fixture.h"

#include <cstring>

namespace {

using Configuration = DiscoverWindows;

// Finds a record by its name text and returns the record itself, not a copy, so later checks see
// what the window stored in it. Without a match the test is marked failed but goes on.
const Server &record_named(const std::string &name) {
  for (const auto &record : list)
    if (serverFieldText(record->name) == name) return *record;
  // Static, so that the reference returned for a missing name stays valid after the call; its
  // fields are all empty.
  static const Server none{};
  ADD_FAILURE() << "no record " << name;
  return none;
}

// Clicks the first row, as a user picks it from the list (Add leaves it selected).
void select_first_row() {
  // Takes away the selection that Add left on row 0, so that the click is a fresh pick and fills
  // the fields from the record.
  Discover_properties.controls.scroll_list->select(0, false);
  xtest::click(Discover_properties.controls.scroll_list->list_widget(), 1, 20, 8);
}

TEST_F(Configuration, FieldChecksRefuseWithANoticeAndEmptyTheField) {
  add_agent("known", "127.31.0.9", "pw");
  using Set = discover_properties_objects;
  // The field is a pointer to member, so the table can name a field without holding the window's
  // objects; the loop resolves it against controls().
  struct Case {
    trellik::TextField *Set::*field;
    const char *typed;
    const char *notice;  // null: accepted and kept
  };
  // The confirmation is checked against this entry: "wrong" is refused and "secret" accepted
  // further down the table.
  controls().nxis_passwd->set_value("secret");
  // The rows cover both sides of each check: 1996 is a leap year, so 2/29/96 passes while 2/30/96
  // does not; 7:60pm has a minute too many, and 130 lacks the colon that 1:30 has. Every refusal
  // but the password's repeats the typed text in its notice.
  const Case cases[] = {
      {&Set::server_name, "known", "Duplicated Server Name:  known"},
      {&Set::server_name, "other", nullptr},
      {&Set::confirm_passwd, "wrong", "Invalid Password: "},
      {&Set::confirm_passwd, "secret", nullptr},
      {&Set::ip_address, "10.0.0.1", nullptr},
      {&Set::ip_address, "0.1.2.3", "Invalid IP Address:  0.1.2.3"},
      {&Set::ip_address, "", "Invalid IP Address:  "},
      {&Set::start_date, "2/30/96", "Invalid Date:  2/30/96"},
      {&Set::start_date, "2/29/96", nullptr},
      {&Set::stop_date, "12/31", "Invalid Date:  12/31"},
      {&Set::start_time, "25:00", "Invalid Time:  25:00"},
      {&Set::stop_time, "7:60pm", "Invalid Time:  7:60pm"},
      {&Set::period_time, "1:30", nullptr},
      {&Set::period_time, "130", "Invalid Time:  130"},
  };
  // The schedule fields take input once the schedule box is set.
  xtest::click(controls().schedule_discover->choice_widget(0));
  // Stops here if the box did not open the fields; otherwise every date and time row below would
  // fail for a reason of its own.
  ASSERT_TRUE(controls().start_date->active());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    // Opening the record file for writing empties it, so notices() returns just what this row
    // causes.
    std::ofstream{record_};
    trellik::TextField &field = *(controls().*c.field);
    enter(field, c.typed);
    if (c.notice == nullptr) {
      EXPECT_TRUE(notices().empty());
      EXPECT_EQ(field.value(), c.typed);
      continue;
    }
    EXPECT_EQ(notices(), std::vector<std::string>{c.notice});
    EXPECT_EQ(field.value(), "");
  }
}

// Each field shows whole the longest entry an agent's record keeps of its kind.
TEST_F(Configuration, EveryFieldShowsTheLongestEntryItKeepsWhole) {
  using Set = discover_properties_objects;
  // As long as a record keeps (19 characters).
  const std::string longest_name = "Fileserver-North-19";
  // Ties the 19-character sample to the record's array, less one for the ending null; if the
  // array's size changes, the test stops until the sample is changed too.
  ASSERT_EQ(longest_name.size(), sizeof(Server{}.name) - 1);
  const struct {
    trellik::TextField *Set::*field;
    std::string entry;
  } fields[] = {
      {&Set::server_name, longest_name},       {&Set::nxis_passwd, longest_name},
      {&Set::confirm_passwd, longest_name},    {&Set::ip_address, "255.255.255.255"},
      {&Set::start_date, "12/31/1999"},        {&Set::stop_date, "12/31/1999"},
      {&Set::start_time, "12:45pm"},           {&Set::stop_time, "12:45pm"},
      {&Set::period_time, "23:45"},
  };
  xtest::click(controls().schedule_discover->choice_widget(0));
  for (const auto &f : fields) {
    trellik::TextField &field = *(controls().*f.field);
    SCOPED_TRACE(field.label());
    field.set_value(f.entry);
    EXPECT_TRUE(xtest::shows_whole(field.control()));
  }
}

// The rows share one list and depend on their order: "one" is refused twice, then stored by the
// fourth row, which is what makes the fifth a duplicate. The length limit is tried at its edge: a
// password of 19 characters is stored, one of 20 is refused, as is a name of 20.
TEST_F(Configuration, AddRefusesMissingFieldsBadAddressesAndDuplicates) {
  struct Case {
    const char *name, *ip, *password;
    const char *notice;
  };
  const Case cases[] = {
      {"one", "127.31.0.10", "", "Please add a server name, passwd, and ip address for the server!"},
      {"", "127.31.0.10", "pw", "Please add a server name, passwd, and ip address for the server!"},
      {"one", "127.31.0.256", "pw", "Invalid IP Address:  127.31.0.256"},
      {"one", "127.31.0.10", "pw", nullptr},
      {"one", "127.31.0.11", "pw", "Duplicated Server Name:  one"},
      {"a_name_of_twenty_chr", "127.31.0.12", "pw", "Entry too long (at most 19 characters):  Server Name:"},
      {"two", "127.31.0.12", "a_password_too_long", nullptr},
      {"three", "127.31.0.13", "a_password_too_long!", "Entry too long (at most 19 characters):  Enter Password:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.ip);
    std::ofstream{record_};
    const std::size_t before = list.size();
    add_agent(c.name, c.ip, c.password);
    EXPECT_EQ(notices(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    // A refusal must leave the list as it was; a row without a notice adds exactly one record.
    EXPECT_EQ(list.size(), before + (c.notice ? 0 : 1));
  }
  // The record file was emptied before the last row, so this reads that row's notice: it names the
  // password field and must not show the password typed.
  for (const std::string &notice : notices()) EXPECT_EQ(notice.find("a_password"), std::string::npos);
  // The newest name stands first in the list; Change and Remove can be used.
  ASSERT_EQ(controls().scroll_list->row_count(), 2);
  EXPECT_EQ(controls().scroll_list->text(0), "two");
  EXPECT_EQ(controls().scroll_list->first_selected(), 0);
  EXPECT_TRUE(controls().change_button->active());
  EXPECT_TRUE(controls().remove_button->active());
}

TEST_F(Configuration, EmptyScheduleStoresDefaultsThatSelectionShowsAsBlanksAndChangeKeeps) {
  add_agent("plain", "127.31.0.20", "pw");
  const Server &stored = record_named("plain");
  EXPECT_EQ(serverFieldText(stored.startDate), "1/1/1995");
  EXPECT_EQ(serverFieldText(stored.startTime), "12:00pm");
  EXPECT_EQ(serverFieldText(stored.period), "0:00");
  EXPECT_EQ(serverFieldText(stored.stopDate), "");
  EXPECT_EQ(serverFieldText(stored.stopTime), "");
  EXPECT_EQ(serverFieldText(stored.tag), "");
  // Empties the fields first, so that the values checked next can only come from the selected
  // record.
  reset_callback(*controls().reset_button);
  // Selecting the row shows the record, defaults as single blanks.
  select_first_row();
  EXPECT_EQ(controls().server_name->value(), "plain");
  EXPECT_EQ(controls().nxis_passwd->value(), "pw");
  EXPECT_EQ(controls().ip_address->value(), "127.31.0.20");
  EXPECT_EQ(controls().start_date->value(), " ");
  EXPECT_EQ(controls().start_time->value(), " ");
  EXPECT_EQ(controls().period_time->value(), " ");
  EXPECT_EQ(controls().schedule_discover->value(), 0);
  EXPECT_FALSE(controls().start_date->active());
  // The fields now hold blanks where the record holds defaults. Change must take a blank as "no
  // entry" and keep 1/1/1995, 12:00pm and 0:00 rather than store the blank.
  click(*controls().change_button);
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(serverFieldText(record_named("plain").startDate), "1/1/1995");
  EXPECT_EQ(serverFieldText(record_named("plain").startTime), "12:00pm");
  EXPECT_EQ(serverFieldText(record_named("plain").period), "0:00");
}

TEST_F(Configuration, MenusAndAmPmChoicesBuildTheTimesThatAddStores) {
  xtest::click(controls().schedule_discover->choice_widget(0));
  controls().start_date->set_value("1/31/96");
  controls().start_time->set_value("7:15");
  xtest::click(controls().start_am_choice->choice_widget(1));
  EXPECT_EQ(controls().start_time->value(), "7:15pm");
  // The entries run through the hours for 00, 15, 30 and 45 minutes in turn.
  controls().start_time_choice_menu->choose(24 + 1);
  // Each block of the menu has 12 entries, so index 25 is 2 * 12 + 1: third block (30 minutes),
  // hour 1. The pm chosen before is kept when the menu replaces the time.
  EXPECT_EQ(controls().start_time->value(), "1:30pm");
  controls().start_time_choice_menu->choose(24 + 9);
  EXPECT_EQ(controls().start_time->value(), "9:30pm");
  xtest::click(controls().start_am_choice->choice_widget(0));
  EXPECT_EQ(controls().start_time->value(), "9:30am");
  controls().stop_time_choice_menu->choose(24);
  // Index 24 is hour 0 of the 30-minute block, shown as 12. No am or pm has been chosen for the
  // stop time yet, so none is added.
  EXPECT_EQ(controls().stop_time->value(), "12:30");
  xtest::click(controls().stop_am_choice->choice_widget(1));
  EXPECT_EQ(controls().stop_time->value(), "12:30pm");
  controls().period_time_choice_menu->choose(10);
  EXPECT_EQ(controls().period_time->value(), "10:00");
  controls().stop_date->set_value("2/1/96");
  add_agent("timed", "127.31.0.21", "pw");
  const Server &stored = record_named("timed");
  EXPECT_EQ(serverFieldText(stored.startDate), "1/31/96");
  EXPECT_EQ(serverFieldText(stored.startTime), "9:30am");
  EXPECT_EQ(serverFieldText(stored.stopTime), "12:30");
  EXPECT_EQ(serverFieldText(stored.period), "10:00");
  EXPECT_EQ(stored.dateFormat, 0);
  // A scheduled record, selected, sets the box and opens the schedule.
  reset_callback(*controls().reset_button);
  // The box is still set from the start of the test, so this click clears it; the selection below
  // then has to set it again by itself.
  xtest::click(controls().schedule_discover->choice_widget(0));
  EXPECT_FALSE(controls().start_date->active());
  select_first_row();
  EXPECT_EQ(controls().schedule_discover->value(), 1);
  EXPECT_TRUE(controls().start_date->active());
  EXPECT_EQ(controls().start_date->value(), "1/31/96");
  EXPECT_EQ(controls().stop_time->value(), "12:30");
}

TEST_F(Configuration, ChangeStoresInOrderAndMovesTheRecord) {
  controls().start_date->set_value("1/1/95");
  add_agent("front", "127.31.0.30", "pw");
  controls().start_date->set_value("");
  add_agent("back", "127.31.0.31", "pw");
  // The list and the window differ in order: "front" leads the list, while the newest name,
  // "back", is row 0 and the one selected.
  ASSERT_EQ(serverFieldText(list.front()->name), "front");
  // Row 0 is "back": a mismatched confirmation stores the new name and
  // passwords, refuses the rest.
  controls().server_name->set_value("renamed");
  controls().nxis_passwd->set_value("new");
  controls().confirm_passwd->set_value("other");
  controls().ip_address->set_value("127.31.0.32");
  click(*controls().change_button);
  EXPECT_EQ(notices(), std::vector<std::string>{"Invalid Password: "});
  EXPECT_EQ(controls().scroll_list->text(0), "renamed");
  // Change writes into the record step by step. Name and both passwords are in before the
  // confirmation check stops it, so the address is still the one ending in 31, not 32.
  const Server &renamed = record_named("renamed");
  EXPECT_EQ(serverFieldText(renamed.passwd), "new");
  EXPECT_EQ(serverFieldText(renamed.confirm), "other");
  EXPECT_EQ(serverFieldText(renamed.ip), "127.31.0.31");
  // A change onto another record's name is refused; a valid one moves the
  // record to the front when its start date is the front date.
  std::ofstream{record_};
  controls().server_name->set_value("front");
  click(*controls().change_button);
  // The confirmation has not been corrected yet, but there is just one notice: the name check
  // comes first and ends the change.
  EXPECT_EQ(notices(), std::vector<std::string>{"Duplicated Server Name:  front"});
  controls().server_name->set_value("renamed");
  controls().confirm_passwd->set_value("new");
  controls().start_date->set_value("1/1/95");
  click(*controls().change_button);
  EXPECT_EQ(serverFieldText(list.front()->name), "renamed");
  // The address typed before the first attempt stayed in its field through both refusals and is
  // stored now.
  EXPECT_EQ(serverFieldText(list.front()->ip), "127.31.0.32");
}

TEST_F(Configuration, RemoveOfTheLastRowMakesChangeAndRemoveInactiveAndEmptiesTheFields) {
  add_agent("first", "127.31.0.40", "pw");
  add_agent("second", "127.31.0.41", "pw");
  // No row is picked first: Add left "second" selected, so that is the one removed.
  click(*controls().remove_button);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(serverFieldText(list.front()->name), "first");
  EXPECT_TRUE(controls().remove_button->active());
  select_first_row();
  click(*controls().remove_button);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(controls().scroll_list->row_count(), 0);
  EXPECT_FALSE(controls().change_button->active());
  EXPECT_FALSE(controls().remove_button->active());
  for (trellik::TextField *field : {controls().server_name, controls().nxis_passwd, controls().ip_address})
    EXPECT_EQ(field->value(), "");
}

TEST_F(Configuration, DateFormatAndConnectionChoices) {
  xtest::click(controls().schedule_discover->choice_widget(0));
  // Format 1 reads the day first, so 31/1/96 is a valid date; read month first, it would have
  // month 31.
  date_format_callback(*controls().format_choice, 1);
  EXPECT_EQ(controls().dateFormat, 1);
  enter(*controls().start_date, "31/1/96");
  EXPECT_TRUE(notices().empty());
  xtest::click(Discover_properties.connection->choice_widget(1));
  // The numbers run opposite ways: the choice at index 1 stores 0, the one at index 0 stores 1.
  EXPECT_EQ(global.addConnections, 0);
  xtest::click(Discover_properties.connection->choice_widget(0));
  EXPECT_EQ(global.addConnections, 1);
  // Puts format 0 back, so that nothing using these controls later reads dates day first.
  date_format_callback(*controls().format_choice, 0);
}

}  // namespace

namespace {

// Every text of the two windows shows whole, with the schedule's controls
// active and inactive.
TEST_F(Configuration, EveryTextOfBothWindowsShowsWhole) {
  for (bool scheduled : {false, true}) {
    SCOPED_TRACE(scheduled ? "scheduled" : "not scheduled");
    controls().set_schedule_active(scheduled);
    xtest::settle();
    // Compared with an empty vector rather than tested for being empty, so that a failure prints
    // the texts that are cut.
    EXPECT_EQ(xtest::cut_texts(*Discover_base.base), std::vector<std::string>{});
    EXPECT_EQ(xtest::cut_texts(*Discover_properties.properties), std::vector<std::string>{});
  }
}

}  // namespace
