#include "otk_parser/schema_run.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/reader_messages.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/schema_codes.h"

#include <cstring>

namespace schema {
namespace {

// Sets the parse-running flag for as long as the parse runs.
class ParsingScope {
 public:
  ParsingScope() { set_parsing(true); }
  ~ParsingScope() { set_parsing(false); }
  ParsingScope(const ParsingScope &) = delete;
  ParsingScope &operator=(const ParsingScope &) = delete;
};

}  // namespace

int run_parse(const Dialect &dialect, GrammarParse parse, CharacterSource source) {
  set_current_dialect(dialect);
  reset_line_input(source);
  reset_reader_state();
  ParsingScope parsing;
  int parser_result = parse();
  // A parse given up early still echoes the rest, so that no copy is cut.
  for (int c = mygetchar(); c >= 0; c = mygetchar())
    if (c == '\n') count_line();
  return dbparse_errors() + (parser_result == 0 ? kParseClean : kParseStackOverflow);
}

void report_parser_error(const char *parser_message) {
  if (std::strcmp(parser_message, kParserExhausted) == 0) {
    yyerror(kStackOverflow);
    return;
  }
  yyerror(kSyntaxError);
  dbparse_inc_error();
}

}  // namespace schema
