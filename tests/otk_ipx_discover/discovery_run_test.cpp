// The whole road of a discovery run against the sample export agent: the
// agent is asked, its reply parsed, the object map brought in step and the
// management database filled, checked as a sorted dump of every element.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

#include "console_capture.h"
#include "database_dump.h"
#include "discovery_scratch.h"
#include "export_agent_process.h"
#include "export_generator.h"
#include "export_reader.h"
#include "ipx_results.h"
#include "map_contents.h"
#include "object_map.h"
#include "otk_db.h"
#include "otkdb.h"
#include "rw/big_endian.h"
#include "scheduler_engine.h"

namespace {

std::string expected(const std::string &name) {
  return read_file(OTK_SOURCE_DIR "/testing/ipx_discover/" + name);
}

std::string last_line(const std::string &lines) {
  const std::size_t end = lines.size() > 0 ? lines.rfind('\n', lines.size() - 2) : std::string::npos;
  return end == std::string::npos ? lines : lines.substr(end + 1);
}

// The test framework builds a new fixture for each case, so each one starts with an empty database
// folder.
class DiscoveryRunTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("OTK_HOSTS_FILE", OTK_SOURCE_DIR "/testing/ipx_discover/hosts", 1); }

  // One firing of a start job for the agent at `address`.
  int fire(const char *address, const char *operation) {
    // The job is fired by a direct call instead of waiting for its time. Its empty GeneralId is
    // filled with snprintf, which cuts a text that is too long and still ends it with a null byte.
    ScheduledJob job("0:00", "0:00", "1/1/96", GeneralId{}, kMonthDayYear, kStartJobFlag);
    std::snprintf(job.gid.name, sizeof job.gid.name, "EXPORTS");
    std::snprintf(job.gid.ip, sizeof job.gid.ip, "%s", address);
    // This has to match the --password that agent() hands to the export process.
    std::snprintf(job.gid.passwd, sizeof job.gid.passwd, "secret");
    std::snprintf(job.gid.op, sizeof job.gid.op, "%s", operation);
    return FireJob(job);
  }

  // The number of requests equals the fire calls a case makes at this address: 1 for a single
  // load, 2 for a load followed by another run.
  static std::vector<std::string> agent(const char *address, int requests) {
    return {"--address", address, "--password", "secret", "--load", exportSample("network_load.exp"),
            "--update", exportSample("network_update.exp"), "--count", std::to_string(requests)};
  }

  DiscoveryScratch scratch;
  ConsoleCapture console;
};

TEST_F(DiscoveryRunTest, FullExportIntoAnEmptyDatabase) {
  ExportAgentProcess exports(agent("127.0.28.41", 1));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.41", "load"), ipx::kSuccess);
  // Comparing whole dumps also catches elements that should not be there, which a search for
  // single names would miss.
  EXPECT_EQ(dump_database(), expected("network_load.dump"));
  std::string lines = console.take();
  EXPECT_NE(lines.find("IPX Discover  : Added IPX-Internetwork to OTK Database\n"), std::string::npos);
  EXPECT_NE(lines.find("IPX Discover  : The load operation completed at "), std::string::npos);
}

TEST_F(DiscoveryRunTest, UpdateChangesOnlyWhatChangedAndDeletesWithLinks) {
  ExportAgentProcess exports(agent("127.0.28.42", 2));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.42", "load"), ipx::kSuccess);
  console.take();
  ASSERT_EQ(fire("127.0.28.42", "update"), ipx::kSuccess);
  std::string dump = dump_database();
  EXPECT_EQ(dump, expected("network_update.dump"));
  // WS2 went with its link to the bus.
  EXPECT_EQ(dump.find("0000AB020800201100D2"), std::string::npos);
  std::string lines = console.take();
  EXPECT_NE(lines.find("IPX Discover  : Deleted 0000AB020800201100D2 from OTK Database\n"), std::string::npos);
  EXPECT_NE(lines.find("IPX Discover  : Deleted 0000AB020800201100D2-0000AB02-ipx-n-link from OTK Database\n"),
            std::string::npos);
  // The views, buses and machines the update did not touch stay as they were.
  EXPECT_EQ(lines.find("Deleted IPX-Internetwork"), std::string::npos);
  // The space ends the name. Without it, a deleted 0000AB01-ipx-network would match as well and be
  // taken for the bus.
  EXPECT_EQ(lines.find("Deleted 0000AB01-ipx-n "), std::string::npos);
  EXPECT_EQ(lines.find("Deleted 0000AB010800201100A1 "), std::string::npos);
}

