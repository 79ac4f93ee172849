// The values that the export reader's symbols carry. A character token
// holds its few characters in place; a text form (name, value, number)
// holds an index into a pool of 300-byte cells that is emptied after every
// line, so a reply of any size needs only the cells of the line in hand.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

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

struct Cell {
  std::size_t length;
  // Room for the line feed and NUL of textOf, and for a token's three
  // characters copied whole past a full text.
  char text[kCellSize + 3];
};

// The cells of the line in hand; the first `cellsInUse` are taken.
extern std::vector<Cell> pool;
extern std::size_t cellsInUse;

// Appends what fits; a text that is full keeps its first 299 characters.
inline void append(Cell &cell, const char *chars, std::size_t length) {
  const std::size_t room = kMaxTextLength - cell.length;
  if (length > room) length = room;
  std::memcpy(cell.text + cell.length, chars, length);
  cell.length += length;
}

// A token's characters, the commonest append: all three copied, the length
// counting those that fit.
inline void appendToken(Cell &cell, const Symbol &token) {
  std::memcpy(cell.text + cell.length, token.chars, sizeof token.chars);
  const std::size_t room = kMaxTextLength - cell.length;
  cell.length += token.length < room ? token.length : room;
}

// A new text holding the token's characters; returns its cell.
inline int textStart(const Symbol &token) {
  if (cellsInUse == pool.size()) pool.emplace_back();
  Cell &cell = pool[cellsInUse];
  cell.length = 0;
  appendToken(cell, token);
  return static_cast<int>(cellsInUse++);
}

inline void textAppend(int cell, const Symbol &token) { appendToken(pool[cell], token); }

inline void textAppendText(int cell, int other) { append(pool[cell], pool[other].text, pool[other].length); }

// The text followed by a line feed (as the actions receive it) and a NUL.
const char *textOf(int cell);

// Empties the pool: no text started before stays valid.
inline void textReset() { cellsInUse = 0; }

}  // namespace ipx_export
