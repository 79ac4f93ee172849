#include "otk_db.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/host_names.h"
#include "console_line.h"
#include "otkdb_errors.h"
#include "messages.h"
#include "ipx_results.h"
#include "global.h"
#include "ipx_placement.h"
#include "user_dirs.h"

using ipx::kDbAddressConflict;
using ipx::kDbAnotherFollows;
using ipx::kDbFailure;
using ipx::kDbSuccess;

namespace {

constexpr const char *kIndexFileName = "otk_index.dat";
constexpr const char *kNameProperty = "Name";
constexpr const char *kAgentProperty = "Netware_Management_Agent";
constexpr const char *kAgentEnabled = "YES";
constexpr const char *kDefaultColorName = "BLACK";
// Size of the buffer that SetInitialColor provides and the limit GetColorOfComponent writes to;
// the two have to agree.
constexpr std::size_t kColorNameRoom = 30;
constexpr std::size_t kProxyRoom = 200;
constexpr int kGroupCount = 3;
constexpr int kGroupFields = 5;
// The order is that of DbFields::text for an address group, and GroupField indexes the first three
// entries.
constexpr const char *kGroupFieldNames[kGroupFields] = {
    "IP_Address", "IPX_Address", "Physical_Address", "Frame_of_IP_Address", "Frame_of_IPX_Address"};
constexpr const char *kGroupSuffixes[kGroupCount] = {"", "1", "2"};
constexpr const char *kIpProperties[kGroupCount] = {"IP_Address", "IP_Address1", "IP_Address2"};
enum GroupField { kIpField = 0, kIpxField = 1, kPhysicalField = 2 };

// A property that is missing and one that is empty both come back as "", so callers cannot tell
// them apart.
std::string property_text(otkdb_buffer buf, const char *name) {
  otkdb_value value = otkdb_get_property(buf, name, nullptr);
  return value.value.text != nullptr ? value.value.text : "";
}

// Group 0 has no suffix: group 0, field 0 is "IP_Address", while group 2, field 3 is
// "Frame_of_IP_Address2".
std::string group_property(int group, int field) {
  return std::string(kGroupFieldNames[field]) + kGroupSuffixes[group];
}

// A name that matches none of the groups selects group 0.
int group_of_name(const char *name) {
  for (int group = 0; group < kGroupCount; ++group)
    if (std::strcmp(name, kAddressGroupNames[group]) == 0) return group;
  return 0;
}

// The list ends at a null entry, and a null list holds nothing.
bool list_holds(char **list, const char *name) {
  for (char **entry = list; entry != nullptr && *entry != nullptr; ++entry)
    if (std::strcmp(*entry, name) == 0) return true;
  return false;
}

bool has_agent(otkdb_buffer buf, const char *agent) {
  int flag = 0;
  char proxy[kProxyRoom] = {};
  return otkdb_get_agent(buf, agent, &flag, proxy) != 0;
}

int success_if(bool done) { return done ? kDbSuccess : kDbFailure; }

}  // namespace

otkDB *potkdb = nullptr;

otkDB::otkDB() : otkDB(get_otkdb_dir() + kIndexFileName) {}

otkDB::otkDB(const std::string &index_path)
    : trees(std::make_unique<triBTrees>(index_path, triBTrees::kCreateNew)) {}

// Only the view and agent categories use counter; the others answer in a single call. An empty
// text counts as failure, not as an empty value.
int otkDB::get(const char *category, const char *name, otkdb_buffer buf, DbFields &out,
               int &counter) {
  if (category == nullptr || buf == nullptr) return kDbFailure;
  if (std::strcmp(category, kAddressGroupCategory) == 0) return getAddressGroup(name, buf, out);
  if (std::strcmp(category, kPropertyCategory) == 0) {
    if (name == nullptr) return kDbFailure;
    out.text[0] = property_text(buf, name);
    return success_if(!out.text[0].empty());
  }
  if (std::strcmp(category, kColorCategory) == 0)
    return success_if(otkdb_get_color(buf, &out.number[0], &out.number[1], &out.number[2]) != 0);
  if (std::strcmp(category, kTypeCategory) == 0) {
    const char *type = otkdb_get_element_type(buf);
    out.text[0] = type != nullptr ? type : "";
    return success_if(!out.text[0].empty());
  }
  if (std::strcmp(category, kViewCategory) == 0 || std::strcmp(category, kAgentCategory) == 0)
    return nextInIteration(category, buf, out, counter);
  return kDbFailure;
}

