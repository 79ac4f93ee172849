// The object map at the level of chain records: the worked layout of a box
// with two lanports byte for byte, reading that consumes exactly the record
// read, and keys shared by identifiers that agree in 16 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "file_image.h"
#include "ipx_results.h"
#include "object_map.h"
#include "oix.h"
#include "rw/big_endian.h"

namespace {

using rwtest::Bytes;
using rwtest::FileImage;

struct Triplet {
  std::string statement, name, value;
  bool starts;  // an object, with its identifier as a key
};

// One record of six triplets with three keys, B1, L1 and L2; each port names its box in
// nvl_contain. Tests below count on its 201 bytes and on SRV as the stored name.
const std::vector<Triplet> kBoxWithTwoPorts = {
    {"add-object", "nvl_box", "B1", true},       {"attribute", "name", "SRV", false},
    {"add-object", "nvl_lanport", "L1", true},   {"attribute", "nvl_contain", "B1", false},
    {"add-object", "nvl_lanport", "L2", true},   {"attribute", "nvl_contain", "B1", false},
};

class ObjectMap : public testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::TempDir() + "object_map_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
    // A file left by an earlier run would be opened as an existing map, so it goes first;
    // openObjectMap() then makes a new, empty one.
    std::remove(path_.c_str());
    ASSERT_TRUE(openObjectMap(path_));
  }
  void TearDown() override {
    // Some tests end with no map open, so closeObjectMap() has to accept that. oix_list is global
    // and would carry objects into the next test.
    closeObjectMap();
    oix_list.clear();
    std::remove(path_.c_str());
  }

  // Stores one record. A triplet that starts an object hands its value over as a key as well; the
  // others pass a null pointer and add no key. After holdObjectMapRecords() the record may stay in
  // memory instead of going to the file at once.
  static void writeRecord(const std::vector<Triplet> &triplets) {
    mapTriplets record;
    for (const Triplet &t : triplets)
      record.insert(t.statement, t.name, t.value, t.starts ? t.value.c_str() : nullptr);
    record.write();
  }

  void reopen() {
    closeObjectMap();
    ASSERT_TRUE(openObjectMap(path_));
  }

  // The map is closed first so that the file has everything, held records included, and opened
  // again so that the test can go on.
  FileImage image() {
    closeObjectMap();
    FileImage result = FileImage::load(path_);
    openObjectMap(path_);
    return result;
  }

  static const oix *listed(const std::string &id) {
    auto found = findInOixList(id);
    return found == oix_list.end() ? nullptr : found->get();
  }

  std::string path_;
};

// The file as the format lays it out: header, the free-list node at 12, the
// info record's block at 280, the record's block, the root node's block.
Bytes workedExampleFile() {
  Bytes file;
  // A block starts with a length word that counts itself, and offsets point just past that word.
  // The header takes 12 bytes and the free-list node 268, so the info record's block is at 280 and
  // its data at 284.
  file.word(284).word(1024).word(268);
  file.half(0x1235).half(0).zeros(128).zeros(128).word(0).word(12);
  // The length word and ten more make 44 bytes, so an empty map ends at 280 + 44 = 324. The 536 is
  // the offset of the root node's data.
  file.word(44).word(536).word(-1).word(512).word(3).word(16).word(10).word(10).word(-1).word(0).word(0);
  Bytes record;
  // The count of triplets, then each string as a length word and its text without a terminator: 4
  // + 18 * 4 + 125 = 201 bytes.
  record.word(6);
  for (const Triplet &t : kBoxWithTwoPorts)
    for (const std::string *s : {&t.statement, &t.name, &t.value})
      record.word(static_cast<std::int32_t>(s->size())).text(*s);
  EXPECT_EQ(record.size(), 201u);
  // 4 + 201 + 3 bytes of padding make 208. The block lies at 324, so the record's data is at 328
  // and the next block at 532.
  file.word(208).append(record).zeros(3);
  // Three keys are in use and all lead to 328, the one record. The node has room for 20: 4 + 21 *
  // 4 + 20 * 4 + 20 * 16 = 488 bytes, with the length word 492. It ends at 532 + 492 = 1024, the
  // end of data in the header.
  file.word(492).word(3).words(21, -1).words(3, 328).words(17, 0);
  file.padded("B1", 16).padded("L1", 16).padded("L2", 16).zeros(17 * 16);
  return file;
}

