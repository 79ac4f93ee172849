/*
 * Implements the reader's callbacks and its output sink so that a parse leaves a readable list of
 * text lines. Each callback passes its name and arguments to one template, which adds the
 * capabilities in force at that moment and returns 1. Messages reach the same list through the
 * sink, which keeps their order relative to the callbacks, while echoed and inserted text is
 * gathered apart. The buffers are shared by the whole process, so start() has to run before each
 * parse to empty them and install the sink.
 */
#include "recording_callbacks.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/schema_codes.h"

#include <cstring>
#include <string_view>

namespace recording {
namespace {

std::vector<std::string> recorded;
std::string copied;
// Message text still waiting for its line feed, kept from one sink call to the next. Text that
// never gets one is not recorded.
std::string pending_message;

// Has to run inside the callback, while the values still apply. A text counts as unset when empty,
// a number when it equals its schema default, so a serial given as the default does not show.
std::string capabilities() {
  std::string text;
  // The first entry opens the brace and later ones add a space: a serial of 2 alone gives "
  // {serial=2}".
  auto add = [&text](const char *name, const std::string &value) {
    text += (text.empty() ? " {" : " ") + std::string(name) + "=" + value;
  };
  if (*dbparse_getDescription()) add("description", dbparse_getDescription());
  if (*dbparse_getUnits()) add("units", dbparse_getUnits());
  if (*dbparse_getCharacteristics()) add("characteristics", dbparse_getCharacteristics());
  if (*dbparse_getMap()) add("map", dbparse_getMap());
  if (dbparse_getSerial() != schema::kDefaultSerial) add("serial", std::to_string(dbparse_getSerial()));
  if (dbparse_getRpcid() != schema::kDefaultRpcid) add("rpcid", std::to_string(dbparse_getRpcid()));
  return text.empty() ? text : text + "}";
}

// The null test comes first because std::string cannot be built from a null pointer.
std::string argument(const char *text) { return text ? text : "-"; }
std::string argument(int number) { return std::to_string(number); }

// The fold takes the arguments left to right, and the separator is empty only for the first: "s",
// 10, 8 and a null name give "newField(s, 10, 8, -)". With no arguments just "()" remains.
template <typename... Args>
int record(const char *callback, Args... args) {
  std::string line = std::string(callback) + "(";
  std::string separator;
  ((line += separator + argument(args), separator = ", "), ...);
  recorded.push_back(line + ")" + capabilities());
  return 1;
}

// Messages arrive in pieces (text, then line feed); one line each.
void sink(schema::OutputKind kind, const char *data, size_t size) {
  std::string_view bytes(data, size);
  switch (kind) {
    case schema::OutputKind::echo:
    case schema::OutputKind::inserted:
      copied.append(bytes);
      return;
    case schema::OutputKind::message:
      for (char c : bytes) {
        if (c != '\n') {
          pending_message.push_back(c);
          continue;
        }
        recorded.push_back("message: " + pending_message);
        pending_message.clear();
      }
      return;
    case schema::OutputKind::line_number:
    case schema::OutputKind::end_of_input:
      return;
  }
}

}  // namespace

void start() {
  recorded.clear();
  copied.clear();
  // An unfinished message from the last parse would otherwise head the first one of the next.
  pending_message.clear();
  schema::set_output_sink(sink);
}

// A reference to the live list, which the next start() empties; copy it to keep it.
const std::vector<std::string> &calls() { return recorded; }
const std::string &copy() { return copied; }

}  // namespace recording

using recording::record;

int dbparse_newAgent(const char *name, int proxy) { return record("newAgent", name, proxy); }
int dbparse_endAgent() { return record("endAgent"); }
int dbparse_newGroup(const char *name, int table) { return record("newGroup", name, table); }
int dbparse_endGroup() { return record("endGroup"); }
int dbparse_newAttribute(const char *name, int type, int size, const char *enumName, int access) {
  return record("newAttribute", name, type, size, enumName, access);
}
int dbparse_newAgentError(int number, const char *text) { return record("newAgentError", number, text); }
int dbparse_beginEnumeration(const char *name, int inAgent) { return record("beginEnumeration", name, inAgent); }
int dbparse_nextEnumeration(int value, const char *name) { return record("nextEnumeration", value, name); }
int dbparse_endEnumeration(const char *name, int inAgent) { return record("endEnumeration", name, inAgent); }
int dbparse_newNamespace(const char *name) { return record("newNamespace", name); }
int dbparse_newRecord(const char *name) { return record("newRecord", name); }
int dbparse_newField(const char *name, int type, int size, const char *enumName) {
  return record("newField", name, type, size, enumName);
}
int dbparse_endFields() { return record("endFields"); }
int dbparse_endRecord() { return record("endRecord"); }
int dbparse_newInstance(const char *name) { return record("newInstance", name); }
int dbparse_beginInstanceFields() { return record("beginInstanceFields"); }
int dbparse_nextInstanceField(const char *text) { return record("nextInstanceField", text); }
int dbparse_endInstanceFields() { return record("endInstanceFields"); }
int dbparse_storeInstance() { return record("storeInstance"); }
int dbparse_endInstance() { return record("endInstance"); }
int dbparse_beginCluster() { return record("beginCluster"); }
int dbparse_beginClusterRec(const char *name) { return record("beginClusterRec", name); }
int dbparse_endClusterRec() { return record("endClusterRec"); }
int dbparse_endCluster() { return record("endCluster"); }
