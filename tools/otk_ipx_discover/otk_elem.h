// The buffer set of one side of an element: the stored copies found for it
// (database side) or the new buffer built for it (new side), the merge of
// the two, the typing of components and the writes to the database.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "connection_link.h"
#include "elem_buf.h"
#include "element_property_tables.h"
#include "precedence_rules.h"

class node;

class otkElem {
 public:
  otkElem(const nxis2otk *table, int rowCount) : table(table), rowCount(rowCount) {}

  // The element builder.
  void read(node *source);
  void getFromDB(const std::string &name);
  int initBuf();
  int fillBuf(otkElem &dbSide, node *oldNode, node *newNode);

  // Typing and writes.
  int setPrecedence(const precedenceRule *rules, unsigned ruleCount);
  int removeIfNonIPX(const precedenceRule *rules, unsigned ruleCount);
  int isOurNewBufSameAsOtherOldBufs(otkElem &dbSide);
  int deleteFromDB();
  void deleteConnectionLinksFromDB(elemBuf &copy);
  void deleteConnectionLink(elemBuf &copy, const std::string &view);
  int addToDB();
  int addConnectionLinksToDB();
  void createConnectionLink(elemBuf &buffer, const std::string &view, unsigned router);
  static void insertConnectionLink(std::list<connectionLink> &links, const std::string &name,
                                   const std::string &first, const std::string &second,
                                   const std::optional<std::string> &view);
  void addNetViewNameToNetConnectionLinks();
  static int hasSuffix(const std::string &text, const char *pattern);

  const nxis2otk *table;
  std::list<std::unique_ptr<elemBuf>> dbBufs;
  std::unique_ptr<elemBuf> newBuf;
  std::unique_ptr<elemBuf> typedBuf;
  int rowCount;
  std::list<connectionLink> busLinks;
  std::list<connectionLink> routerLinks;
  std::optional<std::string> netViewName;

 private:
  bool setInNewBuf(const nxis2otk &row, const DbFields &values);
  bool listNewNode(const nxis2otk &row, node *newNode);
  bool mergeRow(const nxis2otk &row, otkElem &dbSide, node *oldNode, node *newNode);
  bool copyRowToTypedBuf(const nxis2otk &row, unsigned router);
  void dropBuffers();
  // Puts the stored copies (and their links) back as they were read, when
  // the new element the database refused was to replace them.
  void restoreDeleted(otkElem &newSide, bool report);
  bool databaseRefusedAdd() const { return databaseRefusedAdd_; }

  // Links deleted with the stored copies, kept until the new element is in.
  std::list<std::unique_ptr<elemBuf>> deleted_;
  bool databaseRefusedAdd_ = false;
  friend class doublenode;
};

// Every value of one row of a buffer: one for most kinds, each view or agent
// for "view" and "Agent".
std::list<DbFields> RowValues(elemBuf &buffer, const nxis2otk &row);

// An address conflict is said on the console before the buffer goes.
void ReportAddressConflict(elemBuf &buffer);

// The fixed name a new buffer has until its "Name" row is written.
inline constexpr const char *kPlaceholderName = "otk-ipx-discover-new-element";
