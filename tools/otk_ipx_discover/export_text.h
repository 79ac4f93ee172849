// The values that the export reader's symbols carry. A character token
// holds its few characters in place; a text form (name, value, number)
// holds an index into a pool of 300-byte cells that is emptied after every
// line, so a reply of any size needs only the cells of the line in hand.
#pragma once

#include <cstddef>

namespace ipx_export {

// A cell holds a text of at most this many characters and its line feed.
inline constexpr std::size_t kCellSize = 300;
inline constexpr std::size_t kMaxTextLength = kCellSize - 1;

struct Symbol {
  int cell;
  unsigned char length;
  char chars[3];
  const char *word;
};

// A new text holding the token's characters; returns its cell.
int textStart(const Symbol &token);
// Appends the token's characters; a text that is full keeps its first 299.
void textAppend(int cell, const Symbol &token);
void textAppendText(int cell, int other);
// The text followed by a line feed (as the actions receive it) and a NUL.
const char *textOf(int cell);
// Empties the pool: no text started before stays valid.
void textReset();

}  // namespace ipx_export
