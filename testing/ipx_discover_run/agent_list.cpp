/*
 * Turns comma-separated agent texts, given singly or one a line in a file, into Server records. A
 * text is split into fields, a missing schedule is filled in with the current local time and a
 * one-time period, and copyServerField puts the fields into the record. The first refused line
 * ends the reading of a file, so the caller gets all of its agents or none.
 */
#include "agent_list.h"

#include <ctime>
#include <fstream>
#include <sstream>

namespace {

constexpr const char *kOnce = "0:00";

// getline gives no field after a trailing separator: "a,b," splits into two fields, not three, and
// parseAgent refuses that count.
std::vector<std::string> split(const std::string &text, char separator) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  std::string field;
  while (std::getline(stream, field, separator)) fields.push_back(field);
  return fields;
}

// The current local date and time, the schedule of an agent asked now.
void now_texts(std::string *date, std::string *time) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_mon counts from 0 and tm_year from 1900, hence the additions below. Nothing is zero-padded:
  // seven minutes past nine becomes "9:7".
  localtime_r(&now, &local);
  *date = std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
          std::to_string(local.tm_year + 1900);
  *time = std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min);
}

}  // namespace

std::optional<Server> parseAgent(const std::string &text) {
  std::vector<std::string> fields = split(text, ',');
  // Counts of 4, 5 or 7 would leave a start or stop half given.
  if (fields.size() != 3 && fields.size() != 6 && fields.size() != 8) return std::nullopt;
  std::string start_date, start_time;
  now_texts(&start_date, &start_time);
  std::string period = kOnce, stop_date, stop_time;
  if (fields.size() >= 6) {
    start_date = fields[3];
    start_time = fields[4];
    period = fields[5];
  }
  if (fields.size() == 8) {
    stop_date = fields[6];
    stop_time = fields[7];
  }
  Server server{};
  server.dateFormat = 0;
  // The chain ends at the first field that does not fit; the one password fills both passwd and
  // confirm.
  bool fits = copyServerField(server.name, sizeof server.name, fields[0].c_str()) &&
              copyServerField(server.ip, sizeof server.ip, fields[1].c_str()) &&
              copyServerField(server.passwd, sizeof server.passwd, fields[2].c_str()) &&
              copyServerField(server.confirm, sizeof server.confirm, fields[2].c_str()) &&
              copyServerField(server.startDate, sizeof server.startDate, start_date.c_str()) &&
              copyServerField(server.startTime, sizeof server.startTime, start_time.c_str()) &&
              copyServerField(server.period, sizeof server.period, period.c_str()) &&
              copyServerField(server.stopDate, sizeof server.stopDate, stop_date.c_str()) &&
              copyServerField(server.stopTime, sizeof server.stopTime, stop_time.c_str());
  if (!fits || fields[0].empty() || fields[1].empty()) return std::nullopt;
  return server;
}

std::optional<std::vector<Server>> readAgentFile(const std::string &path, int *bad_line) {
  std::ifstream file(path);
  *bad_line = 0;
  // Leaving the line number at 0 lets the caller tell an unreadable file from a refused line.
  if (!file) return std::nullopt;
  std::vector<Server> servers;
  std::string line;
  // Skipped lines are counted too, so the number matches the file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::optional<Server> server = parseAgent(line);
    if (!server) {
      *bad_line = number;
      return std::nullopt;
    }
    servers.push_back(*server);
  }
  return servers;
}
