// The statement intake: which statements and attributes become object
// records, and how records of one step are continued and merged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_actions.h"
#include "export_schema_table.h"
#include "oix.h"
#include "statement_intake.h"

namespace {

// cur_oix, the statement being taken in, and oix_list, the finished records, are shared by all
// tests. Both are emptied after each test, or a record left over would be continued by the next
// one.
class StatementIntake : public testing::Test {
 protected:
  void TearDown() override {
    cur_oix.reset();
    oix_list.clear();
  }

  static std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (const auto &record : oix_list) ids.push_back(record->identifier);
    return ids;
  }

  // Plays one statement in the order the intake needs: the head opens a record, attributes go to
  // the open record, and only statement_complete() puts it into the list. An attribute sent after
  // that would miss this record.
  static void object(const char *statement, const char *className, const char *id,
                     std::initializer_list<std::pair<const char *, const char *>> attributes = {}) {
    newSt(statement, className, id);
    for (const auto &[name, value] : attributes) newAttr("attribute\n", name, value, "", "");
    statement_complete();
  }
};

TEST_F(StatementIntake, TakesAListedObjectWithItsAttributes) {
  // The texts come with their line ends. The checks below show that both "\n" and "\r\n" are
  // stripped before anything is stored or looked up.
  object("add-object\n", "nvl_box\n", "B1\n", {{"name\n", "server\r\n"}, {"colour\n", "red\n"}});
  ASSERT_EQ(oix_list.size(), 1u);
  const oix &box = *oix_list.front();
  EXPECT_EQ(box.className, "nvl_box");
  EXPECT_EQ(box.statement, "add-object");
  EXPECT_EQ(box.slotLimit, 2);
  // Taking in a statement does not consult the object map; the record only notes that this is
  // still to be done.
  EXPECT_EQ(box.mapState, kMapNotLookedUp);
  ASSERT_EQ(box.slotsInUse, 1);  // "colour" is not an attribute of a box
  EXPECT_EQ(box.slots[0].name, "name");
  EXPECT_EQ(box.slots[0].newValue, "server");
  EXPECT_EQ(box.slots[0].statement, "add-object");
}

// The attribute that follows an ignored head has to be ignored as well, as there is no open record
// to take it.
TEST_F(StatementIntake, IgnoresAnUnlistedClassWithItsAttributes) {
  object("add-object\n", "nvl_printer\n", "P1\n", {{"name\n", "lp\n"}});
  EXPECT_TRUE(oix_list.empty());
}

// A relation makes no record of its own; it becomes a slot on one of its two objects. For
// nvl_contain that is the second, contained one: B1 containing L1 gives record L1 with a slot
// naming B1. For nvl_connect and nvl_bind it is the first. The record says update-object while the
// slot keeps add-rel, so both levels have to be read.
TEST_F(StatementIntake, RelationBecomesASlotOfTheStoredSide) {
  struct Case {
    const char *relation, *firstClass, *firstId, *secondClass, *secondId;
    const char *storedId, *otherClass, *otherId;
  };
  const Case cases[] = {
      {"nvl_contain", "nvl_box", "B1", "nvl_lanport", "L1", "L1", "nvl_box", "B1"},
      {"nvl_connect", "nvl_lanport", "L1", "nvl_segment", "S1", "L1", "nvl_segment", "S1"},
      {"nvl_bind", "nvl_lsap", "A1", "nvl_wanport", "W1", "A1", "nvl_wanport", "W1"},
      {"nvl_bind", "nvl_nsap", "N1", "nvl_lsap", "A1", "N1", "nvl_lsap", "A1"},
      {"nvl_contain", "nvl_world", "W", "nvl_network", "N1", "N1", "nvl_world", "W"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.relation) + " " + c.firstClass + " " + c.secondClass);
    newStL("add-rel\n", c.relation, c.firstClass, c.firstId, c.secondClass, c.secondId);
    statement_complete();
    ASSERT_EQ(oix_list.size(), 1u);
    const oix &stored = *oix_list.front();
    EXPECT_EQ(stored.identifier, c.storedId);
    EXPECT_EQ(stored.statement, "update-object");
    ASSERT_EQ(stored.slotsInUse, 1);
    EXPECT_EQ(stored.slots[0].name, c.relation);
    EXPECT_EQ(stored.slots[0].otherClass, c.otherClass);
    EXPECT_EQ(stored.slots[0].newValue, c.otherId);
    EXPECT_EQ(stored.slots[0].statement, "add-rel");
    // Two cases store under L1. Without this the second would continue the first one's record and
    // find two slots.
    oix_list.clear();
  }
}

