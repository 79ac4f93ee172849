/*
 * Turns the texts of the schedule fields into the forms a Server record stores, edits a time field
 * when a menu entry or suffix is chosen, and checks dotted addresses. The stored functions first
 * replace an empty or single-blank field with its default; times that were filled in then pass
 * through twentyFourHour. The functions work on their arguments alone and keep no state, apart
 * from the menu list, which is built once.
 */
#include "schedule_fields.h"

#include <cstdio>
#include <cstring>

#include "time_spec.h"

namespace ipx::schedule {
namespace {

constexpr int kHoursBeforeNoon = 12;
constexpr int kAddressParts = 4;
constexpr long kLargestAddressPart = 255;
constexpr const char *kMenuMinutes[] = {"00", "15", "30", "45"};
constexpr const char *kMenuHours[] = {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
constexpr std::size_t kSuffixLength = 2;
// Texts of this length are a time with its suffix ("9:30pm", "12:30pm").
constexpr std::size_t kShortSuffixed = 6;
constexpr std::size_t kLongSuffixed = 7;

// The decimal digits at the start of the text, -1 when there are none; a
// number past the largest address part counts as that part plus one.
long leadingNumber(const char *text) {
  // An empty part, as in "10..0.1", gives -1 here and so fails even where 0 is allowed.
  if (*text < '0' || *text > '9') return -1;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Stopping at the first value above 255 keeps a long row of digits from overflowing.
    if (value > kLargestAddressPart) return kLargestAddressPart + 1;
  }
  return value;
}

std::string orDefault(const std::string &text, const char *fallback) {
  return fieldIsEmpty(text) ? fallback : text;
}

bool endsInDaySuffix(const std::string &text) {
  if (text.size() < kSuffixLength) return false;
  const std::string tail = text.substr(text.size() - kSuffixLength);
  return tail == "am" || tail == "pm";
}

// Afternoon hours gain 12, midnight's 12 becomes 0; other texts stay as typed.
std::string twentyFourHour(const std::string &text) {
  if (text.size() < kSuffixLength) return text;
  const char marker = text[text.size() - kSuffixLength];
  int hour = 0;
  int minute = 0;
  // Only the second-last character decides: "9:30pm" has 'p', so hour 9 becomes 21, while
  // "12:15pm" keeps its 12 and "9:30am" goes back as typed.
  if ((marker != 'p' && marker != 'a') || !SplitClockText(text.c_str(), &hour, &minute)) return text;
  if (marker == 'p' && hour < kHoursBeforeNoon) hour += kHoursBeforeNoon;
  else if (marker == 'a' && hour == kHoursBeforeNoon) hour = 0;
  else if (marker == 'a') return text;
  char stored[32];
  // The width pads with a blank, not a zero: 21 and 5 give "21: 5".
  std::snprintf(stored, sizeof stored, "%2d:%2d", hour, minute);
  return stored;
}

}  // namespace

bool fieldIsEmpty(const std::string &text) { return text.empty() || text == kDefaultShown; }

std::string storedStartDate(const std::string &text) { return orDefault(text, kDefaultStartDate); }
std::string storedStopDate(const std::string &text) { return orDefault(text, ""); }
std::string storedStartTime(const std::string &text) {
  // The default is stored as it stands, suffix included, without conversion.
  return fieldIsEmpty(text) ? kDefaultStartTime : twentyFourHour(text);
}
std::string storedStopTime(const std::string &text) { return fieldIsEmpty(text) ? "" : twentyFourHour(text); }
std::string storedPeriod(const std::string &text) { return orDefault(text, kOncePeriod); }

const std::vector<std::string> &timeMenuEntries() {
  // Built on the first call; later calls return the same list. Entry 0 is "12:00", entry 12
  // "12:15" and entry 13 "1:15".
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> made;
    for (const char *minutes : kMenuMinutes)
      for (const char *hour : kMenuHours) made.push_back(std::string(hour) + ":" + minutes);
    return made;
  }();
  return entries;
}

std::string withMenuTime(const std::string &current, const std::string &entry) {
  if (!endsInDaySuffix(current)) return entry;
  return entry + current.substr(current.size() - kSuffixLength);
}

std::string withDaySuffix(const std::string &current, const std::string &suffix) {
  if (current.empty()) return current;
  // The length alone tells whether a suffix is there: "9:30pm" (6) loses its last two characters
  // first, while "9:30" (4) and "12:30" (5) just gain the suffix.
  if (current.size() == kShortSuffixed || current.size() == kLongSuffixed)
    return current.substr(0, current.size() - kSuffixLength) + suffix;
  return current + suffix;
}

}  // namespace ipx::schedule

int ip_address_check(const char *text) {
  const char *part = text;
  for (int i = 0; i < ipx::schedule::kAddressParts; ++i) {
    const long value = ipx::schedule::leadingNumber(part);
    // Only the first part must be above 0: 10.0.0.1 and 192.168.0.9 are agents' addresses.
    const long smallest = i == 0 ? 1 : 0;
    // No digits (-1) and too large a number (256) both fall outside the range, so this one test
    // covers them.
    if (value < smallest || value > ipx::schedule::kLargestAddressPart) return 0;
    const char *dot = std::strchr(part, '.');
    if (i < ipx::schedule::kAddressParts - 1) {
      // The first three parts need a dot after them and the last must have none, so "1.2.3" and
      // "1.2.3.4.5" both fail.
      if (dot == nullptr) return 0;
      part = dot + 1;
    } else if (dot != nullptr) {
      return 0;
    }
  }
  return 1;
}
