/*
 * Composes the names of links and writes a link as a database element: a buffer is made, its
 * properties and view are set, and then it is added.
 */
#include "connection_link.h"

#include "elem_buf.h"
#include "element_names.h"

namespace {

constexpr const char *kLinkType = "connection.link";
constexpr const char *kLinkSuffix = "link";

DbFields text(const std::string &value) {
  DbFields fields;
  fields.text[0] = value;
  return fields;
}

}  // namespace

LinkNames getLinkNames(const std::string &element, const std::string &subnet_view) {
  LinkNames names;
  names.bus = GetBusNameFromSubNetName(subnet_view.c_str());
  // Element "E" and bus "B" give "E-B-link".
  names.busLink = element + "-" + names.bus + "-" + kLinkSuffix;
  names.routerLink = element + "-" + subnet_view + "-" + kLinkSuffix;
  return names;
}

int connectionLink::write() const {
  // An unfinished link stops here, before the database is touched. Only a view without a value
  // counts as unknown; an empty text passes.
  if (name.empty() || first.empty() || second.empty() || !view) return 0;
  elemBuf link;
  otkDB &db = *potkdb;
  if (!db.init_buffer(name.c_str(), kLinkType, link.buffer())) return 0;
  link.set(kPropertyCategory, "Name", text(name));
  link.set(kPropertyCategory, "Object1", text(first));
  link.set(kPropertyCategory, "Object2", text(second));
  link.set(kViewCategory, nullptr, text(*view));
  return db.add(link.buffer());
}
