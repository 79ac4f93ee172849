// The inserter variant of the schema reader, which vmr_parser runs.
#pragma once

#include "otk_parser/line_input.h"

namespace inserter {

// Reads one input from the source to its end and returns the error count
// (plus one when the parse stack could not grow).
int dbparse_schema(schema::CharacterSource source);

}  // namespace inserter
