// otk_parser's callbacks: one trace line per construct the reader
// recognises.
#include "otk_parser/dbparse.h"

#include "common/catalog.h"
#include "otk_parser/message_format.h"
#include "otk_parser/otk_parser_messages.h"

#include <cstdarg>
#include <cstdio>

using namespace otk_parser_messages;

namespace {

// What the callbacks in this file return; it carries no result of the printing.
constexpr int kTraced = 1;

// The attribute lets the compiler check callers' arguments against the format they name. The text
// actually printed comes from checked_translation at run time, beyond that check, so it must take
// the same argument types.
[[gnu::format(printf, 1, 2)]] int trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(schema::checked_translation(otk::kMessagesDomain, format), args);
  va_end(args);
  return kTraced;
}

// Passing a null pointer for a string conversion is undefined in vprintf, so a missing enumeration
// name is turned into an empty string first.
const char *or_empty(const char *text) { return text ? text : ""; }

}  // namespace

// layout_field.cpp defines functions with these same names and signatures, so a program can link
// one of the two sets but not both.
int dbparse_newAgent(const char *name, int proxy) { return trace(kNewAgent, name, proxy); }
int dbparse_endAgent() { return trace(kEndAgent); }
int dbparse_newGroup(const char *name, int table) { return trace(kNewGroup, name, table); }
int dbparse_endGroup() { return trace(kEndGroup); }
// The last argument, the access code, is left out of the trace line.
int dbparse_newAttribute(const char *name, int type, int size, const char *enumName, int) {
  return trace(kNewAttribute, name, type, size, or_empty(enumName));
}
int dbparse_newAgentError(int number, const char *text) { return trace(kNewAgentError, number, text); }
int dbparse_beginEnumeration(const char *name, int inAgent) { return trace(kBeginEnumeration, name, inAgent); }
// Here the value precedes the name, so the format must take the integer first.
int dbparse_nextEnumeration(int value, const char *name) { return trace(kNextEnumeration, value, name); }
int dbparse_endEnumeration(const char *name, int inAgent) { return trace(kEndEnumeration, name, inAgent); }
// A namespace prints no line, yet returns the same value as the traced callbacks.
int dbparse_newNamespace(const char *) { return kTraced; }
int dbparse_newRecord(const char *name) { return trace(kNewRecord, name); }
int dbparse_newField(const char *name, int type, int size, const char *enumName) {
  return trace(kNewField, name, type, size, or_empty(enumName));
}
int dbparse_endRecord() { return trace(kEndRecord); }
int dbparse_newInstance(const char *name) { return trace(kNewInstance, name); }
int dbparse_beginInstanceFields() { return trace(kBeginInstanceFields); }
int dbparse_nextInstanceField(const char *text) { return trace(kNextInstanceField, text); }
int dbparse_endInstanceFields() { return trace(kEndInstanceFields); }
int dbparse_storeInstance() { return trace(kStoreInstance); }
int dbparse_endInstance() { return trace(kEndInstance); }
int dbparse_beginCluster() { return trace(kBeginCluster); }
int dbparse_beginClusterRec(const char *name) { return trace(kBeginClusterRec, name); }
int dbparse_endClusterRec() { return trace(kEndClusterRec); }
int dbparse_endCluster() { return trace(kEndCluster); }
