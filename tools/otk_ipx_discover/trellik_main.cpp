#include "trellik_main.h"

#include <csignal>
#include <cstdio>
#include <libintl.h>
#include <unistd.h>

#include "common/catalog.h"
#include "discover_base_objects.h"
#include "discover_process.h"
#include "global.h"
#include "messages.h"
#include "properties_objects.h"
#include "trellik/notifier.h"
#include "window_instance.h"

namespace {

constexpr const char *kApplicationClass = "OtkIpxDiscover";

// The agent of "-n", "-i" and "-p" is not added yet: it waits in the form
// for one press of "  Add ".
void show_command_line_agent() {
  if (list.empty()) return;
  std::unique_ptr<Server> record = std::move(list.front());
  list.pop_front();
  discover_properties_objects &controls = Discover_properties.controls;
  Discover_properties.properties->show();
  controls.server_name->set_value(serverFieldText(record->name));
  controls.ip_address->set_value(serverFieldText(record->ip));
  controls.nxis_passwd->set_value(serverFieldText(record->passwd));
  controls.confirm_passwd->set_value(serverFieldText(record->confirm));
}

}  // namespace

trellik::Frame &build_discover_windows() {
  INSTANCE = trellik::create_key();
  Discover_base.objects_initialize();
  Discover_properties.objects_initialize(*Discover_base.base);
  show_command_line_agent();
  trellik::set_signal_handler(SIGINT, [](int) { destroy_func(); });
  trellik::set_signal_handler(SIGTERM, [](int) { destroy_func(); });
  Discover_base.base->set_destroy_interposer([](trellik::Frame &) { destroy_func(); });
  return *Discover_base.base;
}

int trellik_main(int, char **argv) {
  // The command line holds the tool's own options only: the toolkit sees the
  // program's name alone, so that "-d 1" is never taken for a display.
  int toolkit_argc = 1;
  if (!trellik::initialize(toolkit_argc, argv, kApplicationClass)) {
    std::fputs(dgettext(otk::kMessagesDomain, ipx::text::kCannotOpenDisplay), stderr);
    ::unlink(global.logFileName);
    return 1;
  }
  trellik::main_loop(build_discover_windows());
  return 0;
}