TEST_F(ObjectMap, WritesTheWorkedLayoutByteForByte) {
  mapTriplets record;
  for (const Triplet &t : kBoxWithTwoPorts)
    record.insert(t.statement.c_str(), t.name, t.value, t.starts ? t.value.c_str() : nullptr);
  EXPECT_EQ(record.dataSize(), 201);
  record.write();
  FileImage written = image();
  const Bytes expected = workedExampleFile();
  ASSERT_GE(written.bytes().size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(written.bytes().begin(), written.bytes().begin() + expected.size()),
            expected.get());
  EXPECT_EQ(written.problems(), "");
}

TEST_F(ObjectMap, ReadingLoadsEveryObjectAndConsumesTheRecord) {
  writeRecord(kBoxWithTwoPorts);
  reopen();
  // L1 is neither the first key nor the box, yet the whole record is loaded and all three keys go
  // from the map. Objects that were not listed before get the statement from-map.
  EXPECT_EQ(getObjectFromMap("L1"), ipx::kMapRecordRead);
  ASSERT_EQ(oix_list.size(), 3u);
  for (const char *id : {"B1", "L1", "L2"}) {
    const oix *object = listed(id);
    ASSERT_NE(object, nullptr) << id;
    EXPECT_EQ(object->statement, "from-map");
    EXPECT_EQ(object->mapState, kMapFound);
  }
  EXPECT_EQ(listed("B1")->slots[0].oldValue, "SRV");
  EXPECT_EQ(listed("B1")->slots[0].statement, "restore");
  EXPECT_EQ(listed("L2")->slots[0].name, "nvl_contain");
  EXPECT_EQ(listed("L2")->slots[0].oldValue, "B1");
  for (const char *id : {"B1", "L1", "L2"}) EXPECT_EQ(getObjectFromMap(id), ipx::kMapNoRecord) << id;

  FileImage consumed = image();
  // The record and the emptied root node were the last blocks, so the data ends at 324 again, as
  // in an empty map, and no free-list entry is left for them.
  EXPECT_EQ(consumed.start(), 284);
  EXPECT_EQ(consumed.endOfData(), 324);
  const rwtest::TreeImage tree = consumed.tree(284, {16, 10, 10});
  EXPECT_EQ(tree.root, -1);
  EXPECT_EQ(tree.entries, 0);
  EXPECT_EQ(consumed.ring().front().entries.size(), 0u);
}

TEST_F(ObjectMap, ReadingMergesOldValuesIntoObjectsOfTheStep) {
  // B1 is already listed with a new name when the record is read. The stored SRV has to join the
  // same slot as its old value, so there is one slot and not two, and the statement of the step
  // stays.
  oix_list.push_back(std::make_unique<oix>("nvl_box", "B1", "update-object", 2, kMapNotLookedUp));
  oix_list.back()->addNewAttribute("attribute", "name", "NEW", "", "");
  writeRecord(kBoxWithTwoPorts);
  EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapRecordRead);
  const oix *box = listed("B1");
  EXPECT_EQ(box->statement, "update-object");
  EXPECT_EQ(box->mapState, kMapFound);
  EXPECT_EQ(box->slotsInUse, 1);
  EXPECT_EQ(box->slots[0].oldValue, "SRV");
  EXPECT_EQ(box->slots[0].newValue, "NEW");
  EXPECT_EQ(oix_list.front().get(), box);
}

// Written at once or held in memory, the second record does not take over
// the key the first one has, in the file or held too.
TEST_F(ObjectMap, IdentifiersAgreeingInSixteenCharactersShareAKey) {
  struct Holding {
    const char *what;
    bool first, second;
  };
  // A key is the first 16 characters of an identifier, here ABCDEFGHIJKLMNOP for both, while the
  // triplets keep the full text.
  const std::string first = "ABCDEFGHIJKLMNOP-first", second = "ABCDEFGHIJKLMNOP-second";
  for (const Holding &holding : {Holding{"neither held", false, false}, Holding{"second held", false, true},
                                 Holding{"both held", true, true}}) {
    SCOPED_TRACE(holding.what);
    closeObjectMap();
    std::remove(path_.c_str());
    ASSERT_TRUE(openObjectMap(path_));
    if (holding.first) holdObjectMapRecords();
    writeRecord({{"add-object", "nvl_box", first, true}, {"attribute", "name", "ONE", false},
                 {"add-object", "nvl_lanport", "X1", true}});
    if (holding.second) holdObjectMapRecords();
    writeRecord({{"add-object", "nvl_box", second, true}, {"attribute", "name", "TWO", false},
                 {"add-object", "nvl_lanport", "Y1", true}});
    // The second record is reachable only through its other key; reading it
    // must leave the shared key to the first record.
    EXPECT_EQ(getObjectFromMap("Y1"), ipx::kMapRecordRead);
    ASSERT_NE(listed(second), nullptr);
    EXPECT_EQ(listed(second)->slots[0].oldValue, "TWO");
    // Cleared so that listed() below sees what the next read loads. Asking for the second
    // identifier now gives the first record, since the shared key leads there; that read also
    // takes X1 with it.
    oix_list.clear();
    EXPECT_EQ(getObjectFromMap(second), ipx::kMapRecordRead);
    ASSERT_NE(listed(first), nullptr);
    EXPECT_EQ(listed(first)->slots[0].oldValue, "ONE");
    EXPECT_EQ(listed(second), nullptr);
    EXPECT_EQ(getObjectFromMap("X1"), ipx::kMapNoRecord);
    oix_list.clear();
  }
}

