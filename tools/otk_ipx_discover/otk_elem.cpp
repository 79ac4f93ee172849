// The element builder: finding an element's stored copies, creating its new
// buffer and filling it row by row, merging what the new node yields with
// the stored values that the old node does not claim.
#include "otk_elem.h"

#include <cstring>

#include "console_line.h"
#include "ipx_results.h"
#include "messages.h"
#include "node.h"

namespace {

constexpr const char *kNoText = "";

// A listing walks the node's values with an iterator and passes neither match nor suffix. A
// look-up passes the row's match and a stored value to compare with, and gets no iterator. Naming
// walks like a listing but passes the row's own how and suffix.
enum class QueryForm { kListing, kLookUp, kNaming };

// One getAttr of the row's attribute; a value gets the row's suffix.
int ask(node &source, const nxis2otk &row, QueryForm form, const DbFields *stored, unsigned *iterator,
        DbFields &out) {
  static const std::string none;
  const std::string match = form == QueryForm::kLookUp ? row.match : kNoText;
  const std::string suffix = form == QueryForm::kListing ? kNoText : row.suffix;
  const std::string how = form == QueryForm::kLookUp ? kHowKey : form == QueryForm::kNaming ? row.how : kNoText;
  const std::string *compare[5] = {&none, &none, &none, &none, &none};
  if (form == QueryForm::kLookUp && stored != nullptr)
    for (int field = 0; field < 5; ++field) compare[field] = &stored->text[field];
  int answer = source.getAttr(row.attr, out.text[0], out.text[1], out.text[2], out.text[3], out.text[4],
                              out.number[0], out.number[1], out.number[2], out.number[3], out.number[4],
                              match, *compare[0], *compare[1], *compare[2], *compare[3], *compare[4],
                              suffix, how, nullptr, form == QueryForm::kLookUp ? nullptr : iterator);
  if (answer == 0) return 0;
  // Only texts that hold something get the suffix, so an absent field stays empty: "a" and "" with
  // the suffix "-x" become "a-x" and "".
  for (std::string &text : out.text)
    if (!text.empty()) text += row.suffix;
  return answer;
}

bool is_kind(const nxis2otk &row, const char *kind) { return std::strcmp(row.kind, kind) == 0; }

bool iterates(const nxis2otk &row) { return is_kind(row, kViewCategory) || is_kind(row, kAgentCategory); }

}  // namespace

std::list<DbFields> RowValues(elemBuf &buffer, const nxis2otk &row) {
  std::list<DbFields> values;
  int counter = 0;
  for (;;) {
    DbFields value;
    int answer = buffer.get(row.kind, row.property, value, counter);
    // A view or agent comes with kDbAnotherFollows, so another answer ends the walk and its fields
    // are not kept. Other kinds are read once and give an empty list on failure.
    if (iterates(row) ? answer != ipx::kDbAnotherFollows : answer == ipx::kDbFailure) break;
    values.push_back(value);
    if (!iterates(row)) break;
  }
  return values;
}

void otkElem::read(node *source) {
  if (source == nullptr) return;
  for (int index = 0; index < rowCount; ++index) {
    const nxis2otk &row = table[index];
    if (std::strcmp(row.how, kHowKey) != 0 || *row.attr == '\0') continue;
    unsigned iterator = 0;
    for (;;) {
      DbFields name;
      int answer = ask(*source, row, QueryForm::kNaming, nullptr, &iterator, name);
      if (answer == 0) break;
      getFromDB(name.text[0]);
      // An answer of 1 marks the last value; other non-zero answers ask again with the same
      // iterator, which starts at 0 for each row.
      if (answer == 1) break;
    }
  }
}

void otkElem::getFromDB(const std::string &name) {
  if (name.empty()) return;
  // Several key rows can yield the same name. A second copy of it would make mergeRow go through
  // the same stored values twice.
  for (const auto &copy : dbBufs)
    if (copy->isName(name)) return;
  auto copy = std::make_unique<elemBuf>();
  if (!potkdb->read(name.c_str(), copy->buffer())) return;
  copy->setFlagsFromType();
  dbBufs.push_back(std::move(copy));
}

