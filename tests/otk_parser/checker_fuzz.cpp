// Any bytes through the checker variant of the reader: no crash, a result
// that counts errors, and an echo that is the input itself.
#include "memory_source.h"
#include "otk_parser/checker.h"
#include "otk_parser/dbparse.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/schema_codes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string echo;

void keep_echo(schema::OutputKind kind, const char *data, size_t size) {
  if (kind == schema::OutputKind::echo) echo.append(data, size);
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  schema::set_output_sink(keep_echo);
  schema::set_token_trace(false);
  echo.clear();
  std::string_view input(reinterpret_cast<const char *>(data), size);
  memory_source::feed(input);
  int result = checker::dbparse_schema(memory_source::next_byte);
  check(result >= schema::kParseClean);
  check(echo == input);
  check(std::strlen(dbparse_getDescription()) <= static_cast<size_t>(schema::kWordLength));
  check(!dbparse_parsing());
  return 0;
}
