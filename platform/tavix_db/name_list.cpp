/*
 * Packs a list of names into one malloc block, pointers first and texts behind them, which a
 * single free releases.
 */
#include "name_list.h"

#include "otkdb.h"

#include <cstdlib>
#include <cstring>

namespace otkdb {

char **make_name_list(const std::vector<std::string_view> &names) {
  if (names.empty()) return nullptr;
  // For "ab" and "c" with 8-byte pointers this is 3 * 8 = 24 bytes, the closing null included; the
  // texts add 3 + 2 = 5.
  std::size_t pointers = (names.size() + 1) * sizeof(char *);
  std::size_t texts = 0;
  for (std::string_view name : names) texts += name.size() + 1;
  char *block = static_cast<char *>(std::malloc(pointers + texts));
  if (!block) return nullptr;
  char **list = reinterpret_cast<char **>(block);
  char *text = block + pointers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list[i] = text;
    std::memcpy(text, names[i].data(), names[i].size());
    text[names[i].size()] = '\0';
    text += names[i].size() + 1;
  }
  list[names.size()] = nullptr;
  return list;
}

}  // namespace otkdb

extern "C" void otkdb_free_list(char **list) { std::free(list); }
