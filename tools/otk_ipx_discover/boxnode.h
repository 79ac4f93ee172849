// The machine node: a box with its NetWare functions, its interfaces and
// the networks it is attached to, and the richest set of element queries.
#pragma once

#include <list>

#include "containernodes.h"

// One interface of a machine.
struct netAddresses {
  std::string ipAddr;
  std::string ipxAddr;
  std::string frameTypeIP;
  std::string frameTypeIPX;
  std::string physicalAddr;  // 12 hexadecimal digits, as exported
  int used = 0;              // taken by an address-group query

  bool operator==(const netAddresses &other) const;
};

class boxnode : public node {
 public:
  static constexpr int kFunctionMarkers = 22;
  static const char *const kMarkerNames[kFunctionMarkers];

  boxnode(const char *className, const char *oid) : node(className, oid) {}
  ~boxnode() override;

  void setAttr(const char *name, const char *value) override;
  int getAttr(const std::string &attrName, std::string &value1, std::string &value2, std::string &value3,
              std::string &value4, std::string &value5, int &number1, int &number2, int &number3, int &number4,
              int &number5, const std::string &match, const std::string &compare1, const std::string &compare2,
              const std::string &compare3, const std::string &compare4, const std::string &compare5,
              const std::string &suffix, const std::string &how, unsigned *reserved, unsigned *iterator) override;
  int isEqual(const boxnode *other) const;

  // 1 and the marker of one of the nwFunctions classes when it is set, else 0.
  int getFunctionName(const std::string &functionClass, std::string &marker) const;

  // The colon form of a physical address: six hexadecimal pairs without
  // leading zeros ("08002011AB0C" gives "8:0:20:11:ab:c"); pairs that the
  // text does not reach are 0.
  static void octet_to_physical(const char *digits, std::size_t length, std::string &colonForm);
  // The host name of an IPv4 address (network byte order), or its dotted form.
  static void get_hostbyaddr(unsigned long address, std::string &hostName);
  static void get_hostbyaddr_s(const std::string &dotted, std::string &hostName);

  // The candidate texts of a listing in progress, shared by all boxes.
  static std::list<std::string> elementName_list;

  std::string name;
  std::string internalNetAddr;
  std::string sftLevel;
  std::string markers[kFunctionMarkers];
  std::list<netAddresses> interfaces;
  std::list<networknode> ipNetworks;
  std::list<networknode> ipxNetworks;

 private:
  std::string *markerField(const char *attribute);
  const std::string *markerField(const std::string &attribute) const;
  int nameAttr(bool comparingForm, std::string &value1, const std::string &compare1) const;
  int keyListAttr(unsigned *iterator, std::string &value1) const;
  int addressGroupAttr(const std::string &attrName, bool comparingForm, std::string &value1, std::string &value2,
                       std::string &value3, std::string &value4, std::string &value5,
                       const std::string &compare1, const std::string &compare2, const std::string &compare3);
  int networkListAttr(bool memberships, bool comparingForm, unsigned *iterator, std::string &value1,
                      const std::string &compare1, const std::string &suffix) const;
};
