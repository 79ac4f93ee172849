// The calls that read and change an element buffer. None of them touches
// the database: otkdb_add and otkdb_update store what they left.
#include "element_buffer.h"
#include "failure.h"
#include "name_list.h"
#include "otkdb.h"
#include "otkdb_extra.h"
#include "otkdb_limits.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

using otkdb::ElementBuffer;
using otkdb::EntryKind;
using otkdb::fail;

namespace {

bool is_text(const char *text) { return text && *text; }

// The buffer when it holds an element; otherwise otk_error says why.
std::optional<ElementBuffer> element_in(char *buf) {
  if (!buf) return fail(OTKDB_ERR_BAD_ARGUMENT, std::optional<ElementBuffer>());
  ElementBuffer element(buf);
  if (!element.valid()) return fail(OTKDB_ERR_BAD_BUFFER, std::optional<ElementBuffer>());
  return element;
}

int stored_or_too_large(bool stored) { return stored ? 1 : fail(OTKDB_ERR_TOO_LARGE); }

// A whole number: an optional sign and digits only, within range of long.
std::optional<long> whole_number(const char *text) {
  // One leading sign is stepped over and the rest must be digits: "-12" leaves "12" and passes,
  // while "-", "" and "12 " do not. strtol alone would accept leading blanks and stop quietly at
  // trailing letters.
  const char *digits = text + (*text == '-' || *text == '+');
  if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) return std::nullopt;
  // strtol does not reset errno on success, so an old ERANGE would make a good number look out of
  // range.
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

// Shared by the four enumerate calls, which differ only in the kind of entry. An unusable buffer
// gives null with otk_error set.
char **names_of(char *buf, EntryKind kind) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return nullptr;
  std::vector<std::string_view> names;
  for (const otkdb::Entry &entry : element->entries(kind)) names.emplace_back(entry.key());
  return otkdb::make_name_list(names);
}

// Lets callers pass null for the results they do not want.
void store(int *out, int value) {
  if (out) *out = value;
}

}  // namespace

extern "C" {

// Does not go through element_in, since the buffer need not hold an element yet. The type may be
// null, the name may be neither null nor empty.
int otkdb_init_buffer(const char *name, const char *type, otkdb_buffer buf) {
  if (!is_text(name) || !buf) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return stored_or_too_large(ElementBuffer(buf).reset(name, type));
}

const char *otkdb_get_element_type(otkdb_buffer buf) {
  std::optional<ElementBuffer> element = element_in(buf);
  return element ? element->type() : nullptr;
}

// `type` works both ways: it brings the type wanted and takes back the type found. Asked for an
// integer, "42" comes back as the number 42, but "42px" comes back as text with OTKDB_TYPE_TEXT,
// so the caller must look at `type` before choosing a member of the value. With a null `type` the
// answer is text.
otkdb_value otkdb_get_property(otkdb_buffer buf, const char *name, int *type) {
  otkdb_value result{};
  int wanted = type ? *type : OTKDB_TYPE_TEXT;
  // Stored only after the wanted type has been read, and before the checks, so that each early
  // return below reports the property as absent.
  store(type, OTKDB_TYPE_ABSENT);
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element || !name) return result;
  const char *text = element->property(name);
  if (!text) return result;
  if (wanted == OTKDB_TYPE_INTEGER) {
    if (std::optional<long> number = whole_number(text)) {
      result.value.integer = *number;
      store(type, OTKDB_TYPE_INTEGER);
      return result;
    }
  }
  result.value.text = text;
  store(type, OTKDB_TYPE_TEXT);
  return result;
}

// A null text takes the property away.
int otkdb_set_property(otkdb_buffer buf, const char *name, const char *text) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!is_text(name)) return fail(OTKDB_ERR_BAD_ARGUMENT);
  // Taking away a property that is not there counts as a failure, not as already done.
  if (!text) return element->remove(EntryKind::Property, name) ? 1 : fail(OTKDB_ERR_NOT_FOUND);
  return stored_or_too_large(element->put_property(name, text));
}

