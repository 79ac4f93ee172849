// Run steps over the sample exports with an object map open: what each step
// stores back into the map and which nodes it builds.
#include "run_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "database_fixture.h"
#include "export_agent_process.h"
#include "export_reader.h"
#include "map_contents.h"
#include "membernodes.h"

namespace {

class RunDriverTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    ASSERT_TRUE(openObjectMap(scratch.path("127.0.28.60.dat")));
  }
  void TearDown() override {
    closeObjectMap();
    DatabaseFixture::TearDown();
  }

  static int parse(const char *sample) {
    return startIpxParser("127.0.28.60", "0", exportSample(sample).c_str());
  }

  // Whether the map leads from the identifier to a record.
  static bool mapped(const char *identifier) {
    std::int32_t record = 0;
    return pmFile->tree->find(identifier, &record) == rw::Status::kOk;
  }
};

TEST_F(RunDriverTest, LoadStoresEveryChainAndLeavesNoStepState) {
  ASSERT_EQ(parse("network_load.exp"), 0);
  for (const char *id : {"W1", "N1", "N2", "S1", "S2", "R1", "R1P1", "R1N2", "FS1", "WS1", "WS2", "WS2P1"})
    EXPECT_TRUE(mapped(id)) << id;
  EXPECT_TRUE(oix_list.empty());
  EXPECT_TRUE(node_list.empty());
  EXPECT_TRUE(old_node_list.empty());
  EXPECT_TRUE(box_doublenode_list.empty());
}

TEST_F(RunDriverTest, UpdateDropsTheDeletedBoxAndItsPortsFromTheMap) {
  ASSERT_EQ(parse("network_load.exp"), 0);
  ASSERT_EQ(parse("network_update.exp"), 0);
  // The deleted box and the lanport whose relation to it was deleted are no
  // longer in any stored chain; the renamed box and the new one are.
  EXPECT_FALSE(mapped("WS2"));
  EXPECT_FALSE(mapped("WS2P1"));
  EXPECT_TRUE(mapped("WS1"));
  EXPECT_TRUE(mapped("WS3"));
  EXPECT_TRUE(mapped("WS3P1"));
  // Containers that were only loaded are written back unchanged.
  for (const char *id : {"W1", "N2", "S2"}) EXPECT_TRUE(mapped(id)) << id;
  otkdb_buffer buf;
  EXPECT_EQ(otkdb_read("0000AB020800201100D2", buf), 0);
  EXPECT_EQ(otkdb_read("0000AB020800201100D3", buf), 1);
}

TEST_F(RunDriverTest, JobsHoldingRecordsInMemoryLeaveTheMapAsStepByStepWritesDo) {
  struct Jobs {
    const char *name;
    std::vector<const char *> replies;  // one job each, on the map the one before left
  };
  const Jobs cases[] = {
      {"load", {"network_load.exp"}},
      {"load then update", {"network_load.exp", "network_update.exp"}},
      {"update whose reply breaks off", {"network_load.exp", "broken_lines.exp"}},
      {"the same load twice", {"network_load.exp", "network_load.exp"}},
  };
  for (const Jobs &jobs : cases) {
    SCOPED_TRACE(jobs.name);
    std::map<std::string, std::vector<std::string>> left[2];
    for (bool hold : {false, true}) {
      const std::string path = scratch.path(std::string(hold ? "held " : "direct ") + jobs.name + ".dat");
      for (const char *reply : jobs.replies) {
        ASSERT_TRUE(openObjectMap(path));
        if (hold) holdObjectMapRecords();
        parse(reply);
        closeObjectMap();
      }
      ASSERT_TRUE(openObjectMap(path));
      left[hold] = mapContents();
    }
    EXPECT_FALSE(left[false].empty());
    EXPECT_EQ(left[true], left[false]);
  }
}

TEST_F(RunDriverTest, UpwardRelationsCoverEveryFunctionClass) {
  int functions = 0;
  for (int row = 0; row < cUpwardRelationships; ++row)
    for (const char *name : nwFunctions) functions += std::string(upwardRelationshipsTable[row].childClass) == name;
  EXPECT_EQ(functions, cnwFuncions);
  EXPECT_EQ(cUpwardRelationships, 31);
}

}  // namespace