TEST_F(DiscoveryRunTest, SecondRunOfTheSameReplyChangesNothing) {
  ExportAgentProcess exports(agent("127.0.28.43", 2));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire("127.0.28.43", "load"), ipx::kSuccess);
  std::string first = dump_database();
  console.take();
  ASSERT_EQ(fire("127.0.28.43", "load"), ipx::kSuccess);
  EXPECT_EQ(dump_database(), first);
  std::string lines = console.take();
  // Equal dumps alone would not show an element that was deleted and added again with the same
  // content, so the console must be silent about both.
  EXPECT_EQ(lines.find("Added"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Deleted"), std::string::npos) << lines;
}

TEST_F(DiscoveryRunTest, AgentThatFailsLeavesTheDatabaseAsItWas) {
  ExportAgentProcess exports(agent("127.0.28.44", 1));
  ASSERT_TRUE(exports.ready());
  // The database is filled first, because a failed run that wiped it could not be noticed on an
  // empty one.
  ASSERT_EQ(fire("127.0.28.44", "load"), ipx::kSuccess);
  const std::string before = dump_database();
  struct FailingAgent {
    const char *address;
    // An empty list means that no agent is started for this address, so the job finds none of this
    // test's agents there.
    std::vector<std::string> arguments;
    int result;
  };
  const FailingAgent cases[] = {
      {"127.0.28.45", {}, ipx::kFailure},
      {"127.0.28.46", {"--address", "127.0.28.46", "--error", "5"}, ipx::kFailure},
      {"127.0.28.47", {"--address", "127.0.28.47", "--load", exportSample("network_load.exp"), "--close-after", "0"},
       ipx::kFailure},
  };
  for (const FailingAgent &c : cases) {
    SCOPED_TRACE(c.address);
    // Declared outside the if so that the agent stays alive while the job is fired and the dump
    // compared.
    std::unique_ptr<ExportAgentProcess> failing;
    if (!c.arguments.empty()) {
      failing = std::make_unique<ExportAgentProcess>(c.arguments);
      ASSERT_TRUE(failing->ready());
    }
    EXPECT_EQ(fire(c.address, "load"), c.result);
    EXPECT_EQ(dump_database(), before);
  }
}

// Runs `body` with every file this process writes limited to `bytes`, as on
// a disk with that much room left.
int with_room_for(rlim_t bytes, const std::function<int()> &body) {
  rlimit room{};
  getrlimit(RLIMIT_FSIZE, &room);
  const rlimit full{bytes, room.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &full);
  const int result = body();
  setrlimit(RLIMIT_FSIZE, &room);
  return result;
}

// A table row's name as a test name: blanks become underscores.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row> &info) {
  std::string name = info.param.name;
  for (char &c : name)
    if (c == ' ') c = '_';
  return name;
}

// A job that did not get or could not use the agent's whole reply, and the
// job after it, against an agent that answers properly again.
struct Interruption {
  std::string name;
  const char *address;
  // How the map is damaged after the first load; none when null.
  void (*damage)(const std::string &map_path);
  // The options of the agent of the failing job, which runs `operation`;
  // no failing job when empty.
  std::vector<std::string> failingAgent;
  std::string operation;
  // The cause its failure line ends with.
  std::string cause;
  // A line the following job writes before it asks the agent.
  std::string note;
  std::string followingRequest;
  std::string followingDump;
  // The room on disk the failing job's files have; no limit when 0.
  rlim_t failingRoom = 0;
};

void PrintTo(const Interruption &c, std::ostream *out) { *out << c.name; }

void remove_map(const std::string &map_path) { std::remove(map_path.c_str()); }

void overwrite_map(const std::string &map_path) {
  const std::size_t size = DiscoveryScratch::bytesOf(map_path).size();
  std::ofstream(map_path, std::ios::binary | std::ios::trunc) << std::string(size, '\x5a');
}

