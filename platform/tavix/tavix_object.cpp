/*
 * Looks up keys in the configuration file and brackets work with signals blocked: the mask
 * blockSignals returns must be handed to unblockSignals, which restores it instead of unblocking
 * everything.
 */
#include <tavix.h>

#include "config_file.h"

std::optional<std::string> TavixObject::lookup(const char *key) {
  return tavix::config_value(kTavixConfigFile, key);
}

sigset_t TavixObject::blockSignals() {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  sigemptyset(&saved);
  sigprocmask(SIG_BLOCK, &all, &saved);
  return saved;
}

void TavixObject::unblockSignals(const sigset_t &saved_mask) { sigprocmask(SIG_SETMASK, &saved_mask, nullptr); }
