/*
 * Edits and reads an element as a packed run of entries in the caller's buffer. Lookups walk the
 * run from the header to the used size; writes go through put or remove, which shift the bytes
 * after the changed entry and then store the new used size. Only valid() checks the layout, so it
 * must pass on a buffer of unknown content before other calls walk it, while reset builds a valid
 * one from scratch. Pointers handed out go stale when a later put or remove shifts bytes.
 */
#include "element_buffer.h"

#include "otkdb_limits.h"

#include <cstdint>
#include <cstring>

namespace otkdb {
namespace {

constexpr std::size_t kPositionBytes = kPositionValues * sizeof(std::int32_t);
constexpr std::size_t kMaxPayload = kBufferSize - kBufferHeaderSize - kEntryHeaderSize;

// An element has at most one entry of each of these kinds, so a search by kind alone is enough and
// callers pass a null key.
bool is_keyless(EntryKind kind) {
  return kind == EntryKind::Name || kind == EntryKind::Type || kind == EntryKind::Colour;
}

// True when the payload holds one text whose NUL is its last byte.
bool is_one_text(const char *payload, std::size_t size) {
  // memchr finds the first NUL, so an embedded one fails: "ab" with its NUL is 3 bytes and passes,
  // while "a", NUL, "b", NUL is 4 bytes with the first NUL at index 1, not 3.
  return size > 0 && std::memchr(payload, '\0', size) == payload + size - 1;
}

// Length of the key, with its NUL, or 0 when the payload has no NUL.
std::size_t key_length(const char *payload, std::size_t size) {
  const void *nul = std::memchr(payload, '\0', size);
  return nul ? static_cast<const char *>(nul) - payload + 1 : 0;
}

bool well_formed(EntryKind kind, const char *payload, std::size_t size) {
  switch (kind) {
    case EntryKind::Name:
    case EntryKind::Type:
    case EntryKind::Connection:
      return is_one_text(payload, size);
    case EntryKind::Colour:
      return size == 3;
    case EntryKind::Property: {
      std::size_t key = key_length(payload, size);
      return key > 0 && is_one_text(payload + key, size - key);
    }
    case EntryKind::Agent: {
      std::size_t key = key_length(payload, size);
      // After the key there must be a flag byte and at least the proxy's NUL. For key "a" the key
      // length is 2, so a payload of 3 bytes is refused and 4 is the least.
      if (key == 0 || key + 1 >= size) return false;
      unsigned char flag = payload[key];
      return flag <= 1 && is_one_text(payload + key + 1, size - key - 1);
    }
    case EntryKind::Position: {
      std::size_t key = key_length(payload, size);
      return key > 0 && size - key == kPositionBytes;
    }
  }
  // The kind comes from a raw byte, so it may match no enumerator; such an entry makes the buffer
  // invalid.
  return false;
}

// A key followed by its NUL, and the rest of a payload appended to it.
std::string keyed_payload(const char *key, std::string_view rest) {
  std::string payload(key);
  payload.push_back('\0');
  payload.append(rest);
  return payload;
}

}  // namespace

const char *Entry::after_key() const { return payload + std::strlen(payload) + 1; }

std::size_t ElementBuffer::used() const {
  std::uint32_t used;
  // Copied with memcpy because the caller's buffer has no promised alignment. The count includes
  // the header, so it is also the offset where the next entry goes.
  std::memcpy(&used, bytes_ + sizeof(kBufferMagic), sizeof(used));
  return used;
}

void ElementBuffer::set_used(std::size_t used) {
  std::uint32_t value = static_cast<std::uint32_t>(used);
  std::memcpy(bytes_ + sizeof(kBufferMagic), &value, sizeof(value));
}

bool ElementBuffer::reset(const char *name, const char *type) {
  std::size_t needed = kBufferHeaderSize + kEntryHeaderSize + std::strlen(name) + 1;
  if (type) needed += kEntryHeaderSize + std::strlen(type) + 1;
  if (needed > kBufferSize) return false;
  std::memcpy(bytes_, kBufferMagic, sizeof(kBufferMagic));
  // Drops whatever run was there before, so that put finds no old name and places the new one
  // right after the header, where valid() requires it.
  set_used(kBufferHeaderSize);
  put(EntryKind::Name, nullptr, std::string_view(name, std::strlen(name) + 1));
  return !type || put_type(type);
}

bool ElementBuffer::valid() const {
  if (std::memcmp(bytes_, kBufferMagic, sizeof(kBufferMagic)) != 0) return false;
  std::size_t end = used();
  if (end < kBufferHeaderSize || end > kBufferSize) return false;
  int names = 0, types = 0, colours = 0;
  for (std::size_t at = kBufferHeaderSize; at < end;) {
    if (end - at < kEntryHeaderSize) return false;
    auto kind = static_cast<EntryKind>(bytes_[at]);
    // Low byte first: bytes 0x2C and 0x01 give 44 + 256 = 300. The casts keep a byte of 0x80 or
    // more from being sign-extended where char is signed.
    std::size_t size = static_cast<unsigned char>(bytes_[at + 1]) |
                       static_cast<std::size_t>(static_cast<unsigned char>(bytes_[at + 2])) << 8;
    if (size > end - at - kEntryHeaderSize) return false;
    if (!well_formed(kind, bytes_ + at + kEntryHeaderSize, size)) return false;
    if (kind == EntryKind::Name && at != kBufferHeaderSize) return false;
    names += kind == EntryKind::Name;
    types += kind == EntryKind::Type;
    colours += kind == EntryKind::Colour;
    at += kEntryHeaderSize + size;
  }
  return names == 1 && types <= 1 && colours <= 1;
}

std::vector<Entry> ElementBuffer::all_entries() const {
  std::vector<Entry> found;
  std::size_t end = used();
  for (std::size_t at = kBufferHeaderSize; at < end;) {
    std::size_t size = static_cast<unsigned char>(bytes_[at + 1]) |
                       static_cast<std::size_t>(static_cast<unsigned char>(bytes_[at + 2])) << 8;
    found.push_back({static_cast<EntryKind>(bytes_[at]), at, kEntryHeaderSize + size,
                     bytes_ + at + kEntryHeaderSize, size});
    at += kEntryHeaderSize + size;
  }
  return found;
}

std::vector<Entry> ElementBuffer::entries(EntryKind kind) const {
  std::vector<Entry> found;
  for (const Entry &entry : all_entries())
    if (entry.kind == kind) found.push_back(entry);
  return found;
}

// Returns the first match. The key may be null only for the keyless kinds, where strcmp is not
// reached.
std::optional<Entry> ElementBuffer::find(EntryKind kind, const char *key) const {
  for (const Entry &entry : all_entries()) {
    if (entry.kind != kind) continue;
    if (is_keyless(kind) || std::strcmp(entry.key(), key) == 0) return entry;
  }
  return std::nullopt;
}

// The payload of a keyed entry already starts with its key; the key argument serves only the
// search. The payload must lie outside this buffer, because the tail is moved before the payload
// is copied.
bool ElementBuffer::put(EntryKind kind, const char *key, std::string_view payload) {
  if (payload.size() > kMaxPayload) return false;
  std::optional<Entry> old = find(kind, key);
  std::size_t end = used();
  // Without an old entry this is an append: at is the end, old_size is 0 and the move below covers
  // no bytes.
  std::size_t at = old ? old->offset : end;
  std::size_t old_size = old ? old->size : 0;
  std::size_t new_size = kEntryHeaderSize + payload.size();
  if (end - old_size + new_size > kBufferSize) return false;
  // Fits the gap to the new size, with memmove as the ranges can overlap. An old entry of 10 bytes
  // replaced by one of 14 moves the tail up by 4.
  std::memmove(bytes_ + at + new_size, bytes_ + at + old_size, end - at - old_size);
  bytes_[at] = static_cast<char>(kind);
  bytes_[at + 1] = static_cast<char>(payload.size() & 0xff);
  bytes_[at + 2] = static_cast<char>(payload.size() >> 8);
  std::memcpy(bytes_ + at + kEntryHeaderSize, payload.data(), payload.size());
  set_used(end - old_size + new_size);
  return true;
}

bool ElementBuffer::remove(EntryKind kind, const char *key) {
  std::optional<Entry> old = find(kind, key);
  if (!old) return false;
  std::size_t end = used();
  std::memmove(bytes_ + old->offset, bytes_ + old->offset + old->size,
               end - old->offset - old->size);
  set_used(end - old->size);
  return true;
}

const char *ElementBuffer::name() const {
  std::optional<Entry> entry = find(EntryKind::Name, nullptr);
  return entry ? entry->payload : nullptr;
}

const char *ElementBuffer::type() const {
  std::optional<Entry> entry = find(EntryKind::Type, nullptr);
  return entry ? entry->payload : nullptr;
}

std::optional<Colour> ElementBuffer::colour() const {
  std::optional<Entry> entry = find(EntryKind::Colour, nullptr);
  if (!entry) return std::nullopt;
  auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(entry->payload[i])); };
  return Colour{byte(0), byte(1), byte(2)};
}

