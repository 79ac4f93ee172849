// otk_kill: cancels requests that managers have left running on agents.
#include <string>
#include <tavix.h>

#include "activity_log.h"
#include "common/catalog.h"
#include "kill_all.h"
#include "kill_messages.h"
#include "kill_options.h"
#include "output.h"
#include "single_kill.h"

namespace {

int kill_all(const otk_kill::KillOptions &options) {
  // Declared here so that the records outlive the kill run, whose kill list points at them;
  // free_activity() is how the list frees them.
  TavixList activity_list(otk_kill::free_activity);
  std::string activity_log;
  if (!otk_kill::build_kill_list(activity_list, activity_log)) return otk_kill::kExitFailure;
  // Checks the same path that build_kill_list() has just filled in. The timeout applies to each
  // library call, not to the whole run.
  if (!otk_kill::kill_all_requests(activity_list, activity_log, timeval{options.timeout_seconds, 0})) {
    otk_kill::say_text(otk_kill::kCouldNotKillAll);
    return otk_kill::kExitFailure;
  }
  otk_kill::say_text(otk_kill::kKilledAll);
  return otk_kill::kExitSuccess;
}

}  // namespace

int main(int argc, char **argv) {
  // Must come first, as reading the options can already print texts that are looked up in the
  // catalogue.
  otk::set_locale_and_bind_domains();
  const otk_kill::KillOptions options = otk_kill::read_options(argc, argv);
  otk_kill::check_options(options);
  return options.all_mode ? kill_all(options) : otk_kill::kill_single(options);
}
