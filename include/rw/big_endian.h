// The 32-bit big-endian integers of the block file, for callers that build or
// parse the records they keep in blocks.
//
//   std::uint8_t word[4];
//   rw::storeInt32(word, count);
//   std::int32_t back = rw::loadInt32(word);
#pragma once

#include <cstdint>

namespace rw {

inline std::uint32_t loadUint32(const std::uint8_t *bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

inline std::int32_t loadInt32(const std::uint8_t *bytes) {
  return static_cast<std::int32_t>(loadUint32(bytes));
}

inline void storeUint32(std::uint8_t *bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value >> 24);
  bytes[1] = static_cast<std::uint8_t>(value >> 16);
  bytes[2] = static_cast<std::uint8_t>(value >> 8);
  bytes[3] = static_cast<std::uint8_t>(value);
}

inline void storeInt32(std::uint8_t *bytes, std::int32_t value) {
  storeUint32(bytes, static_cast<std::uint32_t>(value));
}

}  // namespace rw
