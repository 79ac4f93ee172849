// Typing a component by the precedence rules, deciding whether an element
// changed, and the writes: stored copies with their links deleted, the new
// element and its own links added.
#include <algorithm>
#include <cstring>

#include "console_line.h"
#include "ipx_results.h"
#include "messages.h"
#include "global.h"
#include "otk_elem.h"

namespace {

constexpr const char *kInternetworkPattern = "-Internetwork";
constexpr const char *kSubnetPattern = "-ipx-network";
constexpr const char *kRefusedNames[] = {"00000000000000000000", "Unknown"};

bool is_kind(const nxis2otk &row, const char *kind) { return std::strcmp(row.kind, kind) == 0; }

bool is_overflow_group_row(const nxis2otk &row) {
  return std::strcmp(row.property, kAddressGroupNames[1]) == 0 ||
         std::strcmp(row.property, kAddressGroupNames[2]) == 0;
}

// Only the first text of each value is compared, so a change in another text or in a number does
// not make the element count as changed.
std::list<std::string> first_texts(elemBuf &buffer, const nxis2otk &row) {
  std::list<std::string> texts;
  for (const DbFields &value : RowValues(buffer, row)) texts.push_back(value.text[0]);
  return texts;
}

// Order and repeats do not matter, but one call checks one direction only: A is found in A, B
// while B is not found in A.
bool each_found_in(const std::list<std::string> &these, const std::list<std::string> &those) {
  return std::all_of(these.begin(), these.end(), [&](const std::string &text) {
    return std::find(those.begin(), those.end(), text) != those.end();
  });
}

// One missing name fails the rule; a rule without names would match every buffer.
bool rule_matches(elemBuf &buffer, const precedenceRule &rule) {
  for (unsigned index = 0; index < rule.requiredCount; ++index) {
    DbFields out;
    int counter = 0;
    if (buffer.get(kPropertyCategory, rule.required[index], out, counter) == ipx::kDbFailure) return false;
  }
  return true;
}

}  // namespace

// The pattern may stand anywhere in the text: "A-ipx-network-2" gives 1 just as "A-ipx-network"
// does.
int otkElem::hasSuffix(const std::string &text, const char *pattern) {
  return text.find(pattern) != std::string::npos ? 1 : 0;
}

void otkElem::dropBuffers() {
  newBuf.reset();
  typedBuf.reset();
}

bool otkElem::copyRowToTypedBuf(const nxis2otk &row, unsigned router) {
  for (const DbFields &value : RowValues(*newBuf, row)) {
    bool view_row = is_kind(row, kViewCategory);
    // The link takes its element name from typedBuf, so the "Name" row has to come before the view
    // rows in the table, or the links would be built on the placeholder name.
    if (view_row && global.addConnections != 0) createConnectionLink(*typedBuf, value.text[0], router);
    // A machine that routes nothing is never placed in the internetwork view.
    if (view_row && router == 0 && hasSuffix(value.text[0], kInternetworkPattern)) continue;
    // A row for the second or third address group is set a second time under the address group
    // category; a conflict from either call ends the copying.
    bool conflict = typedBuf->set(row.kind, row.property, value) == ipx::kDbAddressConflict ||
                    (is_overflow_group_row(row) &&
                     typedBuf->set(kAddressGroupCategory, row.property, value) == ipx::kDbAddressConflict);
    if (conflict) {
      ReportAddressConflict(*typedBuf);
      return false;
    }
  }
  return true;
}

int otkElem::setPrecedence(const precedenceRule *rules, unsigned ruleCount) {
  if (!newBuf) return 0;
  const precedenceRule *chosen = nullptr;
  for (unsigned index = 0; index < ruleCount && chosen == nullptr; ++index) {
    const precedenceRule &rule = rules[index];
    // The first rule that fits wins, so the order of the rules is their priority. A rule whose
    // type the database cannot set up is passed over for the next one that fits.
    if (*rule.elementType == '\0' || !rule_matches(*newBuf, rule)) continue;
    auto typed = std::make_unique<elemBuf>();
    if (!potkdb->init_buffer(kPlaceholderName, rule.elementType, typed->buffer())) continue;
    potkdb->SetInitialColor(typed->buffer());
    typedBuf = std::move(typed);
    chosen = &rule;
  }
  // An element that no rule can type loses both buffers, and addToDB then writes nothing for it.
  if (chosen == nullptr) {
    dropBuffers();
    return 0;
  }
  for (int index = 0; index < rowCount; ++index) {
    if (!IsValueRow(table[index])) continue;
    if (copyRowToTypedBuf(table[index], chosen->router)) continue;
    dropBuffers();
    return 0;
  }
  newBuf = std::move(typedBuf);
  // The internetwork view may be read after the subnet views, so the router links get it only when
  // all rows are copied. Without such a view they keep none.
  if (chosen->router == 1) addNetViewNameToNetConnectionLinks();
  return 1;
}

// One copy whose type is in the rules keeps all the copies. Otherwise they are dropped from memory
// only: the elements stay in the database, and deleteFromDB finds nothing to delete.
int otkElem::removeIfNonIPX(const precedenceRule *rules, unsigned ruleCount) {
  for (const auto &copy : dbBufs) {
    const char *type = otkdb_get_element_type(copy->buffer());
    for (unsigned index = 0; type != nullptr && index < ruleCount; ++index)
      if (std::strcmp(type, rules[index].elementType) == 0) return 1;
  }
  dbBufs.clear();
  return 1;
}

