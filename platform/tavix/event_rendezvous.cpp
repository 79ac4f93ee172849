// Rendezvous with the database's event source: kept in the management
// database itself, where every committing process looks for its listeners.
#include <string>

#include "error_state.h"
#include "event_listener.h"
#include "local_host.h"
#include "otkdb.h"
#include "otkdb_listeners.h"
#include "tavix.h"

namespace {

// Both ends must be this host, the source the database's, the callback ours.
const tavix::EventRegistration *checked(const char *server_host, const char *client_host, unsigned long number,
                                        int service, unsigned long program, unsigned long version) {
  if (!tavix::names_this_host(server_host) || !tavix::names_this_host(client_host)) {
    tavix::set_error(TAVIX_NOT_THIS_HOST, std::string(server_host ? server_host : "") + ", " +
                                              (client_host ? client_host : ""));
    return nullptr;
  }
  if (program != TAVIX_DB_EVENT_PROGRAM || version != TAVIX_DB_EVENT_VERSION) {
    tavix::set_error(TAVIX_NOT_REGISTERED, "event source " + std::to_string(program));
    return nullptr;
  }
  const tavix::EventRegistration *registration = tavix::find_event_registration(number);
  if (!registration || registration->service != service) {
    tavix::set_error(TAVIX_BAD_ARGUMENT, "no callback " + std::to_string(number));
    return nullptr;
  }
  return registration;
}

// Runs `change` under the database lock, waiting for it a bounded while.
template <typename Change>
int in_database(Change change) {
  if (!otkdb_open() || !otkdb_lock(1, 1)) {
    tavix::set_error(TAVIX_DATABASE_FAILURE, "error " + std::to_string(otk_error));
    return 0;
  }
  int done = change();
  int error = otk_error;
  if (!otkdb_unlock()) done = 0;
  if (!done) tavix::set_error(TAVIX_DATABASE_FAILURE, "error " + std::to_string(error));
  return done;
}

// Checks the rendezvous and changes the callback's listener row under the
// database lock; the row is kept under the host's own name, which the
// senders look for.
template <typename Change>
int with_listener(const char *server_host, const char *client_host, unsigned long number, int service,
                  unsigned long program, unsigned long version, Change change) {
  const tavix::EventRegistration *registration =
      checked(server_host, client_host, number, service, program, version);
  if (!registration) return 0;
  const std::string host = tavix::this_host_name();
  return in_database([&] { return change(host, *registration); });
}

}  // namespace

int tavix_register_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                          unsigned long program, unsigned long version, const timeval *) {
  return with_listener(server_host, client_host, number, service, program, version,
                       [](const std::string &host, const tavix::EventRegistration &callback) {
                         return otkdb_add_listener(host.c_str(), callback.program, callback.version,
                                                   callback.procedure);
                       });
}

int tavix_unregister_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                            unsigned long program, unsigned long version, const timeval *) {
  return with_listener(server_host, client_host, number, service, program, version,
                       [](const std::string &host, const tavix::EventRegistration &callback) {
                         return otkdb_remove_listener(host.c_str(), callback.program, callback.version);
                       });
}
