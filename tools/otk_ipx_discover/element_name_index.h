// What the machine queries need of the run's database access object: the
// name of the stored element that owns an indexed address.
#pragma once

#include <optional>
#include <string>

enum AddressKind { kIpAddressKind = 0, kIpxAddressKind = 1, kPhysicalAddressKind = 2 };

class ElementNameIndex {
 public:
  virtual ~ElementNameIndex() = default;
  // The owner of `address` in the index of `kind`, or none.
  virtual std::optional<std::string> getElementNameForIndex(int kind, const std::string &address) = 0;
};

// The database access object of the run in progress; null between runs.
extern ElementNameIndex *potkdb;