TEST_F(ObjectMap, RecordsHeldUntilCloseFollowTheKeyRulesOfTheFile) {
  const std::string first = "ABCDEFGHIJKLMNOP1", second = "ABCDEFGHIJKLMNOP2";
  // What each read finds, and at the end every key with its record's triplets.
  auto script = [&](bool hold) {
    std::vector<std::string> seen;
    auto read = [&](const std::string &id) {
      seen.push_back(id + ":" + std::to_string(getObjectFromMap(id)));
      for (const auto &object : oix_list) seen.push_back(object->identifier + "=" + object->slots[0].oldValue);
      oix_list.clear();
    };
    writeRecord(kBoxWithTwoPorts);
    reopen();
    // The box's record is already in the file when holding starts, so held records meet keys owned
    // by the file as well as keys of each other.
    if (hold) holdObjectMapRecords();
    writeRecord({{"add-object", "nvl_box", first, true}, {"attribute", "name", "ONE", false},
                 {"add-object", "nvl_lanport", "X1", true}});
    // The shared key belongs to the record before and L2 to the box's, so Y1 is the only key this
    // record gets. The read of L2 below therefore finds the box.
    writeRecord({{"add-object", "nvl_box", second, true}, {"attribute", "name", "TWO", false},
                 {"add-object", "nvl_lanport", "Y1", true}, {"add-object", "nvl_lanport", "L2", true}});
    read("Y1");
    read("L2");
    writeRecord({{"add-object", "nvl_box", "B1", true}, {"attribute", "name", "NEW", false},
                 {"add-object", "nvl_lanport", "L1", true}, {"add-object", "nvl_lanport", "Y1", true}});
    read(second);
    read("X1");
    writeRecord({{"add-object", "nvl_box", "B3", true}, {"attribute", "name", "LAST", false}});
    reopen();
    read("B1");
    std::vector<std::pair<std::string, std::int32_t>> keys;
    pmFile->tree->walk([&](std::string_view key, std::int32_t record) { keys.emplace_back(key, record); });
    for (const auto &[key, record] : keys) {
      const std::optional<std::vector<mapTriplet>> triplets = pmFile->records->read({MapRecordPlace::kInFile, record});
      if (!triplets) seen.push_back(key + " unreadable");
      for (const mapTriplet &t : triplets.value_or(std::vector<mapTriplet>{})) seen.push_back(key + " " + t.statement + " " + t.name + " " + t.value);
    }
    closeObjectMap();
    std::remove(path_.c_str());
    EXPECT_TRUE(openObjectMap(path_));
    return seen;
  };
  const std::vector<std::string> direct = script(false);
  EXPECT_EQ(script(true), direct);
  // Two logs that both lack the last record would also be equal, so its presence is checked on its
  // own.
  EXPECT_NE(std::find(direct.begin(), direct.end(), "B3 attribute name LAST"), direct.end());
}

