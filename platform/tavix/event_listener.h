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

}  // namespace tavix
