/*
 * One object holds what the reader must remember between tokens: the setters fill it, and the
 * dbparse_ functions at the end, outside the namespace, let callbacks read it. It is shared by the
 * whole process without locking, so parses cannot overlap. Pointers handed out lead into its
 * strings and last only until the field is next changed.
 */
#include "otk_parser/reader_state.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/schema_codes.h"

#include <string>

namespace schema {
namespace {

// Grouped in a struct of its own so that one assignment can put all six values back to their
// defaults.
struct Capabilities {
  std::string description, units, characteristics, map;
  int serial = kDefaultSerial;
  int rpcid = kDefaultRpcid;
};

struct ReaderState {
  int lineno = 1;
  int errors = 0;
  bool parsing = false;
  // Stored inverted: set_keywords(false) makes this true.
  bool disable_reservedWords = false;
  bool debugging = false;
  int last_size = kPlainTypeSize;
  std::string name;
  std::string enumeration_name;
  Capabilities capabilities;
};

ReaderState state;

void save_cut(std::string &field, std::string_view word) {
  // The cut counts bytes, so two names that differ only after the first kNameLength bytes are
  // stored as equal.
  field.assign(word.substr(0, kNameLength));
}

}  // namespace

// Names, capabilities, the last size, the token trace and the parsing flag are not touched here
// and carry over from one input to the next.
void reset_reader_state() {
  state.lineno = 1;
  state.errors = 0;
  state.disable_reservedWords = false;
}

void set_parsing(bool parsing) { state.parsing = parsing; }
void count_line() { ++state.lineno; }
void set_keywords(bool on) { state.disable_reservedWords = !on; }
bool keywords_on() { return !state.disable_reservedWords; }
void set_token_trace(bool on) { state.debugging = on; }
bool token_trace() { return state.debugging; }
void save_name(std::string_view word) { save_cut(state.name, word); }
const char *saved_name() { return state.name.c_str(); }
void save_enumeration_name(std::string_view word) { save_cut(state.enumeration_name, word); }
const char *saved_enumeration_name() { return state.enumeration_name.c_str(); }

// Unlike the names, these texts are stored at full length; a second call for the same capability
// replaces the first text.
void set_capability(Capability capability, std::string_view text) {
  switch (capability) {
    case Capability::description: state.capabilities.description.assign(text); break;
    case Capability::units: state.capabilities.units.assign(text); break;
    case Capability::characteristics: state.capabilities.characteristics.assign(text); break;
    case Capability::map: state.capabilities.map.assign(text); break;
  }
}

void set_serial(int serial) { state.capabilities.serial = serial; }
void set_rpcid(int rpcid) { state.capabilities.rpcid = rpcid; }
void clear_capabilities() { state.capabilities = Capabilities(); }
void set_last_size(int size) { state.last_size = size; }
int last_size() { return state.last_size; }

// Does not raise the error count; a caller that wants the error counted also calls
// dbparse_inc_error, as the number conversion does.
void yyerror(const char *message) {
  write_output(OutputKind::message, message);
  write_output(OutputKind::message, "\n", 1);
}

}  // namespace schema

using schema::state;

// An unset capability gives an empty string here, never a null pointer.
const char *dbparse_getDescription() { return state.capabilities.description.c_str(); }
const char *dbparse_getUnits() { return state.capabilities.units.c_str(); }
const char *dbparse_getCharacteristics() { return state.capabilities.characteristics.c_str(); }
const char *dbparse_getMap() { return state.capabilities.map.c_str(); }
int dbparse_getSerial() { return state.capabilities.serial; }
int dbparse_getRpcid() { return state.capabilities.rpcid; }
int dbparse_getlineno() { return state.lineno; }
int dbparse_errors() { return state.errors; }
void dbparse_inc_error() { ++state.errors; }
int dbparse_parsing() { return state.parsing ? 1 : 0; }
