// Every signal held back for as long as the object lives, through the
// platform library's blocking calls; the mask in force before comes back.
#pragma once

#include <tavix.h>

namespace otk_kill {

class SignalsBlocked {
 public:
  SignalsBlocked() : saved_(TavixObject::blockSignals()) {}
  ~SignalsBlocked() { TavixObject::unblockSignals(saved_); }
  SignalsBlocked(const SignalsBlocked &) = delete;
  SignalsBlocked &operator=(const SignalsBlocked &) = delete;

 private:
  sigset_t saved_;
};

}  // namespace otk_kill
