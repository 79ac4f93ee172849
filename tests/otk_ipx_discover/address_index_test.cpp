/*
 * Checks that the address index of otkDB leads from an address back to the name of the element
 * holding it, with a separate tree for each kind of address. Tests store their elements first and
 * call indexed() afterwards, because the index reflects what the database holds at that moment;
 * the fixture's own object was indexed while the database was still fresh. Some tests then remove
 * or insert one element's keys with extractAddresses and look the addresses up again.
 */
#include <gtest/gtest.h>

#include "database_fixture.h"

namespace {

class AddressIndexTest : public DatabaseFixture {
 protected:
  // A new access object whose index is built from what is stored now.
  std::unique_ptr<otkDB> indexed() {
    // The index gets a file of its own, apart from the otk_index.dat that the fixture's object
    // uses. A failed build is reported with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto fresh = std::make_unique<otkDB>(scratch.path("run_index.dat"));
    EXPECT_EQ(fresh->storeAndCreateIndex(), 1);
    return fresh;
  }
};

TEST_F(AddressIndexTest, EmptyDatabaseGivesEmptyTrees) {
  auto index = indexed();
  // The loop needs the tree kinds to be consecutive numbers from kIpTree to kPhysicalTree.
  for (int kind = kIpTree; kind <= kPhysicalTree; ++kind)
    EXPECT_EQ(index->getElementNameForIndex(kind, "127.0.28.1"), std::nullopt);
}

TEST_F(AddressIndexTest, LookUpsByKindOfEveryGroup) {
  store("router", "component.IPX_Router",
        {{"IP_Address", "127.0.28.1"}, {"IPX_Address1", "0000A1B2:00A0C9000001"},
         {"Physical_Address2", "00A0C9000001"}, {"IP_Address2", "127.0.28.2"}});
  auto index = indexed();
  struct LookUp {
    int kind;
    const char *address;
    std::optional<std::string> owner;
  };
  const LookUp cases[] = {
      {kIpTree, "127.0.28.1", "router"},
      {kIpTree, "127.0.28.2", "router"},
      {kIpxTree, "0000A1B2:00A0C9000001", "router"},
      {kPhysicalTree, "00A0C9000001", "router"},
      // The right address in the wrong tree, an unknown address, a bad kind.
      {kIpxTree, "127.0.28.1", std::nullopt},
      {kIpTree, "127.0.28.3", std::nullopt},
      {3, "127.0.28.1", std::nullopt},
      {-1, "127.0.28.1", std::nullopt},
  };
  for (const LookUp &c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.address);
    EXPECT_EQ(index->getElementNameForIndex(c.kind, c.address), c.owner);
  }
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, ""), std::nullopt);
}

TEST_F(AddressIndexTest, TheFirstElementIndexedOwnsAnAddress) {
  store("first", "component.IPX_PC", {{"IP_Address", "127.0.28.5"}});
  store("second", "component.IPX_PC", {{"IP_Address", "127.0.28.5"}, {"IP_Address1", "127.0.28.6"}});
  auto index = indexed();
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.5"), "first");
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.6"), "second");
  // Removing the second leaves the first one's key; its own keys go.
  index->extractAddresses("second", otkDB::kIndexRemove);
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.5"), "first");
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.6"), std::nullopt);
  // Once the owner is gone, the next element indexed with it owns it.
  index->extractAddresses("first", otkDB::kIndexRemove);
  // The earlier removal took only index keys away, so the second element can be indexed again by
  // its name.
  index->extractAddresses("second", otkDB::kIndexInsert);
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.5"), "second");
}

TEST_F(AddressIndexTest, PlaceholderAddressesAreNeverIndexed) {
  store("zeros", "component.IPX_PC",
        {{"IP_Address", "127.0.28.8"},
         {"IPX_Address", "00000000000000000000"},
         {"IPX_Address1", "00000000000000000000"},
         {"Physical_Address", "000000000000"},
         {"Physical_Address1", "0:0:0:0:0:0"}});
  store("other", "component.IPX_PC",
        {{"IPX_Address", "00000000000000000000"}, {"Physical_Address", "000000000000"},
         {"Physical_Address2", "0:0:0:0:0:0"}});
  auto index = indexed();
  // This lookup shows that the element itself was indexed, so the misses below come from its
  // placeholder values being left out.
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.8"), "zeros");
  EXPECT_EQ(index->getElementNameForIndex(kIpxTree, "00000000000000000000"), std::nullopt);
  EXPECT_EQ(index->getElementNameForIndex(kPhysicalTree, "000000000000"), std::nullopt);
  EXPECT_EQ(index->getElementNameForIndex(kPhysicalTree, "0:0:0:0:0:0"), std::nullopt);
}

TEST_F(AddressIndexTest, UnusableIndexFileStopsTheRunBeforeTheDatabase) {
  otkDB broken(scratch.userDir());  // a folder, not a file
  // Empties the pipe of earlier output, so the comparison below sees only what this call writes.
  console.take();
  EXPECT_EQ(broken.storeAndCreateIndex(), 0);
  EXPECT_EQ(console.take(),
            "IPX Discover  : Failed to open a temporary file in OTK Database directory\n");
}

TEST_F(AddressIndexTest, UnknownElementsAndModesChangeNothing) {
  store("box", "component.IPX_PC", {{"IP_Address", "127.0.28.9"}});
  auto index = indexed();
  index->extractAddresses("no-such-element", otkDB::kIndexRemove);
  index->extractAddresses("box", 3);
  index->extractAddresses(nullptr, otkDB::kIndexRemove);
  // The key must outlive an unknown name, a mode of 3 and a null name.
  EXPECT_EQ(index->getElementNameForIndex(kIpTree, "127.0.28.9"), "box");
}

}  // namespace
