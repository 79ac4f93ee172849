/*
 * Replays a parsed element into a buffer, initialising it before anything is added. The first
 * refused call ends the build, so after false the buffer may be partly filled.
 */
#include "fixture_element.h"

#include "otkdb_extra.h"

namespace otkdb_tool {

bool FixtureElement::build(otkdb_buffer buf) const {
  if (!otkdb_init_buffer(name.c_str(), type.c_str(), buf)) return false;
  if (colour && !otkdb_set_color(buf, (*colour)[0], (*colour)[1], (*colour)[2])) return false;
  for (const auto &[key, value] : properties)
    if (!otkdb_set_property(buf, key.c_str(), value.c_str())) return false;
  // A missing proxy is passed as null, which keeps it distinct from an empty one.
  for (const auto &[agent, proxy] : agents)
    if (!otkdb_add_agent(buf, agent.c_str(), proxy ? proxy->c_str() : nullptr)) return false;
  for (const FixturePosition &p : positions)
    if (!otkdb_add_to_view(buf, p.view.c_str(), p.x, p.y, p.z, p.x1, p.y1)) return false;
  for (const std::string &connection : connections)
    if (!otkdb_add_connection(buf, connection.c_str())) return false;
  return true;
}

}  // namespace otkdb_tool
