// RPC record marking on a stream: each fragment is a 4-byte mark (its length,
// and a bit set on the last fragment of a record) followed by its bytes.
// Only bytes are handled here, so that any input can be tried on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavix {

// Records larger than this are refused with their connection.
inline constexpr std::size_t kMaxRecordBytes = 256 * 1024;

// Cuts the bytes one stream sent, as they come in, into whole records.
class RecordCutter {
 public:
  // Takes `size` more bytes and moves out the records they complete; false
  // once the stream sent a record too large (nothing more is to be taken).
  bool cut(const char *bytes, std::size_t size, std::vector<std::string> &records);

 private:
  std::string unread_;  // received bytes not yet cut into fragments
  std::string record_;  // fragments of the record being assembled
};

// `record` as one fragment with its mark.
std::string marked_record(const std::string &record);

}  // namespace tavix