// The order of the classes is part of the look-up: a port that contains a box matches no row, so
// the relation and its attribute are both dropped.
TEST_F(StatementIntake, IgnoresARelationWhoseClassesStandInTheOtherOrder) {
  newStL("add-rel\n", "nvl_contain\n", "nvl_lanport\n", "L1\n", "nvl_box\n", "B1\n");
  newAttr("attribute\n", "physicalAddr\n", "08002011AB0C\n", "", "");
  statement_complete();
  EXPECT_TRUE(oix_list.empty());
}

// The same relation between the same objects is dropped as delete-rel and taken as add-rel, so the
// verb too decides whether a row is found.
TEST_F(StatementIntake, BoxContainmentIsTakenOnlyWhenAdded) {
  newStL("delete-rel\n", "nvl_contain\n", "nvl_network\n", "N1\n", "nvl_box\n", "B1\n");
  statement_complete();
  EXPECT_TRUE(oix_list.empty());
  newStL("add-rel\n", "nvl_contain\n", "nvl_network\n", "N1\n", "nvl_box\n", "B1\n");
  statement_complete();
  EXPECT_EQ(listed(), std::vector<std::string>{"B1"});
}

// The second statement finds the finished record of L1 and adds to it instead of making another.
// Each slot keeps the statement it came with, so the relation and the address can still be told
// apart.
TEST_F(StatementIntake, LaterStatementContinuesTheRecordOfARelation) {
  newStL("add-rel\n", "nvl_contain\n", "nvl_box\n", "B1\n", "nvl_lanport\n", "L1\n");
  statement_complete();
  object("update-object\n", "nvl_lanport\n", "L1\n", {{"physicalAddr\n", "08002011AB0C\n"}});
  ASSERT_EQ(oix_list.size(), 1u);
  const oix &port = *oix_list.front();
  EXPECT_EQ(port.statement, "update-object");
  ASSERT_EQ(port.slotsInUse, 2);
  EXPECT_EQ(port.slots[0].statement, "add-rel");
  EXPECT_EQ(port.slots[1].name, "physicalAddr");
  EXPECT_EQ(port.slots[1].statement, "update-object");
}

TEST_F(StatementIntake, SecondStatementMovesTheRecordToItsPlace) {
  object("add-object\n", "nvl_box\n", "B1\n");
  object("add-object\n", "nvl_box\n", "B2\n");
  // B1 is taken up again and goes behind B2, so the list follows the latest statement for an
  // object. The record stays add-object, although an update-object came last.
  object("update-object\n", "nvl_box\n", "B1\n", {{"name\n", "again\n"}});
  EXPECT_EQ(listed(), (std::vector<std::string>{"B2", "B1"}));
  EXPECT_EQ(oix_list.back()->statement, "add-object");
}

