// Rendezvous with the database's event source: kept in the management
// database itself, where every committing process looks for its listeners.
#include "event_rendezvous.h"

#include <string>

#include "error_state.h"
#include "local_host.h"
#include "otkdb.h"
#include "otkdb_errors.h"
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

// Runs `change` under the database lock, waiting for it as `wait` says;
// what it gives, or `failed`.
template <typename Change>
long long in_database(Change change, int wait, long long failed) {
  if (!otkdb_open() || !otkdb_lock(wait, 1)) {
    tavix::set_error(TAVIX_DATABASE_FAILURE, "error " + std::to_string(otk_error));
    return failed;
  }
  long long done = change();
  int error = otk_error;
  if (!otkdb_unlock()) done = failed;
  if (done == failed) tavix::set_error(TAVIX_DATABASE_FAILURE, "error " + std::to_string(error));
  return done;
}

// The listener row is kept under the host's own name, which the senders
// look for; adding it again keeps its count of messages.
long long add_row(const tavix::EventRegistration &callback) {
  const std::string host = tavix::this_host_name();
  if (!otkdb_add_listener(host.c_str(), callback.program, callback.version, callback.procedure)) return -1;
  return otkdb_listener_told(host.c_str(), callback.program, callback.version);
}

int remove_row(const tavix::EventRegistration &callback) {
  const std::string host = tavix::this_host_name();
  return otkdb_remove_listener(host.c_str(), callback.program, callback.version);
}

}  // namespace

namespace tavix {

long long rendezvous_told(const EventRegistration &registration) {
  if (!otkdb_open()) return kRendezvousUnknown;
  const std::string host = this_host_name();
  const long told = otkdb_listener_told(host.c_str(), registration.program, registration.version);
  if (told >= 0) return told;
  return otk_error == OTKDB_ERR_NOT_FOUND ? kRendezvousGone : kRendezvousUnknown;
}

long long register_rendezvous_again(const EventRegistration &registration) {
  const long long told = in_database([&] { return add_row(registration); }, 0, -1);
  return told >= 0 ? told : kRendezvousUnknown;
}

}  // namespace tavix

int tavix_register_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                          unsigned long program, unsigned long version, const timeval *) {
  const tavix::EventRegistration *registration =
      checked(server_host, client_host, number, service, program, version);
  if (!registration) return 0;
  const long long told = in_database([&] { return add_row(*registration); }, 1, -1);
  if (told < 0) return 0;
  tavix::rendezvous_kept(number, told);
  return 1;
}

int tavix_unregister_rendez(const char *server_host, const char *client_host, unsigned long number, int service,
                            unsigned long program, unsigned long version, const timeval *) {
  const tavix::EventRegistration *registration =
      checked(server_host, client_host, number, service, program, version);
  if (!registration) return 0;
  tavix::rendezvous_ended(number);
  return in_database([&] { return remove_row(*registration); }, 1, 0) != 0;
}
