// The listening end of database events inside this process: the callbacks
// registered, each a program of its own on one loopback stream transport.
#pragma once

namespace tavix {

struct EventRegistration {
  unsigned long number;
  int service;
  unsigned long program;
  unsigned long version;
  unsigned long procedure;
};

// The registration of callback `number`, or null.
const EventRegistration *find_event_registration(unsigned long number);

// Callback `number`'s row is kept in the database from now on, with `told`
// messages numbered for it so far: the next it is given is the one after.
void rendezvous_kept(unsigned long number, long long told);
void rendezvous_ended(unsigned long number);

}  // namespace tavix
