// otkdb_tool: seeds management databases from fixture files and prints
// them back as sorted text, for tests and the demo.
#include "database_dump.h"
#include "fixture_reader.h"
#include "otkdb.h"
#include "tool_messages.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace otkdb_tool;

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
// Kept apart from kFailure so that scripts can tell a wrong command line from a failed operation.
constexpr int kUsageError = 2;

bool read_file(const char *path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Points at the element's own "element" line, even when one of its detail lines caused the
// refusal. Returns the failure code so that callers can return it directly.
int report(const FixtureElement &element, const std::string &message) {
  std::fprintf(stderr, kLineError, element.file.c_str(), element.line, message.c_str());
  std::fputs(kNothingLoaded, stderr);
  return kFailure;
}

// The format must take exactly one int. Callers build the text before otkdb_unlock, so the unlock
// cannot change the error number it shows.
std::string with_error(const char *format) {
  char text[200];
  std::snprintf(text, sizeof(text), format, otk_error);
  return text;
}

bool open_database() {
  if (otkdb_open()) return true;
  std::fprintf(stderr, kOpenFailed, otkutil_get_database_dir(), otk_error);
  return false;
}

// Everything is checked before the first add, under one lock, so a fixture
// with a fault loads nothing. Stored elements are refused, or with `replace`
// written over.
int load_elements(const std::vector<FixtureElement> &elements, bool replace) {
  if (!open_database()) return kFailure;
  if (!otkdb_lock(1, 0)) {
    std::fprintf(stderr, kLockFailed, otk_error);
    return kFailure;
  }
  // Spans all files of the command, so a name repeated in a second file is caught as well.
  std::set<std::string> names;
  otkdb_buffer buf;
  for (const FixtureElement &element : elements) {
    const char *problem = nullptr;
    if (!names.insert(element.name).second) problem = kTwiceInFixture;
    else if (!replace && otkdb_read(element.name.c_str(), buf)) problem = kAlreadyStored;
    if (problem || !element.build(buf)) {
      std::string message = problem ? problem : with_error(kDoesNotFit);
      otkdb_unlock();
      return report(element, message);
    }
  }
  for (const FixtureElement &element : elements) {
    // The read only tells whether to update or to add; build then sets the buffer up again from
    // the fixture. Without `replace` the first pass has already ruled out stored names.
    bool stored = replace && otkdb_read(element.name.c_str(), buf);
    if (element.build(buf) && (stored ? otkdb_update(buf) : otkdb_add(buf))) continue;
    std::string message = with_error(kAddFailed);
    otkdb_unlock();
    return report(element, message);
  }
  if (!otkdb_unlock()) return kFailure;
  std::printf(kLoaded, elements.size());
  return kSuccess;
}

// Parses every file before the database is even opened, so a syntax error in the last file leaves
// the database untouched.
int load(int count, char **files, bool replace) {
  std::vector<FixtureElement> elements;
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!read_file(files[i], text)) {
      std::fprintf(stderr, kCannotRead, files[i]);
      return kFailure;
    }
    FixtureError error;
    if (!read_fixture(files[i], text, elements, error)) {
      std::fprintf(stderr, kLineError, files[i], error.line, error.message.c_str());
      std::fputs(kNothingLoaded, stderr);
      return kFailure;
    }
  }
  return load_elements(elements, replace);
}

// Every name is checked before the first delete, under one lock, so a
// missing one deletes nothing.
int delete_elements(int count, char **names) {
  if (!open_database()) return kFailure;
  if (!otkdb_lock(1, 0)) {
    std::fprintf(stderr, kLockFailed, otk_error);
    return kFailure;
  }
  otkdb_buffer buf;
  for (int i = 0; i < count; ++i) {
    // Only the success of the read matters in this pass; the element's contents are not used.
    if (otkdb_read(names[i], buf)) continue;
    // Printed before the unlock, which might change otk_error.
    std::fprintf(stderr, kDeleteFailed, names[i], otk_error);
    otkdb_unlock();
    return kFailure;
  }
  for (int i = 0; i < count; ++i) {
    if (otkdb_delete(names[i])) continue;
    std::fprintf(stderr, kDeleteFailed, names[i], otk_error);
    otkdb_unlock();
    return kFailure;
  }
  if (!otkdb_unlock()) return kFailure;
  std::printf(kDeleted, count);
  return kSuccess;
}

int dump(const char *view) {
  if (!open_database()) return kFailure;
  std::string text, problem;
  // The text is complete before anything is printed, so a failed dump leaves standard output
  // empty.
  if (!dump_database(view, text, problem)) {
    std::fprintf(stderr, kReadFailed, problem.c_str(), otk_error);
    return kFailure;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kSuccess;
}

int changes() {
  if (!open_database()) return kFailure;
  std::string text = dump_changes();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kSuccess;
}

}  // namespace

// The number of arguments is part of each match, so "load" without a file falls through to the
// usage text, as does a run without arguments. For "load a b", argc is 4, and two names starting
// at argv[2] are passed on.
int main(int argc, char **argv) {
  const char *command = argc > 1 ? argv[1] : "";
  if (std::strcmp(command, "load") == 0 && argc > 2) return load(argc - 2, argv + 2, false);
  if (std::strcmp(command, "store") == 0 && argc > 2) return load(argc - 2, argv + 2, true);
  if (std::strcmp(command, "delete") == 0 && argc > 2) return delete_elements(argc - 2, argv + 2);
  // Without a view a null pointer is passed on, which asks for every element.
  if (std::strcmp(command, "dump") == 0 && argc <= 3) return dump(argc == 3 ? argv[2] : nullptr);
  if (std::strcmp(command, "changes") == 0 && argc == 2) return changes();
  std::fputs(kUsage, stderr);
  return kUsageError;
}
