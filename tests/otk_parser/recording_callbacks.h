// A set of schema reader callbacks that records every call with its
// arguments, and the reader's messages in between, as text lines.
#pragma once

#include <string>
#include <vector>

namespace recording {

// Clears the record and sends the reader's output into it.
void start();

// One line per callback, "newField(s, 10, 8, -)" (a null enumeration name
// is "-"), followed by " {description=... serial=...}" for every capability
// that is not at its default while the callback runs; one line
// "message: text" per message of the reader.
const std::vector<std::string> &calls();

// The reader's echo of its input, with inserted text (inserter) in place.
const std::string &copy();

}  // namespace recording