const char *ElementBuffer::property(const char *key) const {
  std::optional<Entry> entry = find(EntryKind::Property, key);
  return entry ? entry->after_key() : nullptr;
}

Position ElementBuffer::decode_position(const Entry &entry) {
  std::int32_t values[kPositionValues];
  std::memcpy(values, entry.after_key(), sizeof(values));
  return {values[0], values[1], values[2], values[3], values[4]};
}

std::optional<Position> ElementBuffer::position(const char *view) const {
  std::optional<Entry> entry = find(EntryKind::Position, view);
  if (!entry) return std::nullopt;
  return decode_position(*entry);
}

bool ElementBuffer::agent_has_proxy(const Entry &entry) { return entry.after_key()[0] == 1; }

const char *ElementBuffer::agent_proxy(const Entry &entry) { return entry.after_key() + 1; }

bool ElementBuffer::agent(const char *key, bool *has_proxy, const char **proxy) const {
  std::optional<Entry> entry = find(EntryKind::Agent, key);
  if (!entry) return false;
  *has_proxy = agent_has_proxy(*entry);
  *proxy = agent_proxy(*entry);
  return true;
}

bool ElementBuffer::put_type(const char *type) {
  return put(EntryKind::Type, nullptr, std::string_view(type, std::strlen(type) + 1));
}