// The three results are written only once a colour has been found; on failure they keep what they
// held.
int otkdb_get_color(otkdb_buffer buf, int *r, int *g, int *b) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  std::optional<otkdb::Colour> colour = element->colour();
  if (!colour) return fail(OTKDB_ERR_NOT_FOUND);
  store(r, colour->red);
  store(g, colour->green);
  store(b, colour->blue);
  return 1;
}

int otkdb_set_color(otkdb_buffer buf, int r, int g, int b) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  // All three components are checked before the buffer is touched, so a bad blue does not leave a
  // new red behind. Both 0 and kColourMax are allowed.
  for (int component : {r, g, b})
    if (component < 0 || component > otkdb::kColourMax) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return stored_or_too_large(element->put_colour({r, g, b}));
}

char **otkdb_enumerate_views(otkdb_buffer buf) { return names_of(buf, EntryKind::Position); }

char **otkdb_enumerate_agents(otkdb_buffer buf) { return names_of(buf, EntryKind::Agent); }

char **otkdb_enumerate_connections(otkdb_buffer buf) {
  return names_of(buf, EntryKind::Connection);
}

char **otkdb_enumerate_properties(otkdb_buffer buf) { return names_of(buf, EntryKind::Property); }

// An element that is not in the view gives OTKDB_ERR_NOT_FOUND and leaves the five results as they
// were.
int otkdb_get_view(otkdb_buffer buf, const char *view, int *x, int *y, int *z, int *x1, int *y1) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!view) return fail(OTKDB_ERR_BAD_ARGUMENT);
  std::optional<otkdb::Position> position = element->position(view);
  if (!position) return fail(OTKDB_ERR_NOT_FOUND);
  store(x, position->x);
  store(y, position->y);
  store(z, position->z);
  store(x1, position->x1);
  store(y1, position->y1);
  return 1;
}

// An empty view name is refused here, where it would be stored; the get and delete calls refuse
// only null and simply look the name up.
int otkdb_add_to_view(otkdb_buffer buf, const char *view, int x, int y, int z, int x1, int y1) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!is_text(view)) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return stored_or_too_large(element->put_position(view, {x, y, z, x1, y1}));
}

int otkdb_delete_from_view(otkdb_buffer buf, const char *view) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!view) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return element->remove(EntryKind::Position, view) ? 1 : fail(OTKDB_ERR_NOT_FOUND);
}

// An agent without a proxy is still a success: `flag` becomes 0 and the proxy area is not written,
// so its content means something only when `flag` is 1.
int otkdb_get_agent(otkdb_buffer buf, const char *agent, int *flag, char proxy[200]) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!agent) return fail(OTKDB_ERR_BAD_ARGUMENT);
  bool has_proxy = false;
  const char *text = nullptr;
  if (!element->agent(agent, &has_proxy, &text)) return fail(OTKDB_ERR_NOT_FOUND);
  store(flag, has_proxy ? 1 : 0);
  // otkdb_add_agent keeps proxies within the area, so this copy is whole.
  if (proxy && has_proxy) std::memcpy(proxy, text, std::strlen(text) + 1);
  return 1;
}

int otkdb_add_agent(otkdb_buffer buf, const char *agent, const char *proxy) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!is_text(agent)) return fail(OTKDB_ERR_BAD_ARGUMENT);
  // The comparison includes equality because the terminating null needs a byte of the area too.
  // otkdb_get_agent copies without a length check of its own and depends on this limit.
  if (proxy && std::strlen(proxy) >= otkdb::kProxyArea) return fail(OTKDB_ERR_TOO_LARGE);
  return stored_or_too_large(element->put_agent(agent, proxy));
}

int otkdb_delete_agent(otkdb_buffer buf, const char *agent) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!agent) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return element->remove(EntryKind::Agent, agent) ? 1 : fail(OTKDB_ERR_NOT_FOUND);
}

// The name is all that is kept of a connection; otkdb_enumerate_connections reads it back.
int otkdb_add_connection(otkdb_buffer buf, const char *name) {
  std::optional<ElementBuffer> element = element_in(buf);
  if (!element) return 0;
  if (!is_text(name)) return fail(OTKDB_ERR_BAD_ARGUMENT);
  return stored_or_too_large(element->put_connection(name));
}

}  // extern "C"
