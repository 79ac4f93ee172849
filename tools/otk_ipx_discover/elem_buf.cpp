/*
 * Wraps one element buffer so that callers read and write stored properties and the six flags
 * through the same get and set. Both first ask flag() whether the category and name belong to a
 * flag; if so the text in this object is used, otherwise the call goes to potkdb with the buffer.
 * Since potkdb is null between runs, calls that are not about flags need a run in progress.
 */
#include "elem_buf.h"

#include <cstring>

#include "ipx_results.h"

namespace {

constexpr std::size_t kBufferBytes = sizeof(otkdb_buffer);
constexpr const char *kYes = "YES";

// Stored element types that imply a flag.
struct TypeFlag {
  const char *type;
  const char *flag;
};
// Two router types lead to the same Router flag.
constexpr TypeFlag kTypeFlags[] = {
    {"component.IPX_Terminal_Server", "IPX_Terminal_Server"},
    {"component.IPX_Printer", "IPX_Printer"},
    {"component.Novell_NMS_Console", "Novell_NMS_Console"},
    {"component.Unixware", "Unixware"},
    {"component.Netware_Router", "Router"},
    {"component.IPX_Router", "Router"},
    {"component.IPX_Bridge", "Bridge"},
};

}  // namespace

// make_unique zero-fills the array, so a new buffer starts as all zero bytes.
elemBuf::elemBuf() : buffer_(std::make_unique<char[]>(kBufferBytes)) {}

// Returns the flag's own storage, so set can assign through it; null means an ordinary property.
// The bound 6 must stay equal to the sizes of kFlagNames and flags_.
std::string *elemBuf::flag(const char *category, const char *name) {
  if (category == nullptr || name == nullptr || std::strcmp(category, kPropertyCategory) != 0)
    return nullptr;
  for (int index = 0; index < 6; ++index)
    if (std::strcmp(name, kFlagNames[index]) == 0) return &flags_[index];
  return nullptr;
}

int elemBuf::get(const char *category, const char *name, DbFields &out, int &counter) {
  if (std::string *value = flag(category, name)) {
    // A flag holding anything but exactly "YES" reads as a failure with empty text, as if the
    // property were absent. The counter is left untouched.
    out.text[0] = *value == kYes ? kYes : "";
    return out.text[0].empty() ? ipx::kDbFailure : ipx::kDbSuccess;
  }
  // A property read without a name fails here, while other categories may pass a null name on to
  // potkdb.
  if (category != nullptr && std::strcmp(category, kPropertyCategory) == 0 && name == nullptr)
    return ipx::kDbFailure;
  return potkdb->get(category, name, buffer(), out, counter);
}

int elemBuf::set(const char *category, const char *name, const DbFields &values) {
  if (std::string *value = flag(category, name)) {
    *value = values.text[0];
    return ipx::kDbSuccess;
  }
  return potkdb->set(category, buffer(), name, values);
}

int elemBuf::setColor(int red, int green, int blue) { return potkdb->setColor(buffer(), red, green, blue); }

std::string elemBuf::getName() {
  DbFields out;
  int counter = 0;
  return get(kPropertyCategory, "Name", out, counter) == ipx::kDbSuccess ? out.text[0] : "";
}

// Raises flags and clears none, so flags set earlier survive. A stored "component.IPX_Router" sets
// Router to "YES"; as that is a flag name, set() does not touch the database.
void elemBuf::setFlagsFromType() {
  const char *type = otkdb_get_element_type(buffer());
  if (type == nullptr) return;
  for (const TypeFlag &entry : kTypeFlags) {
    if (std::strcmp(type, entry.type) != 0) continue;
    DbFields yes;
    yes.text[0] = kYes;
    set(kPropertyCategory, entry.flag, yes);
  }
}