int otkElem::isOurNewBufSameAsOtherOldBufs(otkElem &dbSide) {
  if (dbSide.dbBufs.empty() || !newBuf) return 0;
  for (int index = 0; index < rowCount; ++index) {
    const nxis2otk &row = table[index];
    // A difference in these rows alone does not count as a change.
    if (is_kind(row, kAddressGroupCategory) || is_kind(row, kReadOnlyFromIndex)) continue;
    std::list<std::string> ours = first_texts(*newBuf, row);
    for (const auto &copy : dbSide.dbBufs) {
      std::list<std::string> stored = first_texts(*copy, row);
      if (stored.empty() && ours.empty()) continue;
      if (stored.empty() || ours.empty()) return 0;
      // Each stored copy has to match in both directions: with A, B in the new buffer, a copy
      // holding only A differs.
      if (!each_found_in(stored, ours) || !each_found_in(ours, stored)) return 0;
    }
  }
  return 1;
}

int otkElem::deleteFromDB() {
  for (const auto &copy : dbBufs) {
    std::string name = copy->getName();
    if (name.empty()) return 0;
    deleteConnectionLinksFromDB(*copy);
    potkdb->Delete(name.c_str());
  }
  return 1;
}

void otkElem::deleteConnectionLinksFromDB(elemBuf &copy) {
  // The views are gathered before a link is touched, so no link is read or deleted between two
  // steps of the iteration.
  int counter = 0;
  std::list<std::string> views;
  DbFields view;
  while (copy.get(kViewCategory, nullptr, view, counter) == ipx::kDbAnotherFollows) views.push_back(view.text[0]);
  for (const std::string &name : views) deleteConnectionLink(copy, name);
}

void otkElem::deleteConnectionLink(elemBuf &copy, const std::string &view) {
  std::string element = copy.getName();
  if (element.empty() || !hasSuffix(view, kSubnetPattern)) return;
  LinkNames names = getLinkNames(element, view);
  for (const std::string *link : {&names.busLink, &names.routerLink}) {
    // Only links that exist are deleted, and each is kept in memory until
    // the new element is in.
    auto stored = std::make_unique<elemBuf>();
    if (!potkdb->read(link->c_str(), stored->buffer())) continue;
    // Only a link that was really deleted is kept, so restoreDeleted does not add back one that is
    // still stored.
    if (potkdb->Delete(link->c_str())) deleted_.push_back(std::move(stored));
  }
}

int otkElem::addToDB() {
  if (!newBuf) return 0;
  std::string name = newBuf->getName();
  if (name.empty()) {
    global.put(ipx::text::kNoNameRefused);
    return 0;
  }
  for (const char *refused : kRefusedNames) {
    if (name != refused) continue;
    PutConsoleLine(ipx::text::kNameRefused, name.c_str());
    return 0;
  }
  if (!potkdb->add(newBuf->buffer())) {
    databaseRefusedAdd_ = true;
    return 0;
  }
  const int lostBefore = potkdb->lostWriteCount();
  addConnectionLinksToDB();
  if (potkdb->lostWriteCount() == lostBefore) return 1;
  // An element is stored with its links or not at all: a later run finds
  // an element stored whole and leaves it as it is.
  potkdb->takeBack(name);
  databaseRefusedAdd_ = true;
  return 0;
}

int otkElem::addConnectionLinksToDB() {
  for (const connectionLink &link : routerLinks) link.write();
  for (const connectionLink &link : busLinks) link.write();
  return 1;
}

// A subnet view gives a bus link, and for a router also a router link. The router link starts
// without a view, which setPrecedence fills in afterwards.
void otkElem::createConnectionLink(elemBuf &buffer, const std::string &view, unsigned router) {
  std::string element = buffer.getName();
  if (element.empty()) return;
  if (router == 1 && hasSuffix(view, kInternetworkPattern)) netViewName = view;
  if (!hasSuffix(view, kSubnetPattern)) return;
  LinkNames names = getLinkNames(element, view);
  insertConnectionLink(busLinks, names.busLink, element, names.bus, view);
  if (router == 1) insertConnectionLink(routerLinks, names.routerLink, element, view, std::nullopt);
}

void otkElem::insertConnectionLink(std::list<connectionLink> &links, const std::string &name,
                                   const std::string &first, const std::string &second,
                                   const std::optional<std::string> &view) {
  // Links are unique by name: the first one stands, and a later one with the same name is ignored
  // even if its ends differ.
  for (const connectionLink &link : links)
    if (link.name == name) return;
  links.push_back({name, first, second, view});
}

void otkElem::addNetViewNameToNetConnectionLinks() {
  for (connectionLink &link : routerLinks) link.view = netViewName;
}

void otkElem::restoreDeleted(otkElem &newSide, bool report) {
  std::string name = newSide.newBuf ? newSide.newBuf->getName() : "";
  for (auto *list : {&dbBufs, &deleted_}) {
    for (const auto &copy : *list) {
      if (!otkdb_add(copy->buffer())) {
        potkdb->noteRefusal();
        continue;
      }
      std::string stored = copy->getName();
      if (stored.empty()) continue;
      potkdb->putBack(stored);
      potkdb->extractAddresses(stored.c_str(), otkDB::kIndexInsert);
    }
  }
  deleted_.clear();
  if (report) PutConsoleLine(ipx::text::kAddFailedCopyKept, name.c_str());
}
