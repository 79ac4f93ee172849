// A link element still to be written: it joins two elements in one view.
#pragma once

#include <optional>
#include <string>

struct connectionLink {
  std::string name;
  std::string first;
  std::string second;
  // None until it is known (a router link's internetwork view).
  std::optional<std::string> view;

  // Adds the "connection.link" element; its result is otkDB::add's, 0 when
  // the view is not known or the buffer cannot be made.
  int write() const;
};

// The names of E's links in a subnet view V: the bus of V, the link to that
// bus and the router link to V itself.
struct LinkNames {
  std::string bus;
  std::string busLink;
  std::string routerLink;
};
LinkNames getLinkNames(const std::string &element, const std::string &subnet_view);