// Every record's triplet count becomes one that reaches past its block; the
// file's header, free list and tree stay whole.
void corrupt_map_records(const std::string &map_path) {
  std::vector<rw::Offset> records;
  {
    std::unique_ptr<ObjectMapFile> map;
    ASSERT_EQ(ObjectMapFile::open(map_path, &map), rw::Status::kOk);
    map->tree->walk([&](std::string_view, std::int32_t record) { records.push_back(record); });
  }
  ASSERT_FALSE(records.empty());
  std::fstream file(map_path, std::ios::binary | std::ios::in | std::ios::out);
  for (rw::Offset record : records) {
    std::uint8_t count[4];
    rw::storeInt32(count, 0x7fffffff);
    file.seekp(record);
    file.write(reinterpret_cast<const char *>(count), sizeof count);
  }
}

class Interrupted : public DiscoveryRunTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(Interrupted, TheNextJobAsksAgainAndBringsTheDatabaseLevel) {
  const Interruption &c = GetParam();
  {
    ExportAgentProcess clean(agent(c.address, 1));
    ASSERT_TRUE(clean.ready());
    ASSERT_EQ(fire(c.address, "load"), ipx::kSuccess);
  }
  console.take();
  if (c.damage != nullptr) c.damage(scratch.path(std::string(c.address) + ".dat"));
  if (!c.failingAgent.empty()) {
    std::vector<std::string> options = {"--address", c.address, "--password", "secret", "--count", "1"};
    options.insert(options.end(), c.failingAgent.begin(), c.failingAgent.end());
    ExportAgentProcess failing(options);
    ASSERT_TRUE(failing.ready());
    const auto failing_job = [&] { return fire(c.address, c.operation.c_str()); };
    EXPECT_EQ(c.failingRoom != 0 ? with_room_for(c.failingRoom, failing_job) : failing_job(), ipx::kFailure);
    const std::string last = last_line(console.take());
    EXPECT_EQ(last.rfind("IPX Discover  : The " + c.operation + " operation failed at ", 0), 0u) << last;
    EXPECT_TRUE(ends_with(last, ": " + c.cause + " !\n")) << last;
  }

  const std::string requests = scratch.path("requests");
  std::vector<std::string> options = agent(c.address, 1);
  options.insert(options.end(), {"--requests", requests});
  ExportAgentProcess following(options);
  ASSERT_TRUE(following.ready());
  EXPECT_EQ(fire(c.address, "update"), ipx::kSuccess);
  const std::string lines = console.take();
  if (!c.note.empty()) {
    EXPECT_NE(lines.find(c.note), std::string::npos) << lines;
  }
  const std::string operation = c.followingRequest.substr(0, c.followingRequest.find(':'));
  EXPECT_EQ(last_line(lines).rfind("IPX Discover  : The " + operation + " operation completed at ", 0), 0u)
      << lines;
  EXPECT_EQ(read_file(requests), c.followingRequest + std::string("\r\n\0", 3));
  EXPECT_EQ(dump_database(), expected(c.followingDump));
}

constexpr rlim_t kRoomForAllButTheLog = 16 << 10;
const std::string kLoadRequest = "load:topology data;none;1;0;secret";
const std::string kUpdateRequest = "update:topology data;none;1;42;secret";
const std::string kBrokeOff = "the reply broke off";
const std::string kUnreadable = "the reply could not be read";
// A reset arrives only once the bytes before it were read.
const std::vector<std::string> kSlowly = {"--chunk", "300", "--delay", "100"};

