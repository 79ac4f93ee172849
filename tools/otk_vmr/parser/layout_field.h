// vmr_parser's side of the reader: the callbacks and the character hook that
// add the layout group field to every record that lacks it.
#pragma once

namespace layout_field {

// Makes the reader consult the inserter for every byte it takes.
void install();

// Back to the state at start (no record open, nothing inserted yet).
void reset();

// kInserterInserted once a field line was inserted, else
// kInserterNothingInserted.
int exitCode();

}  // namespace layout_field