// One filled field is enough for success, and the fields without a value come back empty.
int otkDB::getAddressGroup(const char *name, otkdb_buffer buf, DbFields &out) {
  if (name == nullptr) return kDbFailure;
  int group = group_of_name(name);
  bool any = false;
  for (int field = 0; field < kGroupFields; ++field) {
    out.text[field] = property_text(buf, group_property(group, field).c_str());
    any = any || !out.text[field].empty();
  }
  return success_if(any);
}

// The caller starts with counter at 0 and repeats while it gets kDbAnotherFollows. With two views,
// the calls return that code twice, leaving counter at 1 and 2, and the third returns kDbFailure.
// List and cursor belong to the object, so starting a second enumeration replaces the one in
// progress.
int otkDB::nextInIteration(const char *category, otkdb_buffer buf, DbFields &out, int &counter) {
  bool views = std::strcmp(category, kViewCategory) == 0;
  if (counter == 0) {
    enumList.reset(views ? otkdb_enumerate_views(buf) : otkdb_enumerate_agents(buf));
    enumCursor = enumList.get();
    if (!enumList) return kDbFailure;
  }
  if (enumCursor == nullptr || *enumCursor == nullptr) {
    enumList.reset();
    enumCursor = nullptr;
    return kDbFailure;
  }
  const char *entry = *enumCursor;
  out.text[0] = entry;
  if (views) {
    otkdb_get_view(buf, entry, &out.number[0], &out.number[1], &out.number[2], &out.number[3],
                   &out.number[4]);
  } else {
    char proxy[kProxyRoom] = {};
    out.number[0] = 0;
    otkdb_get_agent(buf, entry, &out.number[0], proxy);
    // The proxy is reported only when the flag is 1. strnlen bounds the copy to the array even if
    // no terminator was written.
    out.text[1] = out.number[0] == 1 ? std::string(proxy, strnlen(proxy, kProxyRoom)) : "";
  }
  ++enumCursor;
  ++counter;
  return kDbAnotherFollows;
}

int otkDB::set(const char *category, otkdb_buffer buf, const char *name, const DbFields &values) {
  if (category == nullptr || buf == nullptr) return kDbFailure;
  if (std::strcmp(category, kAddressGroupCategory) == 0)
    return setAddress(buf, values.text[0], values.text[1], values.text[2], values.text[3],
                      values.text[4]);
  if (std::strcmp(category, kPropertyCategory) == 0)
    return success_if(name != nullptr &&
                      otkdb_set_property(buf, name, values.text[0].c_str()) != 0);
  if (std::strcmp(category, kColorCategory) == 0)
    return setColor(buf, values.number[0], values.number[1], values.number[2]);
  if (std::strcmp(category, kViewCategory) == 0) return setView(buf, values);
  if (std::strcmp(category, kAgentCategory) == 0) return setAgent(buf, values);
  return kDbFailure;
}

// Position 0,0 stands for "not placed yet". A stored 0,0 is replaced by a new 120,80, but a stored
// 40,60 is kept whatever the new position is.
int otkDB::setView(otkdb_buffer buf, const DbFields &values) {
  const char *view = values.text[0].c_str();
  const int *at = values.number;
  auto add_here = [&] {
    return success_if(otkdb_add_to_view(buf, view, at[0], at[1], at[2], at[3], at[4]) != 0);
  };
  NameList views(otkdb_enumerate_views(buf));
  if (!list_holds(views.get(), view)) return add_here();
  // The element is already in the view and the caller brings no position, so there is nothing to
  // improve.
  if (at[0] == 0 && at[1] == 0) return kDbSuccess;
  int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
  if (!otkdb_get_view(buf, view, &x, &y, &z, &x1, &y1)) return add_here();
  if (x != 0 || y != 0) return kDbSuccess;
  if (!otkdb_delete_from_view(buf, view)) return kDbSuccess;
  // Moving an element takes a delete and a fresh add, since the add carries the coordinates.
  return add_here();
}

