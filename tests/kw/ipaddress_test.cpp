// Addresses, classes, masks and the subnet list of the circular view.
#include <gtest/gtest.h>

#include "kw/kw.h"

namespace {

// One text with all that must follow from it: the result code, the address as text, its class and
// the mask derived from the class.
struct AddressCase {
    const char* text;
    int result;
    const char* stored;
    char addressClass;  // 'A', 'B', 'C' or '-'
    const char* defaultMask;
};

class AddressText : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressText, IsTakenOnlyAsADottedQuad) {
    const AddressCase& test = GetParam();
    KWIPAddress address;
    EXPECT_EQ(address.setIPAddressFromString(test.text), test.result);
    EXPECT_EQ(address.isValid(), test.result == KW_OK);
    EXPECT_EQ(address.ipAddressText(), test.stored);
    EXPECT_EQ(address.isClassA(), test.addressClass == 'A');
    EXPECT_EQ(address.isClassB(), test.addressClass == 'B');
    EXPECT_EQ(address.isClassC(), test.addressClass == 'C');
    address.setDefaultSubnetMask();
    EXPECT_EQ(address.subnetMaskText(), test.defaultMask);
}

// An octet is limited both in value and in digits: 256 is too large, and 0004 is refused for its
// length although its value would fit. Missing, extra and empty octets are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, AddressText,
    ::testing::Values(AddressCase{"10.1.2.3", KW_OK, "10.1.2.3", 'A', "255.0.0.0"},
                      AddressCase{"129.146.1.0", KW_OK, "129.146.1.0", 'B', "255.255.0.0"},
                      AddressCase{"192.168.7.255", KW_OK, "192.168.7.255", 'C', "255.255.255.0"},
                      AddressCase{"224.0.0.1", KW_OK, "224.0.0.1", '-', "255.255.255.255"},
                      AddressCase{"0.0.0.0", KW_OK, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"129.146.1.", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"129.146.1", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"1.2.3.256", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"1.2.3.0004", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"1.2.3.4.5", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"},
                      AddressCase{"..1.2", KW_BAD_ARGUMENT, "0.0.0.0", 'A', "255.0.0.0"}));

TEST(IPAddress, RefusedTextClearsAnEarlierAddress) {
    KWIPAddress address;
    ASSERT_EQ(address.setIPAddressFromString("10.0.0.1"), KW_OK);
    EXPECT_EQ(address.setIPAddressFromString(nullptr), KW_BAD_ARGUMENT);
    EXPECT_FALSE(address.isValid());
    EXPECT_EQ(address.ipAddressText(), "0.0.0.0");
}

TEST(IPAddress, OctetsCompareAndCopyThroughTheFactory) {
    KWIPAddress entry;
    entry.setIPAddressFromString("172.16.0.0");
    entry.pSubnetMask()->value(0xffffff00u);
    // The factory returns a new object that the caller owns and that vCopyConstructor then fills.
    std::unique_ptr<KWIPAddress> copy(entry.newIPAddress());
    copy->vCopyConstructor(&entry);
    EXPECT_TRUE(copy->pIPOctet()->isEqual(*entry.pIPOctet()));
    EXPECT_TRUE(*copy->pSubnetMask() == *entry.pSubnetMask());
    // Octets count from 0 at the left, so 3 is the last one. Had the copy shared its mask with
    // entry, the two would still be equal after this change.
    copy->pSubnetMask()->octetValue(3, 128);
    EXPECT_FALSE(*copy->pSubnetMask() == *entry.pSubnetMask());
    EXPECT_EQ(copy->pSubnetMask()->octetValue(3), 128);
    EXPECT_EQ(copy->pSubnetMask()->octetValue(4), 0);
    // An index outside 0 to 3 does nothing when written and gives 0 when read.
    copy->pSubnetMask()->octetValue(-1, 1);
    EXPECT_EQ(copy->subnetMaskText(), "255.255.255.128");
}

// The result of the parsing is ignored on purpose of the callers: a refused text gives a node
// without a valid address.
KWNode* addressed(KWDigraph& graph, const char* address) {
    KWNode* node = graph.addNode();
    node->pCNode()->pIPAddress()->setIPAddressFromString(address);
    return node;
}

TEST(SubnetList, HasOneEntryPerNetworkKeepingKnownMasks) {
    KWDigraph graph;
    addressed(graph, "10.1.2.3");
    addressed(graph, "not an address");
    addressed(graph, "192.168.1.5");
    addressed(graph, "10.9.9.9");
    addressed(graph, "172.16.4.4");
    KWCGraph& view = *graph.pCGraph();
    auto known = new KWIPAddress;
    known->setIPAddressFromString("172.16.0.0");
    known->pSubnetMask()->value(0xffffff00u);
    view.addSubnetEntry(known);
    ASSERT_EQ(view.computeSubnetMaskDList(), KW_OK);
    std::vector<std::string> rows;
    for (KWObject* object : *view.pSubnetMaskDList()) {
        auto entry = static_cast<KWIPAddress*>(object);
        rows.push_back(entry->ipAddressText() + "/" + entry->subnetMaskText());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"10.0.0.0/255.0.0.0", "192.168.1.0/255.255.255.0",
                                              "172.16.0.0/255.255.255.0"}));
    KWIPAddress probe;
    probe.setIPAddressFromString("192.168.1.77");
    ASSERT_NE(view.findSubnetEntry(probe), nullptr);
    EXPECT_EQ(view.findSubnetEntry(probe)->ipAddressText(), "192.168.1.0");
}

// Without a single valid address there is nothing to list. Adding an entry for a network already
// listed leaves one row, with the mask added last: 0xffffff80 is 255.255.255.128.
TEST(SubnetList, IsEmptyWithoutAddressesAndReplacesAMaskOnAdd) {
    KWDigraph graph;
    addressed(graph, "");
    KWCGraph& view = *graph.pCGraph();
    EXPECT_EQ(view.computeSubnetMaskDList(), KW_NOTHING_DONE);
    EXPECT_TRUE(view.pSubnetMaskDList()->isEmpty());
    for (unsigned mask : {0xffff0000u, 0xffffff80u}) {
        auto entry = new KWIPAddress;
        entry->setIPAddressFromString("129.146.0.0");
        entry->pSubnetMask()->value(mask);
        view.addSubnetEntry(entry);
    }
    ASSERT_EQ(view.pSubnetMaskDList()->count(), 1u);
    EXPECT_EQ(static_cast<KWIPAddress*>(view.pSubnetMaskDList()->first())->subnetMaskText(), "255.255.255.128");
}

}  // namespace
