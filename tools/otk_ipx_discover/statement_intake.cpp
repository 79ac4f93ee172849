// The actions of the export grammar: each statement and attribute value of
// the reply becomes part of an object record in oix_list.
#include <cstring>
#include <string>
#include <string_view>

#include "export_actions.h"
#include "export_schema_table.h"
#include "statement_intake.h"

// Holds the record between newSt or newStL and statement_complete. It stays empty when the
// statement matches no schema row, and the attributes that follow are then ignored.
std::unique_ptr<oix> cur_oix;

namespace {

// A text as the grammar passes it, cut at its line end.
std::string_view cut(const char *text) { return std::string_view(text, std::strcspn(text, "\n\r")); }

// The record of `identifier` taken out of oix_list, or a new one.
std::unique_ptr<oix> takeOrCreate(const std::string &identifier, const char *className, const char *statement,
                                  int slotLimit) {
  auto found = findInOixList(identifier);
  if (found == oix_list.end())
    return std::make_unique<oix>(className, identifier.c_str(), statement, slotLimit, kMapNotLookedUp);
  return oix_list.take(found);
}

}  // namespace

extern "C" void newSt(const char *statement, const char *className, const char *objectId) {
  // A record that was begun but not completed is dropped here, even one taken out of oix_list.
  cur_oix.reset();
  const std::string identifier(cut(objectId));
  const ExportSchemaRow *row = findObjectRow(cut(statement), cut(className));
  if (row == nullptr) return;
  cur_oix = takeOrCreate(identifier, row->parameters[0].value, row->statement, row->maxAttributes);
}

extern "C" void newStL(const char *statement, const char *relation, const char *firstClass,
                       const char *firstId, const char *secondClass, const char *secondId) {
  cur_oix.reset();
  const std::string relationStatement(cut(statement)), relationName(cut(relation));
  const std::string classes[2] = {std::string(cut(firstClass)), std::string(cut(secondClass))};
  const std::string identifiers[2] = {std::string(cut(firstId)), std::string(cut(secondId))};
  const ExportSchemaRow *row = findRelationRow(relationStatement, relationName, classes[0], classes[1]);
  if (row == nullptr) return;
  // The relation is kept on the side whose class is the row's object class. If that is the first,
  // the record of `firstId` gets an attribute naming `secondId`; if both classes match, the first
  // side wins.
  int stored;
  if (classes[0] == row->objectClass)
    stored = 0;
  else if (classes[1] == row->objectClass)
    stored = 1;
  else
    return;
  const int other = 1 - stored;
  cur_oix = takeOrCreate(identifiers[stored], classes[stored].c_str(), "update-object", row->maxAttributes);
  // Works on cur_oix, so the record must be in place before this call.
  newAttr("attribute", relationName.c_str(), identifiers[other].c_str(), classes[other].c_str(),
          relationStatement.c_str());
}

extern "C" int newAttr(const char *statement, const char *name, const char *value, const char *otherClass,
                       const char *relationStatement) {
  if (cur_oix)
    cur_oix->addNewAttribute(cut(statement), cut(name), cut(value), otherClass, relationStatement);
  return 0;
}

extern "C" void statement_complete(void) {
  // The move leaves cur_oix empty, so a second call adds nothing.
  if (cur_oix) oix_list.push_back(std::move(cur_oix));
}
