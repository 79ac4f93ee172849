/*
 * Turns a stream's bytes into whole records, holding partial input between calls, and a record
 * into bytes to send.
 */
#include "record_marking.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>

namespace tavix {

namespace {

constexpr std::size_t kMarkBytes = 4;
constexpr std::uint32_t kLastFragment = 0x80000000u;

std::uint32_t mark_at(const std::string &bytes, std::size_t offset) {
  std::uint32_t mark;
  // Copied, since the offset may not be aligned for a 32-bit read.
  std::memcpy(&mark, bytes.data() + offset, sizeof mark);
  return ntohl(mark);
}

}  // namespace

bool RecordCutter::cut(const char *bytes, std::size_t size, std::vector<std::string> &records) {
  unread_.append(bytes, size);
  std::size_t offset = 0;
  while (unread_.size() - offset >= kMarkBytes) {
    const std::uint32_t mark = mark_at(unread_, offset);
    const std::size_t length = mark & ~kLastFragment;
    // Tests the claimed length plus the fragments already joined, before the bytes arrive, so an
    // oversized record is never buffered whole.
    if (record_.size() + length > kMaxRecordBytes) return false;
    if (unread_.size() - offset - kMarkBytes < length) break;
    record_.append(unread_, offset + kMarkBytes, length);
    offset += kMarkBytes + length;
    if (!(mark & kLastFragment)) continue;
    records.push_back(std::move(record_));
    // A moved-from string has unspecified content; the next record must start empty.
    record_.clear();
  }
  unread_.erase(0, offset);
  return true;
}

std::string marked_record(const std::string &record) {
  std::string marked(kMarkBytes, '\0');
  // A 5-byte record gets the mark 0x80000005, high byte first.
  const std::uint32_t mark = htonl(kLastFragment | static_cast<std::uint32_t>(record.size()));
  std::memcpy(marked.data(), &mark, sizeof mark);
  return marked + record;
}

}  // namespace tavix
