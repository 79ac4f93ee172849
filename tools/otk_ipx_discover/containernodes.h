// The container nodes that become views: the internetwork and its networks.
#pragma once

#include "node.h"

// The internetwork as a node. Queries on it write their result to value1 alone; the other value
// and number parameters go unused.
class worldnode : public node {
 public:
  worldnode(const char *className, const char *oid) : node(className, oid) {}

  void setAttr(const char *name, const char *value) override;
  int getAttr(const std::string &attrName, std::string &value1, std::string &value2, std::string &value3,
              std::string &value4, std::string &value5, int &number1, int &number2, int &number3, int &number4,
              int &number5, const std::string &match, const std::string &compare1, const std::string &compare2,
              const std::string &compare3, const std::string &compare4, const std::string &compare5,
              const std::string &suffix, const std::string &how, unsigned *reserved, unsigned *iterator) override;
  virtual bool operator==(const worldnode &other) const;

  std::string name;
  // Stays "Home" until setAttr supplies an nvl_contain.
  std::string nvl_contain = "Home";
};

// One network. A boxnode holds its networks by value, so a later change to one node does not reach
// the copies in the boxes.
class networknode : public node {
 public:
  networknode(const char *className, const char *oid) : node(className, oid) {}

  void setAttr(const char *name, const char *value) override;
  int getAttr(const std::string &attrName, std::string &value1, std::string &value2, std::string &value3,
              std::string &value4, std::string &value5, int &number1, int &number2, int &number3, int &number4,
              int &number5, const std::string &match, const std::string &compare1, const std::string &compare2,
              const std::string &compare3, const std::string &compare4, const std::string &compare5,
              const std::string &suffix, const std::string &how, unsigned *reserved, unsigned *iterator) override;
  bool operator==(const networknode &other) const;

  // A machine's IPX queries skip a network whose number is empty.
  std::string nNumber;
  std::string nNumberProtocol;
  // The containing world: first its identifier, later its name.
  std::string nvl_contain;
  // Filled by setAttr, but getAttr has no case for it and operator== does not look at it.
  std::string worldName;
};