std::vector<std::string> options(std::vector<std::string> head, const std::vector<std::string> &tail = {}) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const Interruption kInterruptions[] = {
    {"update cut off", "127.0.28.61", nullptr,
     options({"--update", exportSample("network_update.exp"), "--reset-after", "870"}, kSlowly), "update", kBrokeOff,
     "", kUpdateRequest, "network_update.dump"},
    {"load cut off", "127.0.28.62", nullptr,
     options({"--load", exportSample("network_load.exp"), "--reset-after", "600"}, kSlowly), "load", kBrokeOff, "",
     kLoadRequest, "network_load.dump"},
    {"update closed early", "127.0.28.63", nullptr,
     {"--update", exportSample("network_update.exp"), "--close-after", "870"}, "update", kUnreadable, "",
     kUpdateRequest, "network_update.dump"},
    {"load closed early", "127.0.28.64", nullptr,
     {"--load", exportSample("network_load.exp"), "--close-after", "600"}, "load", kUnreadable, "", kLoadRequest,
     "network_load.dump"},
    {"broken header", "127.0.28.65", nullptr, {"--update", exportSample("broken_header.exp")}, "update",
     kUnreadable, "", kUpdateRequest, "network_update.dump"},
    // Any text file that is no export: here the tests' hosts file.
    {"garbage", "127.0.28.69", nullptr, {"--update", OTK_SOURCE_DIR "/testing/ipx_discover/hosts"}, "update",
     kUnreadable, "", kUpdateRequest, "network_update.dump"},
    {"map removed", "127.0.28.66", remove_map, {}, "", "", " is missing, the update is done as a load !\n",
     kLoadRequest, "network_load.dump"},
    {"map overwritten", "127.0.28.67", overwrite_map, {}, "", "", " cannot be used, the update is done as a load !\n",
     kLoadRequest, "network_load.dump"},
    {"map records corrupt", "127.0.28.68", corrupt_map_records,
     {"--update", exportSample("network_update.exp")}, "update", "the object map is corrupt", "", kLoadRequest,
     "network_load.dump"},
    // Room for the reply, the object map and the address index (a few KiB
    // each here), none for the database's log, which the load made longer.
    {"update not stored", "127.0.28.73", nullptr, {"--update", exportSample("network_update.exp")}, "update",
     "OTK Database did not store every change", "", kLoadRequest, "network_load.dump", kRoomForAllButTheLog},
};

INSTANTIATE_TEST_SUITE_P(Replies, Interrupted, testing::ValuesIn(kInterruptions),
                         row_name<Interruption>);

// Every way a job fails ends with the failure line naming its cause, after
// the console line of the write the database refused; the job after it,
// against an agent that answers properly, asks for what the failure left
// to fetch and brings the database level.
struct JobFailure {
  std::string name;
  const char *address;
  // The failing agent's options; none listens when empty.
  std::vector<std::string> failingAgent;
  std::string operation;
  // A file of the per-user folder that is a folder during the failing job.
  const char *blockedFile;
  // The database fault set to "1" during the failing job, which is then the
  // first load; none when null, and the failing job follows a clean load.
  const char *fault;
  std::string cause;
  // A line the failing job writes before its failure line.
  std::string writeLine;
  std::string followingRequest;
};

void PrintTo(const JobFailure &c, std::ostream *out) { *out << c.name; }

class FailedJob : public DiscoveryRunTest, public ::testing::WithParamInterface<JobFailure> {};

TEST_P(FailedJob, EndsWithItsCauseAndTheNextJobBringsTheDatabaseLevel) {
  const JobFailure &c = GetParam();
  // A database fault fails the first load, into an empty database.
  if (c.fault == nullptr) {
    ExportAgentProcess clean(agent(c.address, 1));
    ASSERT_TRUE(clean.ready());
    ASSERT_EQ(fire(c.address, "load"), ipx::kSuccess);
  }
  console.take();
  {
    std::unique_ptr<ExportAgentProcess> failing;
    if (!c.failingAgent.empty()) {
      std::vector<std::string> options = {"--address", c.address, "--password", "secret", "--count", "1"};
      options.insert(options.end(), c.failingAgent.begin(), c.failingAgent.end());
      failing = std::make_unique<ExportAgentProcess>(options);
      ASSERT_TRUE(failing->ready());
    }
    const std::string blocked = c.blockedFile ? scratch.path(c.blockedFile) : "";
    if (!blocked.empty()) {
      std::filesystem::remove(blocked);
      std::filesystem::create_directories(blocked + "/inside");
    }
    if (c.fault) setenv(c.fault, "1", 1);
    EXPECT_EQ(fire(c.address, c.operation.c_str()), ipx::kFailure);
    if (c.fault) unsetenv(c.fault);
    if (!blocked.empty()) std::filesystem::remove_all(blocked);
  }
  const std::string lines = console.take();
  const std::string last = last_line(lines);
  EXPECT_EQ(last.rfind("IPX Discover  : The " + c.operation + " operation failed at ", 0), 0u) << lines;
  EXPECT_TRUE(ends_with(last, ": " + c.cause + " !\n")) << lines;
  EXPECT_EQ(lines.find("operation completed"), std::string::npos) << lines;
  if (!c.writeLine.empty()) {
    EXPECT_NE(lines.find(c.writeLine), std::string::npos) << lines;
  }

  const std::string requests = scratch.path("requests");
  std::vector<std::string> options = agent(c.address, 1);
  options.insert(options.end(), {"--requests", requests});
  ExportAgentProcess following(options);
  ASSERT_TRUE(following.ready());
  EXPECT_EQ(fire(c.address, "update"), ipx::kSuccess) << console.take();
  EXPECT_EQ(read_file(requests), c.followingRequest + std::string("\r\n\0", 3));
  const bool loaded = c.followingRequest == kLoadRequest;
  EXPECT_EQ(dump_database(), expected(loaded ? "network_load.dump" : "network_update.dump"));
}

