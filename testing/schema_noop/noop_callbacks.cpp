// Schema reader callbacks that do nothing, for the fuzz target and the
// benchmark of the reader on its own.
#include "otk_parser/dbparse.h"

namespace {
// The one answer all the callbacks give, whatever they are passed, so their results do not vary
// with the schema being read.
constexpr int kDone = 1;
}

// The definitions stand outside the unnamed namespace so that the reader can link to them. Their
// parameter lists must match the header: in C++ a different list declares another function, and
// the declared one would have no body here.
int dbparse_newAgent(const char *, int) { return kDone; }
int dbparse_endAgent() { return kDone; }
int dbparse_newGroup(const char *, int) { return kDone; }
int dbparse_endGroup() { return kDone; }
int dbparse_newAttribute(const char *, int, int, const char *, int) { return kDone; }
int dbparse_newAgentError(int, const char *) { return kDone; }
// Begin, next and end calls keep no nesting state, so their order is not checked here.
int dbparse_beginEnumeration(const char *, int) { return kDone; }
int dbparse_nextEnumeration(int, const char *) { return kDone; }
int dbparse_endEnumeration(const char *, int) { return kDone; }
int dbparse_newNamespace(const char *) { return kDone; }
int dbparse_newRecord(const char *) { return kDone; }
int dbparse_newField(const char *, int, int, const char *) { return kDone; }
int dbparse_endFields() { return kDone; }
int dbparse_endRecord() { return kDone; }
int dbparse_newInstance(const char *) { return kDone; }
int dbparse_beginInstanceFields() { return kDone; }
int dbparse_nextInstanceField(const char *) { return kDone; }
int dbparse_endInstanceFields() { return kDone; }
int dbparse_storeInstance() { return kDone; }
int dbparse_endInstance() { return kDone; }
int dbparse_beginCluster() { return kDone; }
int dbparse_beginClusterRec(const char *) { return kDone; }
int dbparse_endClusterRec() { return kDone; }
int dbparse_endCluster() { return kDone; }
