/*
 * Stands in for the grammar's export actions: the C functions pass their own name and text
 * arguments to record, which appends one line such as newSt(a,b,c) to the shared actionTrace.
 * Nothing here empties the trace, so entries stay in call order until a caller clears it.
 */
#include "action_trace.h"

#include "export_actions.h"

std::vector<std::string> actionTrace;

namespace {

// The text must not be null, since the loop reads its first character at once.
std::string shown(const char *text) {
  std::string result;
  for (const char *c = text; *c != '\0'; ++c) result += *c == '\n' ? '$' : *c;
  return result;
}

void record(const char *action, std::initializer_list<const char *> texts) {
  // With no texts the entry is just the name and empty parentheses, as in "process()".
  std::string entry = std::string(action) + "(";
  bool first = true;
  for (const char *text : texts) {
    if (!first) entry += ",";
    entry += shown(text);
    first = false;
  }
  actionTrace.push_back(entry + ")");
}

}  // namespace

extern "C" void newSt(const char *statement, const char *className, const char *objectId) {
  record("newSt", {statement, className, objectId});
}

extern "C" void newStL(const char *statement, const char *relation, const char *firstClass,
                       const char *firstId, const char *secondClass, const char *secondId) {
  record("newStL", {statement, relation, firstClass, firstId, secondClass, secondId});
}

extern "C" int newAttr(const char *statement, const char *name, const char *value, const char *otherClass,
                       const char *relationStatement) {
  record("newAttr", {statement, name, value, otherClass, relationStatement});
  return 0;
}

extern "C" void statement_complete(void) { record("statement_complete", {}); }

extern "C" int process(void) {
  record("process", {});
  return 0;
}