std::vector<std::string> agent_error(const char *code) { return {"--error", code}; }

const std::vector<std::string> kUpdates = {"--update", exportSample("network_update.exp")};
const std::string kDatabaseLost = "OTK Database did not store every change";

const JobFailure kJobFailures[] = {
    {"no agent listens", "127.0.28.81", {}, "update", nullptr, nullptr, "the agent could not be reached",
     "IPX Discover  : Can't connect with the NetWare Export Services Agent!\n", kUpdateRequest},
    {"no reply", "127.0.28.82", {"--load", exportSample("network_load.exp"), "--close-after", "0"}, "load", nullptr,
     nullptr, "the agent sent no reply", "IPX Discover  : No reply from the NetWare Export Services Agent !\n",
     kLoadRequest},
    {"request invalid", "127.0.28.83", agent_error("4"), "update", nullptr, nullptr,
     "the agent found the request invalid", "IPX Discover  : The request is invalid\n", kUpdateRequest},
    {"password invalid", "127.0.28.84", agent_error("5"), "update", nullptr, nullptr,
     "the agent refused the password", "IPX Discover  : The password is invalid\n", kUpdateRequest},
    {"agent database not available", "127.0.28.85", agent_error("6"), "update", nullptr, nullptr,
     "the agent's NMS database is not available", "", kUpdateRequest},
    {"no version supported", "127.0.28.86", agent_error("7"), "update", nullptr, nullptr,
     "the agent supports no requested version", "", kUpdateRequest},
    {"reply file cannot be made", "127.0.28.87", kUpdates, "update", "dumpfile", nullptr,
     "the reply could not be saved", "", kUpdateRequest},
    {"object map cannot be emptied", "127.0.28.88", {"--load", exportSample("network_load.exp")}, "load",
     "127.0.28.88.dat", nullptr, "the object map could not be emptied", "", kLoadRequest},
    {"address index cannot be emptied", "127.0.28.89", kUpdates, "update", "otk_index.dat", nullptr,
     "the address index could not be emptied", "", kUpdateRequest},
    {"first write refused", "127.0.28.90", {"--load", exportSample("network_load.exp")}, "load", nullptr,
     "OTK_DB_FAIL_WRITE", kDatabaseLost, "IPX Discover  : Failed to add IPX-Internetwork to OTK Database",
     kLoadRequest},
    {"first commit lost", "127.0.28.91", {"--load", exportSample("network_load.exp")}, "load", nullptr,
     "OTK_DB_FAIL_COMMIT", kDatabaseLost, "IPX Discover  : Failed to add IPX-Internetwork to OTK Database",
     kLoadRequest},
};

INSTANTIATE_TEST_SUITE_P(Causes, FailedJob, testing::ValuesIn(kJobFailures),
                         row_name<JobFailure>);

// The database files removed, or moved away with a fresh database made at
// their path, between two firings of a scheduled job: the second firing
// writes the database at the path, and what it says it added is there.
struct DatabaseMove {
  const char *what;
  const char *address;
  bool freshAtPath;
  friend void PrintTo(const DatabaseMove &c, std::ostream *out) { *out << c.what; }
};