// An agent already present keeps its settings, even if the given proxy differs. An empty proxy is
// passed on as null.
int otkDB::setAgent(otkdb_buffer buf, const DbFields &values) {
  const char *agent = values.text[0].c_str();
  if (has_agent(buf, agent)) return kDbSuccess;
  const char *proxy = values.text[1].empty() ? nullptr : values.text[1].c_str();
  return success_if(otkdb_add_agent(buf, agent, proxy) != 0);
}

int otkDB::read(const char *name, otkdb_buffer buf) {
  return success_if(name != nullptr && otkdb_read(name, buf) != 0);
}

int otkDB::init_buffer(const char *name, const char *type, otkdb_buffer buf) {
  return success_if(otkdb_init_buffer(name, type, buf) != 0);
}

int otkDB::getColor(otkdb_buffer buf, int *red, int *green, int *blue) {
  return success_if(otkdb_get_color(buf, red, green, blue) != 0);
}

int otkDB::setColor(otkdb_buffer buf, int red, int green, int blue) {
  return success_if(otkdb_set_color(buf, red, green, blue) != 0);
}

// Empty values are skipped, so a stored field is never blanked from here. A failed write does not
// stop the remaining fields, but it makes the whole result a failure.
int otkDB::fillGroup(otkdb_buffer buf, int group, const std::string values[kGroupFields]) {
  bool all_written = true;
  for (int field = 0; field < kGroupFields; ++field) {
    if (values[field].empty()) continue;
    all_written &= otkdb_set_property(buf, group_property(group, field).c_str(),
                                      values[field].c_str()) != 0;
    if (field != kIpField) continue;
    // Writing an IP address in any group also sets the Name property, to the host name found for
    // it or else to the address itself.
    std::string host = otk::host_name_of(values[field]).value_or(values[field]);
    all_written &= otkdb_set_property(buf, kNameProperty, host.c_str()) != 0;
  }
  return success_if(all_written);
}

// Either completes the group that already holds this IP or IPX address, or puts the address into a
// free group. Empty arguments mean "not known" and neither match nor conflict.
int otkDB::setAddress(otkdb_buffer buf, const std::string &ip, const std::string &ipx,
                      const std::string &physical, const std::string &ip_frame,
                      const std::string &ipx_frame) {
  const std::string incoming[kGroupFields] = {ip, ipx, physical, ip_frame, ipx_frame};
  DbFields stored[kGroupCount];
  bool present[kGroupCount];
  // All groups are read before anything is written, so the decisions below rest on the state the
  // element had on entry.
  for (int group = 0; group < kGroupCount; ++group) {
    int counter = 0;
    present[group] =
        get(kAddressGroupCategory, kAddressGroupNames[group], buf, stored[group], counter) ==
        kDbSuccess;
  }
  auto matches = [&](int group) {
    // The test for an empty held value matters: without it, an unset IPX address would equal an
    // empty argument and select the wrong group.
    const std::string *held = stored[group].text;
    return present[group] && ((!held[kIpField].empty() && held[kIpField] == ip) ||
                              (!held[kIpxField].empty() && held[kIpxField] == ipx));
  };
  for (int group = 0; group < kGroupCount; ++group) {
    if (!matches(group)) continue;
    const std::string *held = stored[group].text;
    // Only fields set on both sides can conflict. If the group holds the same IP address but
    // physical address "A" and "B" comes in, the call returns here with nothing written. Frame
    // types are not compared.
    for (int field : {kIpField, kIpxField, kPhysicalField})
      if (!held[field].empty() && !incoming[field].empty() && held[field] != incoming[field])
        return kDbAddressConflict;
    // Only the gaps are filled. When the group matched by its IP address, that field stays out of
    // missing, so fillGroup does not touch the Name property.
    std::string missing[kGroupFields];
    for (int field = 0; field < kGroupFields; ++field)
      if (held[field].empty()) missing[field] = incoming[field];
    return fillGroup(buf, group, missing);
  }
  for (int group = 0; group < kGroupCount; ++group) {
    if (present[group]) continue;
    int result = fillGroup(buf, group, incoming);
    if (group != 0) return result;
    // The first address goes into group 0 and also into the first free group after it. On an empty
    // element it therefore fills groups 0 and 1, and a different second address goes into group 2
    // alone.
    for (int copy = 1; copy < kGroupCount; ++copy) {
      if (present[copy]) continue;
      if (fillGroup(buf, copy, incoming) != kDbSuccess) result = kDbFailure;
      break;
    }
    return result;
  }
  // Reached when no group matches and all three are taken: nothing is written.
  return kDbSuccess;
}

