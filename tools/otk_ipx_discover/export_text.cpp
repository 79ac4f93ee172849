#include "export_text.h"

#include <cstring>
#include <vector>

namespace ipx_export {

namespace {

struct Cell {
  std::size_t length;
  char text[kCellSize + 1];
};

std::vector<Cell> pool;
std::size_t cellsInUse = 0;

void append(Cell &cell, const char *chars, std::size_t length) {
  const std::size_t room = kMaxTextLength - cell.length;
  if (length > room) length = room;
  std::memcpy(cell.text + cell.length, chars, length);
  cell.length += length;
}

}  // namespace

int textStart(const Symbol &token) {
  if (cellsInUse == pool.size()) pool.emplace_back();
  Cell &cell = pool[cellsInUse];
  cell.length = 0;
  append(cell, token.chars, token.length);
  return static_cast<int>(cellsInUse++);
}

void textAppend(int cell, const Symbol &token) { append(pool[cell], token.chars, token.length); }

void textAppendText(int cell, int other) {
  append(pool[cell], pool[other].text, pool[other].length);
}

const char *textOf(int index) {
  Cell &cell = pool[index];
  cell.text[cell.length] = '\n';
  cell.text[cell.length + 1] = '\0';
  return cell.text;
}

void textReset() { cellsInUse = 0; }

}  // namespace ipx_export