class DatabaseMoved : public DiscoveryRunTest, public ::testing::WithParamInterface<DatabaseMove> {};

TEST_P(DatabaseMoved, TheNextFiringWritesTheDatabaseAtItsPath) {
  const DatabaseMove &c = GetParam();
  ExportAgentProcess exports(agent(c.address, 2));
  ASSERT_TRUE(exports.ready());
  ASSERT_EQ(fire(c.address, "load"), ipx::kSuccess);
  console.take();
  const std::string root = std::getenv("OTK_DATABASE_DIR");
  std::filesystem::create_directory(root + "/moved");
  for (const char *suffix : {"", "-wal", "-shm"}) {
    const std::string file = root + "/otk.db" + suffix;
    std::error_code ignored;
    std::filesystem::rename(file, root + "/moved/otk.db" + suffix, ignored);
  }
  // The dump tool opens, and so makes, a database of its own at the path.
  if (c.freshAtPath) {
    ASSERT_NE(dump_database(), "");
  }

  fire(c.address, "update");
  const std::string lines = console.take();
  ASSERT_TRUE(std::filesystem::exists(root + "/otk.db")) << lines;
  const std::vector<std::string> added = added_elements(lines);
  EXPECT_FALSE(added.empty()) << lines;
  const std::set<std::string> kept = stored_elements(dump_database());
  for (const std::string &name : added) EXPECT_TRUE(kept.count(name)) << name << "\n" << lines;
  const std::string last = last_line(lines);
  EXPECT_TRUE(last.rfind("IPX Discover  : The update operation completed at ", 0) == 0 ||
              last.rfind("IPX Discover  : The update operation failed at ", 0) == 0)
      << lines;
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseMoved,
                         ::testing::Values(DatabaseMove{"files removed", "127.0.28.92", false},
                                           DatabaseMove{"files replaced", "127.0.28.93", true}));

// A database on a disk that fills: every file the run writes may grow to
// this size only, which the reply, the object map and the address index stay
// within while the database's journal outgrows it part-way.
constexpr rlim_t kRoomOnDisk = 1 << 20;
constexpr int kBoxes = 300;

// What a child puts on the console between a firing on a full disk and the next.
constexpr const char *kRoomAgain = "-- room again --\n";

// Runs `body` in a child process, draining the console meanwhile; its result
// is the child's exit status.
int in_child(ConsoleCapture &console, std::string &lines, const std::function<int()> &body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    lines += console.take();
    usleep(20000);
  }
  lines += console.take();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DiscoveryRunTest, AnExportThatFillsTheDiskIsFetchedWholeAgainOnceThereIsRoom) {
  const char *address = "127.0.28.70";
  const std::string exported = scratch.path("generated.exp"), requests = scratch.path("requests");
  ASSERT_TRUE(WriteGeneratedExport(exported, kBoxes));
  ExportAgentProcess exports({"--address", address, "--password", "secret", "--load", exported, "--requests",
                              requests, "--count", "3"});
  ASSERT_TRUE(exports.ready());

  const std::string clean_dump = scratch.path("clean.dump"), first_dump = scratch.path("first.dump");
  std::string lines;
  ASSERT_EQ(in_child(console, lines,
                     [&] {
                       DiscoveryScratch clean;
                       if (fire(address, "load") != ipx::kSuccess) return 1;
                       std::ofstream(clean_dump) << dump_database();
                       return 0;
                     }),
            0)
      << lines;
  lines.clear();

  std::string second_lines;
  const int status = in_child(console, lines, [&] {
    const int first = with_room_for(kRoomOnDisk, [&] { return fire(address, "load"); });
    std::ofstream(first_dump) << dump_database();
    global.put(kRoomAgain);
    // The scheduler's next firing of the job.
    const int second = fire(address, "update");
    return (first == ipx::kFailure ? 0 : 1) | (second == ipx::kSuccess ? 0 : 2);
  });
  EXPECT_EQ(status, 0) << lines;
  const std::size_t split = lines.find(kRoomAgain);
  ASSERT_NE(split, std::string::npos) << lines;
  const std::string first = lines.substr(0, split), second = lines.substr(split);

  // Every element reported added was stored; the disk filled part-way.
  const std::set<std::string> kept = stored_elements(read_file(first_dump));
  const std::vector<std::string> added = added_elements(first);
  EXPECT_FALSE(added.empty());
  for (const std::string &name : added) EXPECT_TRUE(kept.count(name)) << name;
  const std::string clean = read_file(clean_dump);
  EXPECT_LT(kept.size(), stored_elements(clean).size());
  const std::string failed = last_line(first);
  EXPECT_EQ(failed.rfind("IPX Discover  : The load operation failed at ", 0), 0u) << failed;
  EXPECT_TRUE(ends_with(failed, ": OTK Database did not store every change !\n")) << failed;
  EXPECT_EQ(first.find("operation completed"), std::string::npos);

  // The next firing asks for everything again and stores it.
  const std::string load = std::string("load:topology data;none;1;0;secret\r\n\0", 37);
  EXPECT_EQ(read_file(requests), load + load + load);
  EXPECT_EQ(last_line(second).rfind("IPX Discover  : The load operation completed at ", 0), 0u) << second;
  EXPECT_EQ(without_positions(dump_database()), without_positions(clean));
}

