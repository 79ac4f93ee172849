// Schema files as both schema programs take them from the command line.
#pragma once

#include "otk_parser/line_input.h"

namespace schema {

// The text after the last "/", or the whole path.
const char *basename(const char *path);

// True for a path whose last component is "SCCS" (a source-control folder).
bool is_sccs_path(const char *path);

// A variant's dbparse_schema.
using SchemaParse = int (*)(CharacterSource source);

// Parses the file at path with db_stdio_getchar as the character source;
// the parse's result, or kParseCannotOpen when the file cannot be opened.
int db_load(const char *path, SchemaParse parse);

// The next byte of the file db_load has open, or -1 at its end.
int db_stdio_getchar();

// Flushes standard output; when that or an earlier write failed, says so on
// standard error and returns false.
bool finish_output(const char *program);

}  // namespace schema