// nvl_contain is multi-valued for a segment, so a second network does not overwrite the first: N1,
// N2 and N3 each get a slot under the same name.
TEST_F(StatementIntake, SegmentKeepsEveryContainingNetwork) {
  for (const char *network : {"N1\n", "N2\n", "N3\n"}) {
    newStL("add-rel\n", "nvl_contain\n", "nvl_network\n", network, "nvl_segment\n", "S1\n");
    statement_complete();
  }
  ASSERT_EQ(oix_list.size(), 1u);
  const oix &segment = *oix_list.front();
  ASSERT_EQ(segment.slotsInUse, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(segment.slots[i].name, "nvl_contain");
  EXPECT_EQ(segment.slots[2].newValue, "N3");
}

TEST_F(StatementIntake, ValuesBeyondTheTenSlotsAreDropped) {
  newSt("add-object\n", "nvl_box\n", "B1\n");
  // Twelve values, 0 to 11, are sent. Slots 0 to 9 take the first ten, and 10 and 11 are dropped
  // without an error. The slotLimit of a box is 2, so it is the size of the slot array that stops
  // them and not that limit.
  for (int i = 0; i < 12; ++i) newAttr("attribute\n", "name\n", std::to_string(i).c_str(), "", "");
  statement_complete();
  ASSERT_EQ(oix_list.front()->slotsInUse, 10);
  EXPECT_EQ(oix_list.front()->slots[9].newValue, "9");
}

// A record enters the list only on completion, so opening B2 discards the unfinished B1 for good.
TEST_F(StatementIntake, UncompletedStatementIsReplacedByTheNextHead) {
  newSt("add-object\n", "nvl_box\n", "B1\n");
  object("add-object\n", "nvl_box\n", "B2\n");
  EXPECT_EQ(listed(), std::vector<std::string>{"B2"});
}

// Old values from the object map, beside the new ones of the reply.
struct OldValueCase {
  const char *name;
  const char *className;
  const char *statement;
  std::vector<std::pair<std::string, std::string>> newValues;  // attribute, value
  std::vector<std::pair<std::string, std::string>> oldValues;
  // Per slot in use: name, old value, new value, statement.
  std::vector<std::vector<std::string>> slots;
};

void PrintTo(const OldValueCase &c, std::ostream *out) { *out << c.name; }

class OldValues : public testing::TestWithParam<OldValueCase> {};

// Works on a record directly, without the intake functions. The row is dereferenced unchecked, so
// a case may name only classes that the table lists for add-object.
TEST_P(OldValues, LandInTheirSlots) {
  const OldValueCase &c = GetParam();
  oix record(c.className, "X1", c.statement, findObjectRow("add-object", c.className)->maxAttributes,
             kMapFound);
  // New values have to go in first, because an old value looks for a slot that is already there
  // and takes one of its own only when none fits.
  for (const auto &[name, value] : c.newValues)
    record.addNewAttribute("attribute", name.c_str(), value.c_str(), "", "");
  for (const auto &[name, value] : c.oldValues) record.addOldAttribute("attribute", name.c_str(), value.c_str());
  ASSERT_EQ(record.slotsInUse, static_cast<int>(c.slots.size()));
  for (size_t i = 0; i < c.slots.size(); ++i) {
    const nmsAttributeOldnNew &slot = record.slots[i];
    EXPECT_EQ((std::vector<std::string>{slot.name, slot.oldValue, slot.newValue, slot.statement}), c.slots[i])
        << "slot " << i;
  }
}

// A multi-valued attribute pairs by value: with new N1, N2 and old N2, N3, the old N2 joins the
// second slot, N1 keeps an empty old value, and N3 gets a new slot marked restore. A single-valued
// one pairs by name alone, so old 2B joins new 1A. In a deleted object an old value without a
// partner is marked delete-object instead of restore.
const OldValueCase kOldValueCases[] = {
    {"old value joins the new one", "nvl_box", "update-object", {{"name", "new"}}, {{"name", "old"}},
     {{"name", "old", "new", "update-object"}}},
    {"attribute only the map has is restored", "nvl_box", "update-object", {}, {{"name", "old"}},
     {{"name", "old", "", "restore"}}},
    {"deleted object marks its old values", "nvl_box", "delete-object", {}, {{"name", "old"}},
     {{"name", "old", "", "delete-object"}}},
    {"unlisted attribute is ignored", "nvl_box", "update-object", {}, {{"colour", "red"}}, {}},
    {"multi-valued attribute pairs by value", "nvl_segment", "update-object",
     {{"nvl_contain", "N1"}, {"nvl_contain", "N2"}}, {{"nvl_contain", "N2"}, {"nvl_contain", "N3"}},
     {{"nvl_contain", "", "N1", "update-object"},
      {"nvl_contain", "N2", "N2", "update-object"},
      {"nvl_contain", "N3", "", "restore"}}},
    {"single-valued attribute takes the first slot of its name", "nvl_network", "update-object",
     {{"nNumber", "1A"}}, {{"nNumber", "2B"}, {"nvl_contain", "W"}},
     {{"nNumber", "2B", "1A", "update-object"}, {"nvl_contain", "W", "", "restore"}}},
};

INSTANTIATE_TEST_SUITE_P(Map, OldValues, testing::ValuesIn(kOldValueCases));

// The count pins the size of the table, so a new row means a new number here. The look-ups return
// a null pointer when no row matches, and a caller has to test for that before using the row.
TEST(ExportSchemaTable, HoldsEveryRowAndAnswersItsLookUps) {
  EXPECT_EQ(numEntriesInaaa, 257);
  EXPECT_EQ(findObjectRow("update-object", "nvl_segment")->maxAttributes, 10);
  EXPECT_EQ(findObjectRow("add-object", "nvl_nwfilesvr")->maxAttributes, 4);
  EXPECT_EQ(findObjectRow("add-object", "nvl_nma")->maxAttributes, 2);
  EXPECT_EQ(findObjectRow("add-object", "nvl_printer"), nullptr);
  EXPECT_EQ(findRelationRow("add-rel", "nvl_contain", "nvl_box", "nvl_nwfilesvr")->maxAttributes, 3);
  EXPECT_STREQ(findRelationRow("delete-rel", "nvl_bind", "nvl_lsap", "nvl_lanport")->objectClass, "nvl_lsap");
  EXPECT_EQ(findRelationRow("update-rel", "nvl_contain", "nvl_network", "nvl_box"), nullptr);
  // This kind is what lets a segment hold several containing networks in the tests above.
  EXPECT_EQ(findAttributeRow("attribute", "nvl_contain", "nvl_segment")->parameters[0].kind, kMultiValuedKind);
  EXPECT_EQ(findAttributeRow("attribute", "name", "nvl_ioengine"), nullptr);
  EXPECT_STREQ(findAttributeRow("attribute", "networkAddr", "nvl_nsap")->parameters[1].value, "ip-addr|ipx-addr");
}

}  // namespace
