/*
 * Holds the shared pool and terminates texts in place, leaving their length unchanged for further
 * appends.
 */
#include "export_text.h"

namespace ipx_export {

std::vector<Cell> pool;
std::size_t cellsInUse = 0;

const char *textOf(int index) {
  Cell &cell = pool[index];
  cell.text[cell.length] = '\n';
  cell.text[cell.length + 1] = '\0';
  return cell.text;
}

}  // namespace ipx_export