bool ElementBuffer::put_colour(Colour colour) {
  // One byte per channel: only 0 to 255 come back unchanged.
  const char bytes[3] = {static_cast<char>(colour.red), static_cast<char>(colour.green),
                         static_cast<char>(colour.blue)};
  return put(EntryKind::Colour, nullptr, std::string_view(bytes, sizeof(bytes)));
}

bool ElementBuffer::put_property(const char *key, const char *value) {
  return put(EntryKind::Property, key,
             keyed_payload(key, std::string_view(value, std::strlen(value) + 1)));
}

bool ElementBuffer::put_position(const char *view, Position position) {
  const std::int32_t values[kPositionValues] = {position.x, position.y, position.z, position.x1,
                                                position.y1};
  return put(EntryKind::Position, view,
             keyed_payload(view, std::string_view(reinterpret_cast<const char *>(values),
                                                  sizeof(values))));
}

bool ElementBuffer::put_agent(const char *key, const char *proxy) {
  // The flag tells no proxy from an empty one. For key "a", a null proxy makes 4 bytes (a, NUL, 0,
  // NUL) and "p" makes 5 (a, NUL, 1, p, NUL).
  std::string rest(1, proxy ? '\1' : '\0');
  rest.append(proxy ? proxy : "");
  rest.push_back('\0');
  return put(EntryKind::Agent, key, keyed_payload(key, rest));
}

bool ElementBuffer::put_connection(const char *name) {
  // The name is key and payload at once, so adding a connection twice leaves one entry.
  return put(EntryKind::Connection, name, std::string_view(name, std::strlen(name) + 1));
}

}  // namespace otkdb