// Gives a computed position to the element in every view where it still sits at 0,0. One nonzero
// coordinate is enough to count as placed, so 0,40 is left alone.
int otkDB::setPosition(otkdb_buffer buf) {
  struct Placed {
    std::string view;
    int x, y, z, x1, y1;
  };
  // The placements are copied out first because the second loop removes and adds views in the same
  // buffer, which should not happen while the list is being walked.
  std::vector<Placed> placed;
  {
    NameList views(otkdb_enumerate_views(buf));
    for (char **view = views.get(); view != nullptr && *view != nullptr; ++view) {
      Placed at{*view, 0, 0, 0, 0, 0};
      if (otkdb_get_view(buf, *view, &at.x, &at.y, &at.z, &at.x1, &at.y1)) placed.push_back(at);
    }
  }
  // Name and type are copied as well before the buffer changes, as IpxGetXY needs them for each
  // view.
  std::string name = property_text(buf, kNameProperty);
  const char *type = otkdb_get_element_type(buf);
  std::string element_type = type != nullptr ? type : "";
  for (Placed &at : placed) {
    if (at.x != 0 || at.y != 0) continue;
    // If the old entry cannot be removed, the view is skipped rather than added a second time.
    if (!otkdb_delete_from_view(buf, at.view.c_str())) continue;
    IpxGetXY(at.view.c_str(), name.c_str(), element_type.c_str(), &at.x, &at.y, &at.z, &at.x1,
             &at.y1);
    otkdb_add_to_view(buf, at.view.c_str(), at.x, at.y, at.z, at.x1, at.y1);
  }
  return 0;
}

// The property must be exactly "YES"; any other value, or none, removes the agents listed in
// kNetwareAgents. With "YES" but no IP address in the three groups, agents are neither added nor
// removed.
int otkDB::setNetwareAgents(otkdb_buffer buf) {
  if (buf == nullptr) return 0;
  if (property_text(buf, kAgentProperty) != kAgentEnabled) {
    for (const char *agent : kNetwareAgents)
      if (has_agent(buf, agent)) otkdb_delete_agent(buf, agent);
    return 0;
  }
  bool has_ip = false;
  for (const char *property : kIpProperties) has_ip = has_ip || !property_text(buf, property).empty();
  if (!has_ip) return 0;
  for (const char *agent : kNetwareAgents)
    if (!has_agent(buf, agent)) otkdb_add_agent(buf, agent, nullptr);
  return 0;
}

int otkDB::add(otkdb_buffer buf) {
  std::string name = property_text(buf, kNameProperty);
  if (!lock()) {
    PutConsoleLine(ipx::text::kAddFailed, name.c_str());
    return kDbFailure;
  }
  setPosition(buf);
  setNetwareAgents(buf);
  const bool added = otkdb_add(buf) != 0;
  if (!added) noteRefusal();
  if (added && !name.empty()) pending_.push_back({true, name});
  if (!unlock() || !added) {
    UndoLatestFetch();
    return kDbFailure;
  }
  KeepLatestFetch();
  return kDbSuccess;
}

int otkDB::Delete(const char *name) {
  if (name == nullptr) return kDbFailure;
  extractAddresses(name, kIndexRemove);
  const bool locked = lock();
  const bool deleted = locked && otkdb_delete(name) != 0;
  if (locked && !deleted) noteRefusal();
  if (deleted) pending_.push_back({false, name});
  const bool committed = !locked || unlock();
  if (!deleted) {
    // The element is still stored: it keeps its addresses in the index.
    extractAddresses(name, kIndexInsert);
    PutConsoleLine(ipx::text::kDeleteFailed, name);
  }
  return success_if(deleted && committed);
}

