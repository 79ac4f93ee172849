/*
 * Rebuilds an element in a second buffer under a new name, by listing each kind of content in the
 * source and adding it to the target. CopyElementAs sets up the type and colour, then runs the
 * four copy helpers in turn and stops at the first refusal. The helpers treat a null list as
 * nothing to copy.
 */
#include "element_copy.h"

#include "otkdb_extra.h"
#include "otkdb_handles.h"

namespace {

constexpr int kProxyRoom = 200;

bool copy_properties(otkdb_buffer from, otkdb_buffer to) {
  NameList names(otkdb_enumerate_properties(from));
  for (char **name = names.get(); name != nullptr && *name != nullptr; ++name) {
    // A property without text is skipped and does not fail the copy; only a refused write does.
    const char *text = otkdb_get_property(from, *name, nullptr).value.text;
    if (text != nullptr && !otkdb_set_property(to, *name, text)) return false;
  }
  return true;
}

bool copy_agents(otkdb_buffer from, otkdb_buffer to) {
  NameList agents(otkdb_enumerate_agents(from));
  for (char **agent = agents.get(); agent != nullptr && *agent != nullptr; ++agent) {
    int flag = 0;
    char proxy[kProxyRoom] = {};
    // An agent that cannot be read is passed over. The proxy text is handed on only when the flag
    // is exactly 1, otherwise the agent is added with null.
    if (!otkdb_get_agent(from, *agent, &flag, proxy)) continue;
    if (!otkdb_add_agent(to, *agent, flag == 1 ? proxy : nullptr)) return false;
  }
  return true;
}

bool copy_views(otkdb_buffer from, otkdb_buffer to) {
  NameList views(otkdb_enumerate_views(from));
  for (char **view = views.get(); view != nullptr && *view != nullptr; ++view) {
    int x = 0, y = 0, z = 0, x1 = 0, y1 = 0;
    if (!otkdb_get_view(from, *view, &x, &y, &z, &x1, &y1)) continue;
    if (!otkdb_add_to_view(to, *view, x, y, z, x1, y1)) return false;
  }
  return true;
}

bool copy_connections(otkdb_buffer from, otkdb_buffer to) {
  NameList connections(otkdb_enumerate_connections(from));
  for (char **name = connections.get(); name != nullptr && *name != nullptr; ++name)
    if (!otkdb_add_connection(to, *name)) return false;
  return true;
}

}  // namespace

// The type is read first because the target is initialised with it, and initialising has to come
// before anything is added. A source without a colour is accepted, but a colour the target refuses
// fails the copy.
bool CopyElementAs(otkdb_buffer from, const char *name, otkdb_buffer to) {
  const char *type = otkdb_get_element_type(from);
  if (type == nullptr || !otkdb_init_buffer(name, type, to)) return false;
  int red = 0, green = 0, blue = 0;
  if (otkdb_get_color(from, &red, &green, &blue) && !otkdb_set_color(to, red, green, blue)) return false;
  return copy_properties(from, to) && copy_agents(from, to) && copy_views(from, to) &&
         copy_connections(from, to);
}
