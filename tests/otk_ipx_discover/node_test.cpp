// The export node classes: what each answers, in the plain and the
// comparing form, the machine's list queries, and every equality.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boxnode.h"
#include "containernodes.h"
#include "discovery_scratch.h"
#include "ipx_results.h"
#include "membernodes.h"
#include "otk_db.h"

namespace {

// One query with its inputs; the outputs start as "untouched".
struct Query {
  std::string attrName;
  // Empty asks in the plain form, kExactMatch in the comparing form.
  std::string match = "";
  // The values already stored. For the address groups they are the IP, IPX and physical address in
  // that order; the other queries use only compare1.
  std::string compare1 = "", compare2 = "", compare3 = "";
  std::string suffix = "";
};

struct Answer {
  int result;
  std::vector<std::string> values;  // value1 to value5
};

// Tells a value that the node set to an empty text apart from one it never wrote. The address
// groups need this: they can answer an empty IP while leaving the IP frame unwritten.
const std::string kUntouched = "untouched";

Answer ask(node &n, const Query &q, unsigned *iterator = nullptr) {
  std::vector<std::string> v(5, kUntouched);
  // The numeric outputs are required by the call but are not part of the answer, so no test sees
  // them.
  int numbers[5] = {};
  unsigned reserved = 0;
  const int result = n.getAttr(q.attrName, v[0], v[1], v[2], v[3], v[4], numbers[0], numbers[1], numbers[2],
                               numbers[3], numbers[4], q.match, q.compare1, q.compare2, q.compare3, "", "",
                               q.suffix, "key", &reserved, iterator);
  return {result, v};
}

// Every text of a listing, until the node answers 0.
std::vector<std::string> listing(node &n, const std::string &attrName) {
  std::vector<std::string> texts;
  unsigned iterator = 0;
  // The same iterator goes into every call, because the node keeps its place in the list through
  // it. Only value1 is collected, and any result other than kValueAndMore ends the loop.
  for (Answer a = ask(n, {attrName}, &iterator); a.result == ipx::kValueAndMore; a = ask(n, {attrName}, &iterator))
    texts.push_back(a.values[0]);
  return texts;
}

std::vector<std::string> only(const std::string &value1) {
  return {value1, kUntouched, kUntouched, kUntouched, kUntouched};
}

// Shows only that no value was written. It says nothing about the result, which has to be checked
// separately where it matters.
const std::vector<std::string> kNothing(5, kUntouched);

class Nodes : public testing::Test {
 protected:
  void SetUp() override {
    const char *hosts = std::getenv("OTK_HOSTS_FILE");
    // Copied before setenv runs, since the text that getenv returns may be gone after the variable
    // changes.
    savedHosts_ = hosts ? hosts : "";
    setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/export_samples/hosts", 1);
  }
  void TearDown() override {
    setenv("OTK_HOSTS_FILE", savedHosts_.c_str(), 1);
    // A test may point potkdb at an index on its own stack. Clearing it here keeps the next test
    // from following a dangling pointer.
    potkdb = nullptr;
  }
  std::string savedHosts_;
};

TEST_F(Nodes, WorldIsAlwaysTheIpxInternetwork) {
  worldnode world("nvl_world", "W1");
  // Before any attribute is set the world has no name, but it already answers Home as its
  // container.
  EXPECT_EQ(ask(world, {"name"}).result, ipx::kNoValue);
  EXPECT_EQ(ask(world, {"nvl_contain"}).values, only("Home"));
  world.setAttr("name", "Sample internetwork");
  world.setAttr("nvl_contain", "Top");
  world.setAttr("colour", "red");
  // The name that was set only makes the query succeed; the text answered is IPX, even when a
  // different stored name is passed for comparison.
  EXPECT_EQ(ask(world, {"name"}).values, only("IPX"));
  EXPECT_EQ(ask(world, {"name", kExactMatch, "other"}).values, only("IPX"));
  EXPECT_EQ(ask(world, {"nvl_contain"}).values, only("Top"));
  // In the comparing form, compare1 must equal the node's value with the suffix added: Top plus
  // -view matches Top-view, while a bare Top does not. The answer comes back without the suffix.
  EXPECT_EQ(ask(world, {"nvl_contain", kExactMatch, "Top-view", "", "", "-view"}).values, only("Top"));
  EXPECT_EQ(ask(world, {"nvl_contain", kExactMatch, "Top", "", "", "-view"}).result, ipx::kNoValue);
  EXPECT_EQ(ask(world, {"oid"}).values, only("W1"));
  EXPECT_EQ(ask(world, {"className"}).values, only("nvl_world"));
}

TEST_F(Nodes, NetworkAnswersItsNumberWithoutTheSuffix) {
  networknode network("nvl_network", "N1");
  for (const auto &[name, value] : std::map<std::string, std::string>{
           {"nNumber", "0000AB01"}, {"nNumberProtocol", "IPX"}, {"nvl_contain", "IPX"}, {"worldName", "IPX"}})
    network.setAttr(name.c_str(), value.c_str());
  const std::string suffix = "-ipx-network";
  EXPECT_EQ(ask(network, {"nNumber"}).values, only("0000AB01"));
  EXPECT_EQ(ask(network, {"nNumber", kExactMatch, "0000AB01-ipx-network", "", "", suffix}).values,
            only("0000AB01"));
  // The stored number lacks the suffix, so it does not match although the digits agree.
  EXPECT_EQ(ask(network, {"nNumber", kExactMatch, "0000AB01", "", "", suffix}).values, kNothing);
  EXPECT_EQ(ask(network, {"nNumber", kExactMatch, "0000AB02-ipx-network", "", "", suffix}).result, ipx::kNoValue);
  // The protocol is answered whatever it is compared with, unlike the number and the container.
  EXPECT_EQ(ask(network, {"nNumberProtocol", kExactMatch, "x"}).values, only("IPX"));
  EXPECT_EQ(ask(network, {"nvl_contain", kExactMatch, "IPX-Internetwork", "", "", "-Internetwork"}).values,
            only("IPX"));
  // The world name can be set but is not answered.
  EXPECT_EQ(ask(network, {"worldName"}).values, kNothing);
}

TEST_F(Nodes, MemberNodesAnswerOnlyTheirIdentity) {
  segmentnode segment("nvl_segment", "S1");
  // Each call appends to the list instead of replacing the last value, so a segment keeps all its
  // networks in the order they were set.
  for (const char *network : {"N1", "N2", "N3"}) segment.setAttr("nvl_contain", network);
  EXPECT_EQ(segment.nvl_contain, (std::list<std::string>{"N1", "N2", "N3"}));
  // The class name answered is the one given to the constructor, so a lanportnode can stand for
  // nvl_wanport.
  lanportnode port("nvl_wanport", "P1");
  port.setAttr("physicalAddr", "08002011AB0C");
  port.setAttr("nvl_connect", "S1");
  EXPECT_EQ(port.physicalAddr, "08002011AB0C");
  EXPECT_EQ(ask(port, {"className"}).values, only("nvl_wanport"));
  EXPECT_EQ(ask(port, {"physicalAddr"}).values, kNothing);
  nwfilesvrnode server("nvl_nwfilesvr", "F1");
  // Each attribute gets its own name as its value, so a value stored in the wrong field would
  // show.
  for (const char *name : {"name", "nvl_contain", "internalNetAddr", "sftLevel"}) server.setAttr(name, name);
  EXPECT_EQ(server.name, "name");
  EXPECT_EQ(server.sftLevel, "sftLevel");
  nsapnode nsap("nvl_nsap", "X1");
  nsap.setAttr("networkAddr", "10.22.1.10");
  nsap.setAttr("nvl_bind", "A1");
  EXPECT_EQ(nsap.networkAddr, "10.22.1.10");
  EXPECT_EQ(ask(nsap, {"oid"}).values, only("X1"));
  EXPECT_EQ(ask(nsap, {""}).result, ipx::kNoValue);
}

// The arguments run IP, IPX, physical, then the two frame types. The used flag keeps its default.
netAddresses interface(const std::string &ip, const std::string &ipx, const std::string &physical,
                       const std::string &frameIP = "", const std::string &frameIPX = "") {
  netAddresses a;
  a.ipAddr = ip;
  a.ipxAddr = ipx;
  a.physicalAddr = physical;
  a.frameTypeIP = frameIP;
  a.frameTypeIPX = frameIPX;
  return a;
}

// The box is held by pointer, so a test can destroy it at a chosen moment, which matters for the
// list that all boxes share.
std::unique_ptr<boxnode> box(std::initializer_list<netAddresses> interfaces) {
  auto b = std::make_unique<boxnode>("nvl_box", "B1");
  b->interfaces = interfaces;
  return b;
}

struct NameCase {
  std::string name;
  std::vector<netAddresses> interfaces;
  Query query;
  Answer answer;
};

// GoogleTest finds this by the argument's type and prints the case name in its messages instead of
// the raw bytes.
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class MachineNames : public Nodes, public testing::WithParamInterface<NameCase> {};

TEST_P(MachineNames, ComeFromTheFirstInterface) {
  boxnode machine("nvl_box", "B1");
  machine.interfaces.assign(GetParam().interfaces.begin(), GetParam().interfaces.end());
  const Answer answer = ask(machine, GetParam().query);
  EXPECT_EQ(answer.result, GetParam().answer.result);
  EXPECT_EQ(answer.values, GetParam().answer.values);
}

// Twenty digits, as long as the network number and physical address that form the IPX address of
// kFileServer. These constants are built in the order written, so they must stay above the tables
// that copy them.
const std::string kZeros(20, '0');
const netAddresses kFileServer = interface("10.22.1.10", "0000AB010800201100F1", "0800201100F1");

// In the plain form the name is the host name of the IP address, else the IP address, else the IPX
// address, else Unknown. The comparing form answers nothing instead of Unknown. It also avoids
// repeating compare1: if the host name equals it, the IPX address is answered, and the host name
// returns only if there is no IPX address. Later interfaces are ignored even when they have a host
// name.
const NameCase kNameCases[] = {
    {"no interface", {}, {"name"}, {1, only("Unknown")}},
    {"no interface, comparing", {}, {"name", kExactMatch}, {0, kNothing}},
    {"IPX address of zeros", {interface("", kZeros, "")}, {"name"}, {1, only("Unknown")}},
    {"IPX address of zeros, comparing", {interface("", kZeros, "")}, {"name", kExactMatch}, {0, kNothing}},
    {"host name from the hosts file", {kFileServer}, {"name"}, {1, only("fs1.sample.example")}},
    {"address without a host name", {interface("10.22.9.9", "", "")}, {"name"}, {1, only("10.22.9.9")}},
    {"only the first interface names", {interface("", "0000AB020800201100D2", ""), kFileServer}, {"name"},
     {1, only("0000AB020800201100D2")}},
    {"different name preferred", {kFileServer}, {"name", kExactMatch, "fs1.sample.example"},
     {1, only("0000AB010800201100F1")}},
    {"host name when both are stored", {kFileServer}, {"name", kExactMatch, "other"},
     {1, only("fs1.sample.example")}},
    {"equal host name without IPX", {interface("10.22.1.10", "", "")},
     {"name", kExactMatch, "fs1.sample.example"}, {1, only("fs1.sample.example")}},
};

INSTANTIATE_TEST_SUITE_P(Box, MachineNames, testing::ValuesIn(kNameCases));

// Indexes one address of the tree `kind` as owned by `owner`.
void indexAddress(otkDB &index, const char *owner, int kind, const char *address) {
  // The nine entries form three groups of three, one for each tree. Only the first entry of the
  // chosen group is filled and the rest stay null; kind must be 0 to 2 to stay inside the array.
  const char *addresses[9] = {};
  addresses[kind * 3] = address;
  index.insertKeysInTree(owner, addresses);
}

TEST_F(Nodes, KeyListNamesEveryStoredCandidate) {
  auto machine = box({kFileServer});
  // Without an index the list holds only the names that the box can work out from its own
  // addresses.
  EXPECT_EQ(listing(*machine, "netaddresses"), (std::vector<std::string>{"fs1.sample.example",
                                                                         "0000AB010800201100F1"}));
  DiscoveryScratch scratch;
  otkDB index(scratch.path("otk_index.dat"));
  indexAddress(index, "by-ip", kIpTree, "10.22.1.10");
  indexAddress(index, "by-ipx", kIpxTree, "0000AB010800201100F1");
  // Indexed in colon form, while the interface holds 0800201100F1. The owner is found only if the
  // box converts its address before looking it up.
  indexAddress(index, "by-mac", kPhysicalTree, "8:0:20:11:0:f1");
  // The owners found now join the list next to the box's own names: by-ip and by-ipx come before
  // the IPX address, by-mac after it.
  potkdb = &index;
  EXPECT_EQ(listing(*machine, "netaddresses"),
            (std::vector<std::string>{"fs1.sample.example", "by-ip", "by-ipx", "0000AB010800201100F1", "by-mac"}));
  EXPECT_TRUE(listing(*box({}), "netaddresses").empty());
  EXPECT_EQ(ask(*machine, {"netaddresses"}).result, ipx::kNoValue);  // no iterator
  unsigned iterator = 0;
  // The comparing form gives no list, even with an iterator.
  EXPECT_EQ(ask(*machine, {"netaddresses", kExactMatch}, &iterator).result, ipx::kNoValue);
}

TEST_F(Nodes, StartingAListingOrDestroyingABoxDropsWhatRemained) {
  auto first = box({kFileServer});
  unsigned iterator = 0;
  ASSERT_EQ(ask(*first, {"netaddresses"}, &iterator).result, ipx::kValueAndMore);
  EXPECT_EQ(iterator, 1u);
  // The box has two candidates. The first has been answered, so one remains in the static list
  // that all boxes share.
  EXPECT_EQ(boxnode::elementName_list.size(), 1u);
  // Destroying an unrelated box empties the shared list. A listing therefore has to be finished
  // before any box is destroyed, or its remaining names are lost.
  box({}).reset();
  EXPECT_TRUE(boxnode::elementName_list.empty());
  // The iterator is already 1, so the call goes on with the emptied list instead of building it
  // again.
  EXPECT_EQ(ask(*first, {"netaddresses"}, &iterator).result, ipx::kNoValue);
}

struct GroupCase {
  std::string name;
  std::vector<netAddresses> interfaces;
  // The order matters, because a numbered group such as netaddress1 uses up the interface it
  // answers, which changes what later queries find.
  std::vector<Query> queries;  // asked in turn of one box
  std::vector<Answer> answers;
};

void PrintTo(const GroupCase &c, std::ostream *out) { *out << c.name; }

class AddressGroups : public Nodes, public testing::WithParamInterface<GroupCase> {};

TEST_P(AddressGroups, TakeTheMatchingInterface) {
  boxnode machine("nvl_box", "B1");
  machine.interfaces.assign(GetParam().interfaces.begin(), GetParam().interfaces.end());
  // Stops here when the table is uneven, since the loop indexes both vectors with one counter.
  ASSERT_EQ(GetParam().queries.size(), GetParam().answers.size());
  for (size_t i = 0; i < GetParam().queries.size(); ++i) {
    const Answer answer = ask(machine, GetParam().queries[i]);
    EXPECT_EQ(answer.result, GetParam().answers[i].result) << "query " << i;
    EXPECT_EQ(answer.values, GetParam().answers[i].values) << "query " << i;
  }
}

// Both protocols with different frame types, so an answer that mixed up value4 and value5 would be
// noticed.
const netAddresses kTwoFrames = interface("10.22.1.10", "0000AB010800201100F1", "0800201100F1", "ETHERNET_II",
                                          "ETHERNET_802.2");
const netAddresses kSecond = interface("", "0000AB020800201100F2", "0800201100F2", "", "ETHERNET_802.3");

const GroupCase kGroupCases[] = {
    {"plain group with empty compare values", {interface("", "", "0800201100A1"), kTwoFrames}, {{"netaddress"}},
     {{1, {"", "0000AB010800201100F1", "8:0:20:11:0:f1", kUntouched, "ETHERNET_802.2"}}}},
    {"plain group takes the IP frame when the IP is given", {kTwoFrames},
     {{"netaddress", "", "10.22.1.10"}},
     {{1, {"10.22.1.10", "0000AB010800201100F1", "8:0:20:11:0:f1", "ETHERNET_II", "ETHERNET_802.2"}}}},
    {"plain group falls back to the first interface", {kTwoFrames}, {{"netaddress", "", "10.22.7.7"}},
     {{1, {kUntouched, "0000AB010800201100F1", "8:0:20:11:0:f1", kUntouched, "ETHERNET_802.2"}}}},
    {"no interface", {}, {{"netaddress"}, {"netaddress1"}, {"netaddress", kExactMatch, "10.22.1.10"}},
     {{0, kNothing}, {0, kNothing}, {0, kNothing}}},
    {"group 1 uses up its interface", {kTwoFrames}, {{"netaddress1"}, {"netaddress1"}},
     {{1, {"", "0000AB010800201100F1", "8:0:20:11:0:f1", kUntouched, "ETHERNET_802.2"}}, {0, kNothing}}},
    {"groups without suffix and 1 describe the same interface, 2 the next", {kTwoFrames, kSecond},
     {{"netaddress"}, {"netaddress1"}, {"netaddress2"}},
     {{1, {"", "0000AB010800201100F1", "8:0:20:11:0:f1", kUntouched, "ETHERNET_802.2"}},
      {1, {"", "0000AB010800201100F1", "8:0:20:11:0:f1", kUntouched, "ETHERNET_802.2"}},
      {1, {"", "0000AB020800201100F2", "8:0:20:11:0:f2", kUntouched, "ETHERNET_802.3"}}}},
    {"comparing takes the interface of the stored IPX address", {kTwoFrames, kSecond},
     {{"netaddress", kExactMatch, "", "0000AB020800201100F2"}},
     {{1, {"", "0000AB020800201100F2", "8:0:20:11:0:f2", kUntouched, "ETHERNET_802.3"}}}},
    {"comparing matches the physical address ignoring case", {kTwoFrames, kSecond},
     {{"netaddress2", kExactMatch, "", "", "8:0:20:11:0:F2"}},
     {{1, {"", "0000AB020800201100F2", "8:0:20:11:0:f2", kUntouched, "ETHERNET_802.3"}}}},
    {"comparing without any comparison made answers nothing", {kTwoFrames}, {{"netaddress", kExactMatch}},
     {{0, kNothing}}},
    {"a compare address of one character is absent", {kTwoFrames}, {{"netaddress", kExactMatch, "1"}},
     {{0, kNothing}}},
    {"a stored address that differs skips the interface", {kTwoFrames, kSecond},
     {{"netaddress1", kExactMatch, "10.22.7.7", "", "8:0:20:11:0:f1"}, {"netaddress1", kExactMatch, "10.22.7.7"}},
     {{0, kNothing}, {0, kNothing}}},
};

INSTANTIATE_TEST_SUITE_P(Box, AddressGroups, testing::ValuesIn(kGroupCases));

networknode network(const std::string &number, const std::string &world, const std::string &oid = "N") {
  networknode n("nvl_network", oid.c_str());
  // The members are set directly and not through setAttr. The protocol and world name stay empty,
  // which the equality test relies on.
  n.nNumber = number;
  n.nvl_contain = world;
  return n;
}

TEST_F(Nodes, NetworkListsAndInternetworkMemberships) {
  auto machine = box({});
  machine->ipxNetworks = {network("0000AB01", "IPX"), network("", "IPX")};
  machine->ipNetworks = {network("10.22.1.0", "IP")};
  // The network with an empty number is left out of the list.
  EXPECT_EQ(listing(*machine, "nNumber"), std::vector<std::string>{"0000AB01"});
  // One IPX network and one IP network: not a member of the internetwork.
  machine->ipxNetworks.pop_back();
  EXPECT_TRUE(listing(*machine, "nNumber_nvl_contain").empty());
  machine->ipNetworks.push_back(network("10.22.2.0", "IP"));
  // A second IP network makes the box a member. There is still one entry, because entries are
  // given for IPX networks and not for IP ones.
  EXPECT_EQ(listing(*machine, "nNumber_nvl_contain"), std::vector<std::string>{"IPX"});
  machine->ipNetworks.clear();
  machine->ipxNetworks.push_back(network("0000AB02", "IPX"));
  // Two IPX networks are enough without any IP network, and each gives its own entry, so the same
  // internetwork appears twice.
  EXPECT_EQ(listing(*machine, "nNumber_nvl_contain"), (std::vector<std::string>{"IPX", "IPX"}));
  // The comparing form searches the networks for the one whose number plus suffix equals compare1,
  // here the second, and needs no iterator.
  EXPECT_EQ(ask(*machine, {"nNumber", kExactMatch, "0000AB02-ipx-network", "", "", "-ipx-network"}).values,
            only("0000AB02"));
  EXPECT_EQ(ask(*machine, {"nNumber_nvl_contain", kExactMatch, "IPX-Internetwork", "", "", "-Internetwork"}).values,
            only("IPX"));
  EXPECT_EQ(ask(*machine, {"nNumber"}).result, ipx::kNoValue);  // no iterator
  EXPECT_EQ(ask(*machine, {"nNumberIP"}).result, ipx::kNoValue);
}

TEST_F(Nodes, MarkersAndOtherFields) {
  auto machine = box({});
  machine->setAttr("nvl_nma", "YES");
  machine->setAttr("nvl_nwfilesvr", "YES");
  machine->setAttr("sftLevel", "2");
  EXPECT_EQ(ask(*machine, {"nvl_nma"}).values, only("YES"));
  EXPECT_EQ(ask(*machine, {"nvl_unixware"}).values, kNothing);
  EXPECT_EQ(ask(*machine, {"sftLevel"}).values, only("2"));
  EXPECT_EQ(ask(*machine, {"internalNetAddr"}).result, ipx::kNoValue);
  EXPECT_EQ(ask(*machine, {"Agent"}).result, ipx::kNoValue);
  std::string marker = kUntouched;
  EXPECT_EQ(machine->getFunctionName("nvl_nma", marker), 1);
  EXPECT_EQ(marker, "YES");
  // The file server marker is set, yet it is not among the functions that this method reports, so
  // the answer is 0 as for an unknown name.
  EXPECT_EQ(machine->getFunctionName("nvl_nwfilesvr", marker), 0);
  EXPECT_EQ(machine->getFunctionName("nvl_box", marker), 0);
}

TEST(PhysicalAddress, ColonFormHasNoLeadingZeros) {
  // Two digits make one part, written in lower case without a leading zero: 08 gives 8, 0C gives
  // c. Missing digits count as zero, so 0800 gives 8:0:0:0:0:0. Digits after the twelfth are
  // ignored, and 0G gives 0.
  for (const auto &[digits, colon] : std::vector<std::pair<std::string, std::string>>{
           {"08002011AB0C", "8:0:20:11:ab:c"}, {"", "0:0:0:0:0:0"}, {"FFFFFFFFFFFF", "ff:ff:ff:ff:ff:ff"},
           {"0800", "8:0:0:0:0:0"}, {"08002011AB0C99", "8:0:20:11:ab:c"}, {"0G0000000000", "0:0:0:0:0:0"}}) {
    std::string out;
    boxnode::octet_to_physical(digits.c_str(), digits.size(), out);
    EXPECT_EQ(out, colon) << digits;
  }
}

TEST(NodeEquality, WorldsAndNetworks) {
  worldnode a("nvl_world", "W1"), b("nvl_world", "W1");
  EXPECT_TRUE(a == b);
  b.setAttr("name", "x");
  EXPECT_FALSE(a == b);
  networknode n = network("1A", "IPX"), m = network("1A", "IPX");
  // The world name takes no part in the comparison, but the protocol set below does.
  m.worldName = "other";
  EXPECT_TRUE(n == m);
  m.nNumberProtocol = "IPX";
  EXPECT_FALSE(n == m);
}

TEST(NodeEquality, BoxesCompareInterfacesAsSets) {
  const netAddresses first = interface("10.22.1.10", "0000AB01", "0800201100F1", "II", "802.2");
  netAddresses second = interface("", "0000AB02", "0800201100F2");
  boxnode a("nvl_box", "B1"), b("nvl_box", "B1");
  a.interfaces = {first, second};
  // Set after the copy into a, so the two boxes differ in this flag. It only records progress
  // during queries and must not affect equality.
  second.used = 1;
  b.interfaces = {second, first};
  a.ipxNetworks = {network("1A", "IPX", "N1"), network("2B", "IPX", "N2")};
  b.ipxNetworks = {network("2B", "IPX", "N2"), network("1A", "IPX", "N1")};
  EXPECT_EQ(a.isEqual(&b), 1);
  // Everything in a is still present in b, so the difference can be found only by noticing the
  // extra interface in b.
  b.interfaces.push_back(interface("", "0000AB03", ""));
  EXPECT_EQ(a.isEqual(&b), 0);
  b.interfaces.pop_back();
  b.setAttr("nvl_ipxrouter", "YES");
  EXPECT_EQ(a.isEqual(&b), 0);
  // Each change is taken back before the next one is made, so that every check is about a single
  // difference.
  b.setAttr("nvl_ipxrouter", "");
  b.ipNetworks = {network("10.22.1.0", "IP")};
  EXPECT_EQ(a.isEqual(&b), 0);
  b.ipNetworks.clear();
  b.setAttr("nvl_nwfilesvr", "YES");
  EXPECT_EQ(a.isEqual(&b), 0);
}

}  // namespace
