#include "otk_vmr/parser/layout_field.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/line_input.h"
#include "otk_parser/schema_codes.h"
#include "otk_vmr/parser/vmr_parser_messages.h"

#include <cstring>

using namespace vmr_parser_messages;

namespace layout_field {
namespace {

// These persist from one file to the next: a file that ends inside a
// record leaves it open for the next.
bool insideRecord = false;   // a record that needs the field is open
bool groupidExists = false;  // the open record has the field already
int exit_code = schema::kInserterNothingInserted;

constexpr int kIgnored = 1;

// The reader takes whole lines before the parser sees them, so the flags
// are those of the lines before this one.  A ")" in a comment or a quoted
// string closes nothing.
const char *before_char(int c, bool literal) {
  if (c != ')' || literal || !insideRecord || groupidExists) return nullptr;
  exit_code = schema::kInserterInserted;
  return kGroupIdFieldLine;
}

}  // namespace

void install() { schema::set_insert_hook(before_char); }

void reset() {
  insideRecord = groupidExists = false;
  exit_code = schema::kInserterNothingInserted;
}

int exitCode() { return exit_code; }

}  // namespace layout_field

using layout_field::groupidExists;
using layout_field::insideRecord;
using layout_field::kIgnored;

int dbparse_newRecord(const char *name) {
  if (std::strncmp(name, kConnectionPrefix, std::strlen(kConnectionPrefix)) != 0) insideRecord = true;
  return kIgnored;
}

int dbparse_newField(const char *name, int, int, const char *) {
  if (std::strcmp(name, kGroupIdFieldName) == 0) groupidExists = true;
  return kIgnored;
}

int dbparse_endRecord() {
  insideRecord = groupidExists = false;
  return kIgnored;
}

int dbparse_newAgent(const char *, int) { return kIgnored; }
int dbparse_endAgent() { return kIgnored; }
int dbparse_newGroup(const char *, int) { return kIgnored; }
int dbparse_endGroup() { return kIgnored; }
int dbparse_newAttribute(const char *, int, int, const char *, int) { return kIgnored; }
int dbparse_newAgentError(int, const char *) { return kIgnored; }
int dbparse_beginEnumeration(const char *, int) { return kIgnored; }
int dbparse_nextEnumeration(int, const char *) { return kIgnored; }
int dbparse_endEnumeration(const char *, int) { return kIgnored; }
int dbparse_newNamespace(const char *) { return kIgnored; }
int dbparse_endFields() { return kIgnored; }
int dbparse_newInstance(const char *) { return kIgnored; }
int dbparse_beginInstanceFields() { return kIgnored; }
int dbparse_nextInstanceField(const char *) { return kIgnored; }
int dbparse_endInstanceFields() { return kIgnored; }
int dbparse_storeInstance() { return kIgnored; }
int dbparse_endInstance() { return kIgnored; }
int dbparse_beginCluster() { return kIgnored; }
int dbparse_beginClusterRec(const char *) { return kIgnored; }
int dbparse_endClusterRec() { return kIgnored; }
int dbparse_endCluster() { return kIgnored; }