bool otkDB::lock(int wait) {
  if (!otkdb_lock(wait, 0)) {
    noteRefusal();
    return false;
  }
  ++lockDepth_;
  return true;
}

bool otkDB::unlock() {
  const bool committed = otkdb_unlock() != 0;
  if (--lockDepth_ > 0) return true;
  settle(committed);
  return committed;
}

void otkDB::putBack(const std::string &name) {
  std::erase_if(pending_, [&](const PendingWrite &write) { return !write.added && write.name == name; });
}

void otkDB::takeBack(const std::string &name) {
  if (!otkdb_delete(name.c_str())) {
    noteRefusal();
    return;
  }
  std::erase_if(pending_, [&](const PendingWrite &write) { return write.added && write.name == name; });
}

// A commit that failed took every write since the outermost lock with it:
// the added elements are not stored, the deleted ones still are.
void otkDB::settle(bool committed) {
  std::vector<PendingWrite> writes;
  writes.swap(pending_);
  if (!committed) noteLostWrite(ipx::text::kCauseChangesNotStored);
  for (const PendingWrite &write : writes) {
    const char *name = write.name.c_str();
    if (write.added == committed) extractAddresses(name, kIndexInsert);
    if (write.added)
      PutConsoleLine(committed ? ipx::text::kAddedToDatabase : ipx::text::kAddFailed, name);
    else
      PutConsoleLine(committed ? ipx::text::kDeletedFromDatabase : ipx::text::kDeleteFailed, name);
  }
}

void otkDB::noteLostWrite(const char *cause) {
  ++lostWrites_;
  if (lostWriteCause_ == nullptr) lostWriteCause_ = cause;
}

// Refusals that are answers, not failures: the element is already there or
// is not stored, or the write does not fit an element.
void otkDB::noteRefusal() {
  switch (otk_error) {
    case OTKDB_ERR_EXISTS:
    case OTKDB_ERR_NOT_FOUND:
    case OTKDB_ERR_TOO_LARGE:
    case OTKDB_ERR_BAD_ARGUMENT:
    case OTKDB_ERR_BAD_BUFFER:
      return;
    case OTKDB_ERR_LOCKED:
      noteLostWrite(ipx::text::kCauseDatabaseLocked);
      return;
    default:
      noteLostWrite(ipx::text::kCauseChangesNotStored);
  }
}

// kDbSuccess means that the element has a type; whether the color could be written is not passed
// on.
int otkDB::SetInitialColor(otkdb_buffer buf) {
  if (buf == nullptr) return kDbFailure;
  const char *type = otkdb_get_element_type(buf);
  if (type == nullptr || *type == '\0') return kDbFailure;
  char color_name[kColorNameRoom];
  GetColorOfComponent(type, color_name);
  SetColorByName(buf, color_name);
  return kDbSuccess;
}

// The first row with the name wins. An unknown name leaves all three parts at 0, and that color is
// still written.
int otkDB::SetColorByName(otkdb_buffer buf, const char *color_name) {
  int red = 0, green = 0, blue = 0;
  for (int row = 0; row < GlobalVars::color_count; ++row) {
    const ColorComponent &color = GlobalVars::color[row];
    if (std::strcmp(color.name, color_name) != 0) continue;
    red = color.red;
    green = color.green;
    blue = color.blue;
    break;
  }
  if (otkdb_set_color(buf, red, green, blue)) return kDbSuccess;
  if (global.debugLevel == 2) std::fputs(ipx::text::kSetColorFailed, stderr);
  return kDbFailure;
}

// color_name needs room for kColorNameRoom characters; a longer name is cut to 29 plus the
// terminator. A type without a row gets the default color, and the result is 1 in both cases.
int GetColorOfComponent(const char *element_type, char *color_name) {
  const char *found = kDefaultColorName;
  for (int row = 0; row < GlobalVars::icon_count; ++row) {
    if (std::strcmp(GlobalVars::icon_color_map[row].elementType, element_type) != 0) continue;
    found = GlobalVars::icon_color_map[row].colorName;
    break;
  }
  std::snprintf(color_name, kColorNameRoom, "%s", found);
  return 1;
}
