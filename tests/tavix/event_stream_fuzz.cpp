// What a listener reads from a local peer's stream, from any bytes: cut into
// records as they come in, both in one read and in small pieces (which must
// give the same records), and each record read as a call to a listener that
// serves one program, from this host and from another, with its reply made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "event_call.h"
#include "record_marking.h"

namespace {

const tavix::EventRegistration kServed{1, 0, 0x40000000, 1, 23};
// Piece sizes that split marks and fragments at every offset in turn.
constexpr std::size_t kPieces[] = {1, 2, 3, 5, 8, 13, 21};

const tavix::EventRegistration *served(unsigned long program, unsigned long version) {
  return program == kServed.program && version == kServed.version ? &kServed : nullptr;
}

struct Cut {
  std::vector<std::string> records;
  bool sound = true;
};

Cut in_one_read(const char *bytes, std::size_t size) {
  Cut cut;
  tavix::RecordCutter cutter;
  cut.sound = cutter.cut(bytes, size, cut.records);
  return cut;
}

Cut in_pieces(const char *bytes, std::size_t size) {
  Cut cut;
  tavix::RecordCutter cutter;
  for (std::size_t offset = 0, turn = 0; offset < size && cut.sound; ++turn) {
    const std::size_t piece = std::min(kPieces[turn % std::size(kPieces)], size - offset);
    cut.sound = cutter.cut(bytes + offset, piece, cut.records);
    offset += piece;
  }
  return cut;
}

void read_call(std::string record, bool from_this_host) {
  const tavix::EventCall call = tavix::read_event_call(record, served, from_this_host);
  const bool answered = call.outcome == tavix::CallOutcome::kAnswered || call.outcome == tavix::CallOutcome::kRefused;
  if (call.outcome == tavix::CallOutcome::kEvent && !from_this_host) __builtin_trap();
  if (call.message.info.count != call.message.changes.size() * tavix::kAttributesPerChange) __builtin_trap();
  if (tavix::reply_record(call).empty() == answered) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const char *bytes = reinterpret_cast<const char *>(data);
  const Cut whole = in_one_read(bytes, size);
  const Cut pieces = in_pieces(bytes, size);
  if (whole.sound != pieces.sound || whole.records != pieces.records) __builtin_trap();
  for (const std::string &record : whole.records) {
    read_call(record, true);
    read_call(record, false);
  }
  return 0;
}
