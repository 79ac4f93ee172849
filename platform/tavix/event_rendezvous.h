// The listener rows the database keeps for this process's rendezvous, as
// the service of the callbacks looks at them between messages.
#pragma once

#include "event_listener.h"

namespace tavix {

// What rendezvous_told answers besides a count.
inline constexpr long long kRendezvousGone = -1;     // a sender removed the row
inline constexpr long long kRendezvousUnknown = -2;  // the database could not say

// How many messages the committing processes have numbered for the
// callback's row so far.
long long rendezvous_told(const EventRegistration &registration);

// Puts the row back when the lock can be had at once; its count, or
// kRendezvousUnknown (to be tried again later).
long long register_rendezvous_again(const EventRegistration &registration);

}  // namespace tavix
