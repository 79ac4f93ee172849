// The export nodes: one typed object per exported object of a chain, in an
// old and a new version, asked for element values through one query.
#pragma once

#include <string>

// getAttr's `match` value that selects the comparing form of a query.
inline constexpr const char *kExactMatch = "exact";

class node {
 public:
  node(const char *className, const char *oid) : className(className), oid(oid) {}
  virtual ~node() = default;

  // Stores the value in the field the attribute names; unknown names are ignored.
  virtual void setAttr(const char *name, const char *value);
  virtual void dump() {}
  // 0 no value, 1 a value (in value1, for address groups also value2 to
  // value5), 2 a value and the caller asks again with the same iterator.
  // Outputs a query does not fill keep what the caller put in them.
  virtual int getAttr(const std::string &attrName, std::string &value1, std::string &value2, std::string &value3,
                      std::string &value4, std::string &value5, int &number1, int &number2, int &number3,
                      int &number4, int &number5, const std::string &match, const std::string &compare1,
                      const std::string &compare2, const std::string &compare3, const std::string &compare4,
                      const std::string &compare5, const std::string &suffix, const std::string &how,
                      unsigned *reserved, unsigned *iterator);

  std::string className;
  std::string oid;

 protected:
  // "className" and "oid", the names every node answers.
  int identityAttr(const std::string &attrName, std::string &value1) const;
  static bool comparing(const std::string &match) { return match == kExactMatch; }
  // A set field, returned plainly or, in the comparing form, when it and
  // the suffix make up the compare value.
  static int fieldAttr(const std::string &field, std::string &value1, const std::string &match,
                       const std::string &compare1, const std::string &suffix);
};
