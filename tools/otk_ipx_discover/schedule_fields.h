// How the configuration window reads its agent and schedule entries: the
// address check, the forms in which dates, times and periods are stored in
// a Server record for the scheduler, and what the time menus and am/pm
// choices do to a time field's text.
#pragma once

#include <string>
#include <vector>

namespace ipx::schedule {

// Stored when the field is left empty.
inline constexpr const char *kDefaultStartDate = "1/1/1995";
inline constexpr const char *kDefaultStartTime = "12:00pm";
inline constexpr const char *kOncePeriod = "0:00";
// A record with exactly this start date goes to the front of the server list.
inline constexpr const char *kFrontStartDate = "1/1/95";
// What a list selection shows in place of a default value.
inline constexpr const char *kDefaultShown = " ";

// Nothing, or only the blank a selection shows in place of a default.
bool fieldIsEmpty(const std::string &text);

std::string storedStartDate(const std::string &text);
std::string storedStopDate(const std::string &text);
// A time ending in "pm" or "am" becomes a 24-hour "%2d:%2d"; an empty start
// time is the default, an empty stop time stays empty.
std::string storedStartTime(const std::string &text);
std::string storedStopTime(const std::string &text);
std::string storedPeriod(const std::string &text);

// The 48 entries of each time menu: the hours 12, 1, ..., 11 for the
// minutes 00, 15, 30 and 45 in turn.
const std::vector<std::string> &timeMenuEntries();
// The chosen menu entry, keeping the "am" or "pm" the field ends in.
std::string withMenuTime(const std::string &current, const std::string &entry);
// The field's text with its suffix set to `suffix`; an empty text stays empty.
std::string withDaySuffix(const std::string &current, const std::string &suffix);

}  // namespace ipx::schedule

// 1 when the text is four decimal parts parted by exactly three dots (each
// part read up to its first non-digit), the first from 1 to 255, the others
// from 0 to 255; else 0.
int ip_address_check(const char *text);
