// The layout of one element inside the caller's 8192-byte buffer: a header
// (magic, used size) and a run of entries, each a kind byte, a 16-bit payload
// size and the payload. Keyed entries start their payload with the key and
// its NUL, so texts handed out point straight into the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace otkdb {

enum class EntryKind : unsigned char {
  Name = 'N',        // the element's name
  Type = 'T',        // its element type
  Colour = 'C',      // red, green, blue bytes
  Property = 'P',    // key, value
  Agent = 'A',       // key, proxy flag byte, proxy text
  Position = 'V',    // view name, five 32-bit integers
  Connection = 'K',  // name of a connected element
};

struct Position {
  int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
};

struct Colour {
  int red = 0, green = 0, blue = 0;
};

// One entry as found in the buffer.
struct Entry {
  EntryKind kind;
  std::size_t offset;  // of the kind byte
  std::size_t size;    // header and payload
  const char *payload;
  std::size_t payload_size;
  const char *key() const { return payload; }
  // The part of a keyed payload after the key's NUL.
  const char *after_key() const;
};

// A view over a caller's buffer. Every reading call checks the layout first,
// so a buffer that was never filled by this library reads as invalid.
class ElementBuffer {
 public:
  explicit ElementBuffer(char *bytes) : bytes_(bytes) {}

  // Starts a new element; false when name and type do not fit.
  bool reset(const char *name, const char *type);
  bool valid() const;

  const char *name() const;
  const char *type() const;
  std::optional<Colour> colour() const;
  const char *property(const char *key) const;
  std::optional<Position> position(const char *view) const;
  // The agent's entry: its proxy flag and text.
  bool agent(const char *key, bool *has_proxy, const char **proxy) const;

  // Each put replaces an entry with the same kind and key in place, or adds
  // one at the end; false (buffer unchanged) when the result would not fit.
  bool put_type(const char *type);
  bool put_colour(Colour colour);
  bool put_property(const char *key, const char *value);
  bool put_position(const char *view, Position position);
  bool put_agent(const char *key, const char *proxy);
  bool put_connection(const char *name);
  // False when there was no such entry.
  bool remove(EntryKind kind, const char *key);

  std::vector<Entry> entries(EntryKind kind) const;
  std::vector<Entry> all_entries() const;
  std::size_t used() const;

  static Position decode_position(const Entry &entry);
  static bool agent_has_proxy(const Entry &entry);
  static const char *agent_proxy(const Entry &entry);

 private:
  std::optional<Entry> find(EntryKind kind, const char *key) const;
  bool put(EntryKind kind, const char *key, std::string_view payload);
  void set_used(std::size_t used);

  char *bytes_;
};

}  // namespace otkdb
