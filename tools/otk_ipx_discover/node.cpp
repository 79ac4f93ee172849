/*
 * Answers element queries from the className and oid a node was built with, and ignores sets.
 * fieldAttr and identityAttr share one rule: an empty field counts as no value, and value1 is then
 * left untouched.
 */
#include "node.h"

#include "ipx_results.h"

void node::setAttr(const char *, const char *) {}

int node::getAttr(const std::string &attrName, std::string &value1, std::string &, std::string &, std::string &,
                  std::string &, int &, int &, int &, int &, int &, const std::string &, const std::string &,
                  const std::string &, const std::string &, const std::string &, const std::string &,
                  const std::string &, const std::string &, unsigned *, unsigned *) {
  return identityAttr(attrName, value1);
}

int node::identityAttr(const std::string &attrName, std::string &value1) const {
  const std::string *field = attrName == "className" ? &className : attrName == "oid" ? &oid : nullptr;
  if (field == nullptr || field->empty()) return ipx::kNoValue;
  value1 = *field;
  return ipx::kValue;
}

// In the comparing form, field "eth" with suffix "0" answers only when compare1 is "eth0", and
// value1 still receives "eth" without the suffix.
int node::fieldAttr(const std::string &field, std::string &value1, const std::string &match,
                    const std::string &compare1, const std::string &suffix) {
  if (field.empty()) return ipx::kNoValue;
  if (comparing(match) && field + suffix != compare1) return ipx::kNoValue;
  value1 = field;
  return ipx::kValue;
}
