// The identity of one agent job: who is asked, with what, and how often it
// failed. Two identities are equal when their IP addresses are.
#pragma once

#include <string>

struct GeneralId {
  std::string name;
  std::string ip;
  std::string passwd;
  std::string operation;
  std::string generation;
  int failures = 0;

  bool operator==(const GeneralId &other) const { return ip == other.ip; }
};