// The object map of one box with many ports outgrows the reply, so a disk
// with room for the reply but not for the map fails only when the records
// held in memory are written back: the job still fails, and the next firing
// is a load that completes once there is room.
TEST_F(DiscoveryRunTest, AMapThatCannotBeWrittenBackFailsTheJob) {
  const char *address = "127.0.28.72";
  const std::string exported = scratch.path("relations.exp"), requests = scratch.path("requests");
  ASSERT_TRUE(WriteRelationsToOneBox(exported, 400));
  ExportAgentProcess exports({"--address", address, "--password", "secret", "--load", exported, "--requests",
                              requests, "--count", "2"});
  ASSERT_TRUE(exports.ready());
  const rlim_t replyRoom = std::filesystem::file_size(exported) + (4 << 10);
  std::string lines;
  const int status = in_child(console, lines, [&] {
    // The database, which this shape leaves as it starts, is made first.
    if (otkdb_open() != 1) return 4;
    if (with_room_for(replyRoom, [&] { return fire(address, "load"); }) != ipx::kFailure) return 1;
    global.put(kRoomAgain);
    return fire(address, "update") == ipx::kSuccess ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << lines;
  const std::size_t split = lines.find(kRoomAgain);
  ASSERT_NE(split, std::string::npos) << lines;
  const std::string failed = last_line(lines.substr(0, split)), next = last_line(lines.substr(split));
  EXPECT_EQ(failed.rfind("IPX Discover  : The load operation failed at ", 0), 0u) << failed;
  EXPECT_TRUE(ends_with(failed, ": the object map could not be written !\n")) << failed;
  const std::string load = std::string("load:topology data;none;1;0;secret\r\n\0", 37);
  EXPECT_EQ(read_file(requests), load + load);
  EXPECT_EQ(next.rfind("IPX Discover  : The load operation completed at ", 0), 0u) << lines;
}

// Ports joining one box, interleaved with the statements that change the
// box or its chain otherwise: its own attribute, a port joining another box,
// a port joining twice or leaving, a WAN port, ports whose identifiers share
// the map's key length, and towards the end an interface and a function.
bool WriteRelationsAmongOtherStatements(const std::string &path, int ports) {
  std::ofstream out(path);
  out << "~Kdata 42 7 1996.01.31\n~M0A12345\n";
  for (const char *box : {"B1", "B2"}) out << "~S1add-object~Cnvl_box~I" << box << "\n~A0name~Tstring~V" << box << "\n~E\n";
  const auto relate = [&](const char *verb, const std::string &box, const std::string &child,
                          const char *childClass = "nvl_lanport") {
    out << "~S1" << verb << "~Cnvl_contain~Cnvl_box~I" << box << "~C" << childClass << "~I" << child << "\n~E\n";
  };
  for (int port = 1; port <= ports; ++port) {
    const std::string name = "P" + std::to_string(port);
    relate("add-rel", "B1", name);
    switch (port % 25) {
      case 3: out << "~S1update-object~Cnvl_box~IB1\n~A0name~Tstring~VB1-" << port << "\n~E\n"; break;
      case 6: relate("add-rel", "B2", "Q" + std::to_string(port)); break;
      case 9: relate("add-rel", "B1", name); break;
      case 12: relate("delete-rel", "B1", "P" + std::to_string(port - 4)); break;
      case 15: relate("add-rel", "B1", "W" + std::to_string(port), "nvl_wanport"); break;
      case 18: relate("add-rel", "B1", "SHAREDKEYPREFIX-" + std::to_string(port)); break;
      case 21:
        out << "~S1add-object~Cnvl_lanport~IL" << port << "\n~A0physicalAddr~Tmac-addr~V0800201100" << port % 90 + 10
            << "\n~E\n";
        relate("add-rel", "B2", "L" + std::to_string(port));
        break;
    }
  }
  out << "~S1add-object~Cnvl_lsap~IA1\n~A0frameType~Tstring~VETHERNET_802.2\n~E\n";
  relate("add-rel", "B1", "A1", "nvl_lsap");
  out << "~S1add-rel~Cnvl_bind~Cnvl_lsap~IA1~Cnvl_lanport~IP1\n~E\n";
  out << "~S1add-object~Cnvl_nsap~IN1\n~A0networkAddr~Tipx-addr~V0000AB020800201100D3\n"
         "~A0networkProtocol~Tstring~VIPX\n~E\n";
  relate("add-rel", "B1", "N1", "nvl_nsap");
  out << "~S1add-rel~Cnvl_bind~Cnvl_nsap~IN1~Cnvl_lsap~IA1\n~E\n";
  relate("add-rel", "B1", "F1", "nvl_ipxworkstation");
  for (int port = ports + 1; port <= ports + 5; ++port) relate("add-rel", "B1", "P" + std::to_string(port));
  out << "~EX\n";
  return static_cast<bool>(out.flush());
}

// The reply shapes whose steps reread and rewrite one chain again and again:
// a job that holds its map records in memory, and so also sets aside the
// ports a step leaves unchanged, leaves the database, the map and the
// console lines as one that writes each record at once and rebuilds every
// chain whole, for a load and for the same reply again on the map the load
// left.
TEST_F(DiscoveryRunTest, HeldRecordsLeaveDatabaseMapAndConsoleAsWritesAtOnce) {
  struct Shape {
    const char *name;
    bool (*write)(const std::string &path, int size);
    int size;
  };
  const Shape shapes[] = {
      {"relations to one box", WriteRelationsToOneBox, 40},
      {"many relations to one box", WriteRelationsToOneBox, 300},
      {"relations among other statements", WriteRelationsAmongOtherStatements, 300},
      {"group of boxes", WriteGroupOfBoxes, 30},
      {"machines", WriteGeneratedExport, 12},
  };
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::string exported = scratch.path("shape.exp");
    ASSERT_TRUE(shape.write(exported, shape.size));
    std::string left[2];
    for (const bool held : {false, true}) {
      const std::string result = scratch.path(held ? "held" : "at once");
      std::string lines;
      ASSERT_EQ(in_child(console, lines,
                         [&] {
                           DiscoveryScratch fresh;
                           otkDB database(fresh.path("otk_index.dat"));
                           if (database.storeAndCreateIndex() != 1) return 1;
                           potkdb = &database;
                           const std::string map = fresh.path("127.0.28.71.dat");
                           for (int job = 0; job < 2; ++job) {
                             if (!openObjectMap(map)) return 2;
                             if (held) holdObjectMapRecords();
                             if (startIpxParser("127.0.28.71", "0", exported.c_str()) != kParseAccepted) return 3;
                             closeObjectMap();
                           }
                           potkdb = nullptr;
                           std::ofstream out(result);
                           out << dump_database();
                           if (!openObjectMap(map)) return 4;
                           for (const auto &[key, triplets] : mapContents())
                             for (const std::string &triplet : triplets) out << key << ": " << triplet << "\n";
                           closeObjectMap();
                           return 0;
                         }),
                0)
          << lines;
      left[held] = read_file(result) + lines;
    }
    EXPECT_NE(left[false].find("element "), std::string::npos);
    EXPECT_EQ(left[true], left[false]);
  }
}

}  // namespace