// Members set aside while their box is read and stored again rejoin the
// box's record after its new triplets, under their old keys; without a new
// record of the box they come back as they were.
TEST_F(ObjectMap, MembersSetAsideRejoinTheirBoxOrComeBackAtClose) {
  const UnchangedMemberTest contained = [](const mapTriplet &owner, const mapTriplet &, const mapTriplet &attribute) {
    return attribute.name == "nvl_contain" && attribute.value == owner.value;
  };
  // Reads through the store directly, which leaves the record and its keys in place, unlike
  // getObjectFromMap(). The result is the values in order, each with a comma behind it.
  auto keyed = [&](const char *id) {
    std::string triplets;
    const MapRecordPlace place = pmFile->records->find(id);
    if (place.kind == MapRecordPlace::kNowhere) return std::string("none");
    for (const mapTriplet &t : pmFile->records->read(place).value_or(std::vector<mapTriplet>{}))
      triplets += t.value + ",";
    return triplets;
  };
  holdObjectMapRecords();
  writeRecord(kBoxWithTwoPorts);
  // Refused twice: L1 is already in the box's record, and L1 is a member and not the box itself.
  // L3 is new to B1, so the third call sets L1 and L2 aside.
  EXPECT_FALSE(pmFile->records->setAsideMembers("B1", "L1", contained));
  EXPECT_FALSE(pmFile->records->setAsideMembers("L1", "L3", contained));
  ASSERT_TRUE(pmFile->records->setAsideMembers("B1", "L3", contained));
  EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapRecordRead);
  EXPECT_EQ(oix_list.size(), 1u);
  oix_list.clear();
  writeRecord({{"add-object", "nvl_box", "B1", true}, {"attribute", "name", "NEW", false},
               {"add-object", "nvl_lanport", "L3", true}, {"attribute", "nvl_contain", "B1", false}});
  reopen();
  for (const char *id : {"B1", "L1", "L2", "L3"}) EXPECT_EQ(keyed(id), keyed("B1")) << id;
  EXPECT_EQ(keyed("B1"), "B1,NEW,L3,B1,L1,B1,L2,B1,");

  holdObjectMapRecords();
  writeRecord({{"add-object", "nvl_box", "B2", true}, {"add-object", "nvl_lanport", "P1", true},
               {"attribute", "nvl_contain", "B2", false}});
  ASSERT_TRUE(pmFile->records->setAsideMembers("B2", "P2", contained));
  // B2 is read and not stored again before the map closes, so P1 comes back under its own key and
  // B2 has none.
  EXPECT_EQ(getObjectFromMap("B2"), ipx::kMapRecordRead);
  oix_list.clear();
  reopen();
  EXPECT_EQ(keyed("B2"), "none");
  EXPECT_EQ(keyed("P1"), "P1,B2,");
  EXPECT_EQ(keyed("L1"), keyed("B1"));
}

TEST_F(ObjectMap, HeldRecordsPastTheMemoryBoundGoToTheFileAndStayReadable) {
  // Each name alone is over a quarter of the limit, so four records are already past it and the
  // six cannot all stay in memory.
  const std::string large(MapRecordStore::kHeldBytesLimit / 4, 'x');
  holdObjectMapRecords();
  for (const char *box : {"B1", "B2", "B3", "B4", "B5", "B6"})
    writeRecord({{"add-object", "nvl_box", box, true}, {"attribute", "name", std::string(box) + large, false}});
  std::int32_t record;
  // Nothing was closed yet, so a key for B1 in the tree shows that its record went to the file
  // early.
  EXPECT_EQ(pmFile->tree->find("B1", &record), rw::Status::kOk);
  for (const char *box : {"B6", "B1"}) {
    EXPECT_EQ(getObjectFromMap(box), ipx::kMapRecordRead) << box;
    ASSERT_NE(listed(box), nullptr) << box;
    EXPECT_EQ(listed(box)->slots[0].oldValue, std::string(box) + large);
  }
  reopen();
  for (const char *box : {"B1", "B6"}) EXPECT_EQ(getObjectFromMap(box), ipx::kMapNoRecord) << box;
  for (const char *box : {"B2", "B5"}) EXPECT_EQ(getObjectFromMap(box), ipx::kMapRecordRead) << box;
}

TEST_F(ObjectMap, ClassThatTheTableDoesNotListStillLosesItsKeys) {
  writeRecord({{"add-object", "nvl_printer", "P9", true}, {"attribute", "name", "lp", false},
               {"add-object", "nvl_box", "B2", true}, {"attribute", "name", "BOX", false},
               {"restore", "name", "odd", false}});
  EXPECT_EQ(getObjectFromMap("P9"), ipx::kMapRecordRead);
  // The printer is skipped together with its name, so lp does not end up on another object. The
  // restore triplet is not taken as a value either: the box keeps one slot with BOX.
  ASSERT_EQ(oix_list.size(), 1u);
  EXPECT_EQ(oix_list.front()->identifier, "B2");
  EXPECT_EQ(oix_list.front()->slotsInUse, 1);
  EXPECT_EQ(oix_list.front()->slots[0].oldValue, "BOX");
  EXPECT_EQ(getObjectFromMap("B2"), ipx::kMapNoRecord);
}

