/*
 * Turns the database into text whose order does not depend on how the library enumerates it. Names
 * are collected and sorted first, then each element is read into a buffer and its details become
 * lines, sorted in turn. Texts from the database pass through quote_field, so split_fields can
 * take them apart again. The change record is printed separately, in the order the library hands
 * it out.
 */
#include "database_dump.h"

#include "fixture_fields.h"
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otkdb_extra.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace otkdb_tool {
namespace {

struct ListFree {
  void operator()(char **list) const { otkdb_free_list(list); }
};
using NameList = std::unique_ptr<char *, ListFree>;

struct EnumerationFree {
  void operator()(void *handle) const { otkdb_free_enumeration_handle(handle); }
};

// Takes ownership of the list, so it is freed on return, after the names have been copied. A null
// list gives no names.
std::vector<std::string> names_in(NameList list) {
  std::vector<std::string> names;
  for (char **name = list.get(); name && *name; ++name) names.emplace_back(*name);
  return names;
}

// Starts with one space and puts another before each field, which indents by two: "color" and "1"
// become "  color 1".
std::string line(std::initializer_list<std::string> fields) {
  std::string text = " ";
  for (const std::string &field : fields) text += " " + field;
  return text + "\n";
}

// A null text becomes a pair of quotes, so the line keeps its number of fields.
std::string quoted(const char *text) { return quote_field(text ? text : ""); }

// The lines of one element below its "element" line, sorted.
std::vector<std::string> element_lines(otkdb_buffer buf) {
  std::vector<std::string> lines;
  int r, g, b;
  if (otkdb_get_color(buf, &r, &g, &b))
    lines.push_back(line({"color", std::to_string(r), std::to_string(g), std::to_string(b)}));
  for (const std::string &key : names_in(NameList(otkdb_enumerate_properties(buf)))) {
    otkdb_value value = otkdb_get_property(buf, key.c_str(), nullptr);
    lines.push_back(line({"property", quote_field(key), quoted(value.value.text)}));
  }
  for (const std::string &agent : names_in(NameList(otkdb_enumerate_agents(buf)))) {
    int flag = 0;
    char proxy[200] = "";
    otkdb_get_agent(buf, agent.c_str(), &flag, proxy);
    // The flag, not the proxy text, decides whether a third field is written; a flagged agent with
    // an empty proxy still gets a quoted empty field.
    lines.push_back(flag ? line({"agent", quote_field(agent), quote_field(proxy)})
                         : line({"agent", quote_field(agent)}));
  }
  for (const std::string &view : names_in(NameList(otkdb_enumerate_views(buf)))) {
    int x, y, z, x1, y1;
    otkdb_get_view(buf, view.c_str(), &x, &y, &z, &x1, &y1);
    lines.push_back(line({"view", quote_field(view), std::to_string(x), std::to_string(y),
                          std::to_string(z), std::to_string(x1), std::to_string(y1)}));
  }
  for (const std::string &name : names_in(NameList(otkdb_enumerate_connections(buf))))
    lines.push_back(line({"connection", quote_field(name)}));
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

// Appends to `text`, so after a failure it still holds the elements dumped before the one named in
// `problem`.
bool dump_database(const char *view, std::string &text, std::string &problem) {
  std::vector<std::string> names;
  std::unique_ptr<void, EnumerationFree> handle(otkdb_enumerate_elements(view, 0));
  while (const char *name = otkdb_get_next_element(handle.get())) names.emplace_back(name);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    otkdb_buffer buf;
    if (!otkdb_read(name.c_str(), buf)) {
      problem = name;
      return false;
    }
    text += "element " + quote_field(name) + " " + quoted(otkdb_get_element_type(buf)) + "\n";
    for (const std::string &entry : element_lines(buf)) text += entry;
  }
  return true;
}

std::string dump_changes() {
  std::string text;
  otkdb_change change;
  // Each step asks for the change after the last sequence number seen, starting from 0; the loop
  // ends when the library has no further one.
  for (long after = 0; otkdb_next_change(after, &change); after = change.sequence) {
    const char *kind = otkdb_change_kind_name(change.kind);
    text += std::to_string(change.sequence) + " " + (kind ? kind : "?") + " " +
            quote_field(change.name) + "\n";
  }
  return text;
}

}  // namespace otkdb_tool
