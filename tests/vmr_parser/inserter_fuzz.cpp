// Any bytes through vmr_parser's reader and callbacks: no crash, and the
// copy minus the inserted field lines is the input and its closing line
// feed, with every field line standing just before a ")".
#include "memory_source.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/schema_codes.h"
#include "otk_vmr/parser/inserter.h"
#include "otk_vmr/parser/layout_field.h"
#include "otk_vmr/parser/vmr_parser_messages.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string copy;                    // echo, inserted lines and the end's line feed
std::vector<size_t> insert_offsets;  // where in copy each inserted line starts

void keep_copy(schema::OutputKind kind, const char *data, size_t size) {
  switch (kind) {
    case schema::OutputKind::inserted:
      insert_offsets.push_back(copy.size());
      [[fallthrough]];
    case schema::OutputKind::echo:
    case schema::OutputKind::end_of_input:
      copy.append(data, size);
      return;
    case schema::OutputKind::line_number:
    case schema::OutputKind::message:
      return;
  }
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool installed = (layout_field::install(), true);
  (void)installed;
  schema::set_output_sink(keep_copy);
  schema::set_token_trace(false);
  layout_field::reset();
  copy.clear();
  insert_offsets.clear();

  std::string_view input(reinterpret_cast<const char *>(data), size);
  memory_source::feed(input);
  check(inserter::dbparse_schema(memory_source::next_byte) >= schema::kParseClean);

  const std::string field_line = vmr_parser_messages::kGroupIdFieldLine;
  std::string without_inserts;
  size_t from = 0;
  for (size_t offset : insert_offsets) {
    check(copy.compare(offset, field_line.size(), field_line) == 0);
    check(copy[offset + field_line.size()] == ')');
    without_inserts.append(copy, from, offset - from);
    from = offset + field_line.size();
  }
  without_inserts.append(copy, from, std::string::npos);
  check(without_inserts == std::string(input) + "\n");
  check((layout_field::exitCode() == schema::kInserterInserted) == !insert_offsets.empty());
  return 0;
}
