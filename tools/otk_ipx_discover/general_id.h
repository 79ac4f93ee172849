// The identity of one agent job, as the scheduler hands it to the agent
// client: a plain record of fixed-size fields, copied by value.
#pragma once

#include <cstring>

struct GeneralId {
  char name[100] = {};
  char ip[100] = {};
  char passwd[100] = {};
  char op[100] = {};
  char stamp[100] = {};
  int failures = 0;

  bool operator==(const GeneralId &other) const { return std::strcmp(ip, other.ip) == 0; }
};
