// The grouping dialog's sortable lists: names, group numbers, IP addresses
// and their ties, as tables of nodes in and the order out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKQSDList.h"

namespace {

struct NodeSpec {
  const char *name;  // null: a node without an element record
  int group;
  const char *address;  // null: none
};

struct SortCase {
  const char *title;
  std::vector<NodeSpec> nodes;
  std::vector<std::string> order;  // names out; "(none)" for a node without a record
};

// The text "(none)" stands in for a missing record, so a node without one stays distinct from a
// node whose record holds an empty name.
std::string name_of(KWObject *object) {
  auto *node = OTKNodeCastDown(object);
  return node->pOTKCluster() ? node->pOTKCluster()->pElementName()->pString() : "(none)";
}

// Taking the sorter by its base class lets one helper serve all three lists. The names are copied
// into strings while the graph still exists, so the result stays usable after the nodes are gone.
std::vector<std::string> sorted(const std::vector<NodeSpec> &specs, KWQSDList &sorter) {
  OTKDigraph graph(KW_STYLE_CIRCULAR);
  for (const NodeSpec &spec : specs) {
    auto *node = OTKNodeCastDown(graph.addNode());
    // Only a null pointer skips the record: an empty string still attaches one, with an empty
    // name.
    if (spec.name) {
      auto *record = new OTKCluster;
      record->pElementName()->pString(spec.name);
      node->pOTKCluster(record);
    }
    node->pCNode()->groupID(spec.group);
    // The result of the parse is not checked, so a table can hold "not an address" to cover text
    // that gives no usable address.
    if (spec.address) node->pCNode()->pIPAddress()->setIPAddressFromString(spec.address);
  }
  KWDList working;
  working.copyDList(*graph.pNodeDList());
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(sorter.qsortDList(&working), 0);
  std::vector<std::string> names;
  for (KWObject *object : working) names.push_back(name_of(object));
  return names;
}

// The fixtures add nothing; three separate types let each test have its own table of cases.
class ByName : public ::testing::TestWithParam<SortCase> {};
class ByGroup : public ::testing::TestWithParam<SortCase> {};
class ByAddress : public ::testing::TestWithParam<SortCase> {};

TEST_P(ByName, OrdersBytewise) {
  OTKNameQSDList sorter;
  EXPECT_EQ(sorted(GetParam().nodes, sorter), GetParam().order) << GetParam().title;
}

TEST_P(ByGroup, OrdersLowerGroupsFirstThenNames) {
  OTKGroupQSDList sorter;
  EXPECT_EQ(sorted(GetParam().nodes, sorter), GetParam().order) << GetParam().title;
}

TEST_P(ByAddress, OrdersAddressTextsThenNodesWithoutAddress) {
  OTKIPQSDList sorter;
  EXPECT_EQ(sorted(GetParam().nodes, sorter), GetParam().order) << GetParam().title;
}

// Traced by bytes: 'A' (65) precedes 'a' (97), "sw10" precedes "sw2" because '1' is below '2', and
// 0xc3 (195) follows 'z' (122) only if bytes compare as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByName,
    ::testing::Values(SortCase{"bytes, capitals first", {{"beta", 0, nullptr}, {"Alpha", 0, nullptr}, {"alpha", 0, nullptr}},
                               {"Alpha", "alpha", "beta"}},
                      SortCase{"missing and empty names first",
                               {{"b", 0, nullptr}, {nullptr, 0, nullptr}, {"", 0, nullptr}, {"a", 0, nullptr}},
                               {"(none)", "", "a", "b"}},
                      SortCase{"prefix before longer", {{"sw10", 0, nullptr}, {"sw1", 0, nullptr}, {"sw2", 0, nullptr}},
                               {"sw1", "sw10", "sw2"}},
                      SortCase{"high bytes after ASCII", {{"\xc3\xa9t\xc3\xa9", 0, nullptr}, {"zulu", 0, nullptr}},
                               {"zulu", "\xc3\xa9t\xc3\xa9"}}));

// Groups compare as numbers: 0, 2, 3, 12 gives b, d, a, c, while as text 12 would precede 2. The
// name decides only within a group, so the empty name in group 0 precedes the missing name in
// group 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByGroup,
    ::testing::Values(SortCase{"group 0 first", {{"a", 3, nullptr}, {"b", 0, nullptr}, {"c", 12, nullptr}, {"d", 2, nullptr}},
                               {"b", "d", "a", "c"}},
                      SortCase{"equal groups by name",
                               {{"z", 5, nullptr}, {"m", 5, nullptr}, {"a", 7, nullptr}, {"b", 5, nullptr}},
                               {"b", "m", "z", "a"}},
                      SortCase{"a missing name before any other of its group",
                               {{"a", 1, nullptr}, {nullptr, 1, nullptr}, {"", 0, nullptr}},
                               {"", "(none)", "a"}}));

INSTANTIATE_TEST_SUITE_P(
    Cases, ByAddress,
    ::testing::Values(SortCase{"texts, so 10.0.0.10 before 10.0.0.2",
                               {{"a", 0, "10.0.0.2"}, {"b", 0, "10.0.0.10"}, {"c", 0, "9.1.1.1"}},
                               {"b", "a", "c"}},
                      SortCase{"no address, 0.0.0.0 and bad text last, by name",
                               {{"z", 0, nullptr}, {"y", 0, "0.0.0.0"}, {"x", 0, "10.1.1.1"}, {"w", 0, "not an address"}},
                               {"x", "w", "y", "z"}},
                      SortCase{"equal addresses by name",
                               {{"n2", 0, "10.1.1.1"}, {"n1", 0, "10.1.1.1"}, {nullptr, 0, "10.1.1.1"}},
                               {"(none)", "n1", "n2"}}));

// Each cast returns the same pointer for its own kind and null for a sibling kind.
TEST(SortableLists, CastDownKnowsEachKind) {
  OTKNameQSDList by_name;
  OTKGroupQSDList by_group;
  OTKIPQSDList by_address;
  EXPECT_EQ(OTKNameQSDListCastDown(&by_name), &by_name);
  EXPECT_EQ(OTKGroupQSDListCastDown(&by_name), nullptr);
  EXPECT_EQ(OTKGroupQSDListCastDown(&by_group), &by_group);
  EXPECT_EQ(OTKIPQSDListCastDown(&by_address), &by_address);
  EXPECT_EQ(OTKIPQSDListCastDown(&by_group), nullptr);
}

}  // namespace
