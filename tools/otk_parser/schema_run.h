// One parse of one input, common to both variants of the reader.
#pragma once

#include "otk_parser/dialect.h"
#include "otk_parser/line_input.h"

namespace schema {

// A generated parser's entry point: 0 when it accepted the input, non-zero
// when it gave up (its stack could not grow).
using GrammarParse = int (*)();

// Resets the per-input state, runs the parser over the source and returns
// the error count, plus one when the parse stack could not grow.
int run_parse(const Dialect &dialect, GrammarParse parse, CharacterSource source);

// The generated parsers' error routine: a syntax error is printed and
// counted, an exhausted stack is reported as such.
void report_parser_error(const char *parser_message);

}  // namespace schema