TEST_F(ObjectMap, AbsentIdentifierChangesNothing) {
  writeRecord(kBoxWithTwoPorts);
  const std::vector<std::uint8_t> before = image().bytes();
  EXPECT_EQ(getObjectFromMap("B7"), ipx::kMapNoRecord);
  EXPECT_TRUE(oix_list.empty());
  EXPECT_EQ(image().bytes(), before);
}

TEST_F(ObjectMap, NoOpenMapReadsNothingAndWritesNothing) {
  closeObjectMap();
  writeRecord(kBoxWithTwoPorts);
  EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapNoRecord);
  EXPECT_TRUE(oix_list.empty());
  // Loaded directly, as image() would open the map again. 324 is the end of data of an empty map.
  EXPECT_EQ(FileImage::load(path_).endOfData(), 324);
}

TEST_F(ObjectMap, RecordWithLengthsPastItsBlockIsAnErrorNotACrash) {
  struct Corruption {
    const char *name;
    std::int32_t at;  // offset from the record's data
    std::int32_t value;
  };
  // The count is the record's first word, and the first string's length follows at 4. That string
  // is add-object with 10 characters, so the next length is at 4 + 4 + 10 = 18. The 5000 reaches
  // far past the record's 201 bytes.
  for (const Corruption &c : {Corruption{"count", 0, 0x7fffffff}, Corruption{"negative count", 0, -3},
                              Corruption{"string length", 4, 5000}, Corruption{"negative length", 18, -1}}) {
    SCOPED_TRACE(c.name);
    writeRecord(kBoxWithTwoPorts);
    std::int32_t record;
    ASSERT_EQ(pmFile->tree->find("B1", &record), rw::Status::kOk);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(pmFile->file->read(record, &bytes), rw::Status::kOk);
    rw::storeInt32(bytes.data() + c.at, c.value);
    ASSERT_EQ(pmFile->file->write(record, bytes.data(), bytes.size()), rw::Status::kOk);
    EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapNoRecord);
    EXPECT_TRUE(oix_list.empty());
    closeObjectMap();
    std::remove(path_.c_str());
    ASSERT_TRUE(openObjectMap(path_));
  }
}

TEST_F(ObjectMap, FileThatIsNotAMapIsRefused) {
  closeObjectMap();
  {
    FILE *file = std::fopen(path_.c_str(), "wb");
    std::fputs("not an object map at all, just some text", file);
    std::fclose(file);
  }
  // A refused file leaves pmFile null, and a lookup then answers as for an absent identifier.
  EXPECT_FALSE(openObjectMap(path_));
  EXPECT_EQ(pmFile, nullptr);
  EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapNoRecord);
}

// A disk that fills while a record is stored: the map says so, and a record
// read back corrupt says so too, so that the job does not end as completed.
// Held records tell the same, the failed write at their write-back.
TEST_F(ObjectMap, ACorruptRecordAndAFailedWriteAreNoted) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "written at once");
    // Written before holding starts in both rounds, so that the record is in the file and its
    // count can be overwritten there.
    writeRecord(kBoxWithTwoPorts);
    if (held) holdObjectMapRecords();
    EXPECT_FALSE(objectMapCorrupt());
    std::int32_t record = 0;
    ASSERT_EQ(pmFile->tree->find("B1", &record), rw::Status::kOk);
    std::uint8_t count[4];
    rw::storeInt32(count, 0x7fffffff);
    ASSERT_EQ(pmFile->file->write(record, count, sizeof count), rw::Status::kOk);
    EXPECT_EQ(getObjectFromMap("B1"), ipx::kMapNoRecord);
    EXPECT_TRUE(objectMapCorrupt());

    EXPECT_FALSE(objectMapWriteFailed());
    rlimit room{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &room), 0);
    // The limit is the present size, so the file cannot grow, and the 4000 characters below need
    // it to.
    const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(path_)), room.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    writeRecord({{"add-object", "nvl_box", "B2", true}, {"attribute", "name", std::string(4000, 'x'), false}});
    // Written at once, the failure is known right away; held, the record has not touched the file
    // yet, and writeBackObjectMap() brings the failure out.
    EXPECT_EQ(objectMapWriteFailed(), !held);
    writeBackObjectMap();
    setrlimit(RLIMIT_FSIZE, &room);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(objectMapWriteFailed());
    closeObjectMap();
    oix_list.clear();
    std::remove(path_.c_str());
    // A newly opened map starts with both marks cleared, which the second round relies on.
    ASSERT_TRUE(openObjectMap(path_));
  }
}

}  // namespace
