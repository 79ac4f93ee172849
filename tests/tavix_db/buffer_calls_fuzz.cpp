// Every buffer call on bytes the library did not write: a caller's buffer
// may hold anything, and no call may read or write past it.
#include "otkdb.h"
#include "otkdb_extra.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

void read_everything(char *buf) {
  int type = OTKDB_TYPE_INTEGER, flag = 0, x, y, z, x1, y1, r, g, b;
  char proxy[200];
  otkdb_get_element_type(buf);
  otkdb_get_property(buf, "IP_Address", &type);
  otkdb_get_property(buf, "", nullptr);
  otkdb_get_color(buf, &r, &g, &b);
  otkdb_get_view(buf, "Home", &x, &y, &z, &x1, &y1);
  otkdb_get_agent(buf, "snmp-mibII", &flag, proxy);
  for (char **(*list)(char *) : {otkdb_enumerate_views, otkdb_enumerate_agents,
                                 otkdb_enumerate_connections, otkdb_enumerate_properties})
    otkdb_free_list(list(buf));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  otkdb_buffer buf = {};
  if (size > 0) std::memcpy(buf, data, size < sizeof(buf) ? size : sizeof(buf));
  read_everything(buf);
  otkdb_set_property(buf, "IP_Address", "127.0.21.1");
  otkdb_add_to_view(buf, "Home", 1, 2, 3, 4, 5);
  otkdb_add_agent(buf, "snmp-mibII", "proxy");
  otkdb_set_color(buf, 1, 2, 3);
  otkdb_delete_from_view(buf, "Home");
  otkdb_delete_agent(buf, "snmp-mibII");
  read_everything(buf);
  return 0;
}