int otkElem::initBuf() {
  for (int index = 0; index < rowCount; ++index) {
    const nxis2otk &row = table[index];
    if (std::strcmp(row.how, kHowType) != 0 || *row.property == '\0') continue;
    auto fresh = std::make_unique<elemBuf>();
    if (!potkdb->init_buffer(kPlaceholderName, row.property, fresh->buffer())) continue;
    potkdb->SetInitialColor(fresh->buffer());
    // newBuf is replaced only once a buffer of the type is set up; a type the database cannot set
    // up leaves the next type row its turn.
    newBuf = std::move(fresh);
    return 1;
  }
  return 0;
}

// Only an address conflict counts as failure; other answers of set pass. The conflict drops
// newBuf, so the callers have to hand false up to fillBuf without another write, which would go
// through a null pointer.
bool otkElem::setInNewBuf(const nxis2otk &row, const DbFields &values) {
  if (newBuf->set(row.kind, row.property, values) != ipx::kDbAddressConflict) return true;
  ReportAddressConflict(*newBuf);
  newBuf.reset();
  return false;
}

void ReportAddressConflict(elemBuf &buffer) {
  std::string name = buffer.getName();
  PutConsoleLine(ipx::text::kAddressConflict, name.empty() ? kPlaceholderName : name.c_str());
}

bool otkElem::listNewNode(const nxis2otk &row, node *newNode) {
  if (newNode == nullptr || *row.attr == '\0') return true;
  unsigned iterator = 0;
  for (;;) {
    DbFields value;
    int answer = ask(*newNode, row, QueryForm::kListing, nullptr, &iterator, value);
    if (answer == 0) return true;
    if (!setInNewBuf(row, value)) return false;
    if (answer == 1) return true;
  }
}

// The new node's version of a stored value wins, a value only the old node claims is dropped, and
// one that neither claims is carried over. With A, B and C stored, the new node answering for A
// and the old node for A and B, the loop writes A and C and leaves out B.
bool otkElem::mergeRow(const nxis2otk &row, otkElem &dbSide, node *oldNode, node *newNode) {
  if (dbSide.dbBufs.empty()) return listNewNode(row, newNode);
  for (const auto &copy : dbSide.dbBufs) {
    std::list<DbFields> stored = RowValues(*copy, row);
    if (stored.empty()) {
      if (!listNewNode(row, newNode)) return false;
      continue;
    }
    for (const DbFields &value : stored) {
      DbFields was, now;
      int old_answer = oldNode != nullptr && *row.attr != '\0'
                           ? ask(*oldNode, row, QueryForm::kLookUp, &value, nullptr, was)
                           : 0;
      int new_answer = newNode != nullptr && *row.attr != '\0'
                           ? ask(*newNode, row, QueryForm::kLookUp, &value, nullptr, now)
                           : 0;
      if (new_answer != 0) {
        if (!setInNewBuf(row, now)) return false;
      } else if (old_answer != 0 && was.text[0] == value.text[0]) {
        // The agent's own value, and the agent no longer reports it.
      } else if (!setInNewBuf(row, value)) {
        return false;
      }
    }
    // The look-ups above only reach values already stored; this listing brings in what the new
    // node reports beyond them.
    if (!listNewNode(row, newNode)) return false;
  }
  return true;
}

int otkElem::fillBuf(otkElem &dbSide, node *oldNode, node *newNode) {
  if (!newBuf) return 0;
  for (int index = 0; index < rowCount; ++index) {
    const nxis2otk &row = table[index];
    if (!IsValueRow(row)) continue;
    if (!mergeRow(row, dbSide, oldNode, newNode)) return 0;
  }
  return 1;
}
