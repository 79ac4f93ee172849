// Start-up of otk_ipx_discover: the option walk, the shared process state,
// the console channel and the per-user directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "global.h"
#include "options.h"
#include "user_dirs.h"

namespace {

// An argument vector with writable strings, as main receives it.
class Arguments {
 public:
  // The program name goes in at index 0 before any pointer is taken, because the insertion moves
  // the strings and would leave earlier pointers dangling. pointers_ has no closing null pointer,
  // so a reader has to stop at count(). A copied object would still point into the strings of the
  // first one.
  explicit Arguments(std::vector<std::string> words) : storage_(std::move(words)) {
    storage_.insert(storage_.begin(), "otk_ipx_discover");
    for (std::string &word : storage_) pointers_.push_back(word.data());
  }
  int count() const { return static_cast<int>(storage_.size()); }
  char **vector() { return pointers_.data(); }
  const std::string &operator[](size_t i) const { return storage_[i]; }

 private:
  std::vector<std::string> storage_;
  std::vector<char *> pointers_;
};

// The members after walk have defaults, so a row that expects Usage can end at walk; the test
// compares nothing further for it.
struct WalkCase {
  std::string name;
  std::vector<std::string> arguments;
  OptionWalk walk;
  int debugLevel = 0;
  bool recordAdded = false;
  std::string serverName = "", ip = "", password = "";
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const WalkCase &c, std::ostream *out) { *out << c.name; }

class OptionWalkCases : public testing::TestWithParam<WalkCase> {};

TEST_P(OptionWalkCases, SetsTheStateOrAsksForUsage) {
  const WalkCase &c = GetParam();
  Arguments arguments(c.arguments);
  GlobalVars vars;
  // 9 and 0 differ from what the cases expect, so the later checks prove that the walk itself sets
  // both members, even with no arguments at all.
  vars.debugLevel = 9;
  vars.addConnections = 0;
  ServerList servers;
  testing::internal::CaptureStderr();
  EXPECT_EQ(walkOptions(arguments.count(), arguments.vector(), vars, servers), c.walk);
  testing::internal::GetCapturedStderr();
  // After Usage neither the variables nor the list is checked, so their contents are not promised
  // to a caller.
  if (c.walk == OptionWalk::Usage) return;
  EXPECT_EQ(vars.debugLevel, c.debugLevel);
  EXPECT_EQ(vars.addConnections, 1);
  ASSERT_EQ(servers.size(), c.recordAdded ? 1u : 0u);
  if (!c.recordAdded) return;
  const Server &record = *servers.front();
  EXPECT_STREQ(record.name, c.serverName.c_str());
  EXPECT_STREQ(record.ip, c.ip.c_str());
  EXPECT_STREQ(record.passwd, c.password.c_str());
  EXPECT_STREQ(record.confirm, c.password.c_str());
  // An empty tag keeps an agent record apart from the terminator of the server pipe, whose tag is
  // "end".
  EXPECT_STREQ(record.tag, "");
}

// A record is added only when -p is met, and that ends the walk: with -p secret -n srv1 -x the
// name stays empty and the unknown -x does no harm. Name and address alone add nothing. A debug
// level is read from its leading digits, so 5x gives 5 while x2 asks for usage. A name of 19
// characters fits and one of 20 is refused, not cut short.
const WalkCase kWalkCases[] = {
    {"no arguments", {}, OptionWalk::Continue, 0, false},
    {"name, address and password", {"-n", "srv1", "-i", "127.0.22.1", "-p", "secret"}, OptionWalk::Continue, 0,
     true, "srv1", "127.0.22.1", "secret"},
    {"password first ends the walk", {"-p", "secret", "-n", "srv1", "-x"}, OptionWalk::Continue, 0, true, "",
     "", "secret"},
    {"name and address without password", {"-n", "srv1", "-i", "127.0.22.1"}, OptionWalk::Continue, 0, false},
    {"debug level 2", {"-d", "2"}, OptionWalk::Continue, 2, false},
    {"debug level 5", {"-d", "5x"}, OptionWalk::Continue, 5, false},
    {"plus sign", {"+d", "1", "+p", "pw"}, OptionWalk::Continue, 1, true, "", "", "pw"},
    {"only the second character counts", {"-debug", "3"}, OptionWalk::Continue, 3, false},
    {"debug level not a number", {"-d", "x2"}, OptionWalk::Usage},
    {"option without value", {"-d"}, OptionWalk::Usage},
    {"unknown option", {"-x", "1"}, OptionWalk::Usage},
    {"option of one character", {"-", "1"}, OptionWalk::Usage},
    {"empty option", {"", "1"}, OptionWalk::Usage},
    {"name longer than its field", {"-n", std::string(20, 'n'), "-p", "pw"}, OptionWalk::Usage},
    {"name that just fits", {"-n", std::string(19, 'n'), "-p", "pw"}, OptionWalk::Continue, 0, true,
     std::string(19, 'n'), "", "pw"},
    {"password longer than its field", {"-p", std::string(20, 'p')}, OptionWalk::Usage},
};

INSTANTIATE_TEST_SUITE_P(Arguments, OptionWalkCases, testing::ValuesIn(kWalkCases));

TEST(OptionWalk, BlanksThePasswordInTheArgumentVector) {
  Arguments arguments({"-n", "srv1", "-p", "secret"});
  GlobalVars vars;
  ServerList servers;
  walkOptions(arguments.count(), arguments.vector(), vars, servers);
  // Index 4 is the password: 0 is the program name, 1 is -n, 2 is srv1 and 3 is -p. All six
  // letters have to become zero bytes, since process listings show the argument vector.
  EXPECT_EQ(std::string(arguments.vector()[4], 6), std::string(6, '\0'));
  // The record holds its own copy, which has to be taken before the argument is blanked.
  EXPECT_STREQ(servers.front()->passwd, "secret");
}

// The real program: exit status and what it writes on standard error.
struct ProgramCase {
  std::string name;
  std::string arguments;
  int status;
  std::string errors;
};

void PrintTo(const ProgramCase &c, std::ostream *out) { *out << c.name; }

class ProgramRuns : public testing::TestWithParam<ProgramCase> {};

// This is compared with the complete standard error output, so tabs and the blank after -n count
// too.
const std::string kUsage =
    "Usage: otk_ipx_discover [ options ]\n"
    "Usage: otk_ipx_discover [-d debuglevel] [-n nxisname -i ip address -p password]\n"
    "Usage: \t-d\t:debug message level, 0:No debug, 1: With debug\n"
    "Usage: \t-n \t:Netware service name\n"
    "Usage: \t-i\t:Ip address\n"
    "Usage: \t-p\t:Password\n";

TEST_P(ProgramRuns, ExitsWithItsStatus) {
  const ProgramCase &c = GetParam();
  // The process id in the name keeps test processes that run at the same time from sharing one
  // file.
  const std::string errors = testing::TempDir() + "discover_stderr_" + std::to_string(getpid());
  // Without a display the program stops where its windows would open.
  const std::string command = std::string("env -u DISPLAY OTK_DATABASE_DIR=") + testing::TempDir() +
                              " " OTK_BINARY_DIR "/tools/otk_ipx_discover/otk_ipx_discover " + c.arguments + " 2>" +
                              errors;
  // system() returns a wait status and not the exit code. WEXITSTATUS has a meaning only after
  // WIFEXITED has been found true, hence the ASSERT before it.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.status);
  std::ifstream in(errors);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.errors);
  std::remove(errors.c_str());
}

const std::string kNoDisplay = "otk_ipx_discover: cannot open the display\n";

// Both endings give status 1, so only the text tells them apart: the usage text means the options
// were refused, the display message means they were accepted and start-up went on. Level 5 is
// accepted but announces nothing, unlike levels 1 and 2.
const ProgramCase kProgramCases[] = {
    {"no arguments", "", 1, kNoDisplay},
    {"debug level 2", "-d 2", 1, "Debugging turned on level 2\n" + kNoDisplay},
    {"debug level 1 with a plus sign", "+d 1", 1, "Debugging turned on level 1\n" + kNoDisplay},
    {"debug level 5", "-d 5", 1, kNoDisplay},
    {"debug level a letter", "-d a", 1, kUsage},
    {"debug level missing", "-d", 1, kUsage},
    {"unknown option", "-q 1", 1, kUsage},
    {"agent given", "-n srv1 -i 127.0.22.1 -p secret", 1, kNoDisplay},
    {"arguments after the password", "-p secret -q", 1, kNoDisplay},
};

INSTANTIATE_TEST_SUITE_P(Usage, ProgramRuns, testing::ValuesIn(kProgramCases));

// The name depends on the process id alone, so the tests in this process share it and have to
// unlink the file when they are done.
std::string logFileOfThisProcess() { return "/tmp/Discover" + std::to_string(getpid()) + ".log"; }

TEST(GlobalVarsInit, MakesAReadOnlyLogAndMarksThePipesUnmade) {
  GlobalVars vars;
  ASSERT_TRUE(vars.init());
  EXPECT_EQ(vars.logFileName, logFileOfThisProcess());
  struct stat st;
  // lstat does not follow links, so the S_ISREG check below speaks of the name itself and not of a
  // file it might point to.
  ASSERT_EQ(lstat(vars.logFileName, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The mask leaves only the permission bits: readable by everyone, writable by no one, not even
  // the owner.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(st.st_size, 0);
  for (int fd : {vars.consolePipe[0], vars.consolePipe[1], vars.serverPipe[0], vars.serverPipe[1]})
    EXPECT_EQ(fd, -1);
  EXPECT_EQ(vars.consoleLimit, 500000);
  unlink(vars.logFileName);
}

// init() has to fail when the name is already a symbolic link. Opening it in the usual way would
// create or empty the file behind the link; the word "keep" shows that the target was left alone.
TEST(GlobalVarsInit, NeverFollowsALinkPlantedAtTheLogName) {
  const std::string target = testing::TempDir() + "planted_target_" + std::to_string(getpid());
  { std::ofstream(target) << "keep"; }
  const std::string log = logFileOfThisProcess();
  // A log left behind under this name would make symlink() fail, as it does not replace an
  // existing entry.
  unlink(log.c_str());
  ASSERT_EQ(symlink(target.c_str(), log.c_str()), 0);
  GlobalVars vars;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(vars.init());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Discover: Warning Cannot create logfile: "),
            std::string::npos);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  unlink(log.c_str());
  unlink(target.c_str());
}

TEST(ConsoleChannel, WritesTheWholeLineIntoThePipe) {
  GlobalVars vars;
  // put() needs only the pipe, so the test makes it directly without init() and has to close both
  // ends itself.
  ASSERT_EQ(pipe(vars.consolePipe), 0);
  const std::string line = "IPX Discover  : Added srv to OTK Database\n";
  // put() returns the number of bytes written. The line is short enough for the pipe's buffer, so
  // writing before reading does not block.
  EXPECT_EQ(vars.put(line.c_str()), static_cast<long>(line.size()));
  std::string got(line.size(), '\0');
  ASSERT_EQ(read(vars.consolePipe[0], got.data(), got.size()), static_cast<ssize_t>(line.size()));
  EXPECT_EQ(got, line);
  close(vars.consolePipe[0]);
  close(vars.consolePipe[1]);
}

// No pipe is made here, so the write fails. put() then reports on standard error and returns a
// negative number, which a caller can test for.
TEST(ConsoleChannel, ReportsAFailedWrite) {
  GlobalVars vars;
  testing::internal::CaptureStderr();
  EXPECT_LT(vars.put("line\n"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Discover: Error Writing to Console\n");
}

// The two counts pin the table sizes, so adding a row means changing them here. A type without a
// colour of its own gets 0, 0, 0, so the answer does not tell whether the type was known.
TEST(ColourTables, GiveEachElementTypeItsGlyphColour) {
  EXPECT_EQ(GlobalVars::color_count, 11);
  EXPECT_EQ(GlobalVars::icon_count, 15);
  struct Case {
    const char *type;
    int red, green, blue;
  };
  for (const Case &c : {Case{"component.IPX_Router", 255, 225, 200}, Case{"bus.IPX_ethernet", 255, 255, 75},
                        Case{"view.IPX_network", 225, 200, 255}, Case{"component.Netware_Server", 200, 225, 255},
                        Case{"component.IPX_Printe", 0, 0, 0}, Case{"component.unknown", 0, 0, 0}}) {
    const GlyphColor colour = GlobalVars::glyphColorFor(c.type);
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{c.red, c.green, c.blue}))
        << c.type;
  }
}

// Clears the variables that the look-ups read and puts them back afterwards, so the results do not
// depend on who runs the tests. saved_ runs parallel to kNames: entry i belongs to name i.
class Environment : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : kNames) {
      const char *value = std::getenv(name);
      // The value is copied before unsetenv, since the pointer from getenv need not outlive a
      // change to the environment. nullopt means "was not set", which differs from set but empty.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      // A variable that was unset has to be removed again; setting it to an empty text would leave
      // it visible to later tests and to the programs they start.
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  static constexpr const char *kNames[] = {"OTK_NAME", "USER", "LOGNAME", "OTK_DATABASE_DIR"};
  std::vector<std::optional<std::string>> saved_;
};

// The variables are set from the weakest to the strongest, so each step shows the new one winning
// over those already there: OTK_NAME before USER before LOGNAME.
TEST_F(Environment, UserNameComesFromTheFirstVariableSet) {
  EXPECT_EQ(get_user_name(), std::nullopt);
  setenv("LOGNAME", "logname", 1);
  EXPECT_EQ(get_user_name(), "logname");
  setenv("USER", "user", 1);
  EXPECT_EQ(get_user_name(), "user");
  setenv("OTK_NAME", "otk", 1);
  EXPECT_EQ(get_user_name(), "otk");
}

TEST_F(Environment, DatabaseDirectoryIsPerUser) {
  setenv("OTK_DATABASE_DIR", "/data/otk", 1);
  setenv("USER", "ann", 1);
  EXPECT_EQ(get_otkdb_dir(), "/data/otk/db.ann/");
  // No name variable is left now, yet the directory still needs a user part. What fills it depends
  // on the machine, so only the shape is checked: the prefix, something after "db." and the
  // closing slash.
  unsetenv("USER");
  const std::string dir = get_otkdb_dir();
  EXPECT_EQ(dir.rfind("/data/otk/db.", 0), 0u);
  EXPECT_GT(dir.size(), std::string("/data/otk/db./").size());
  EXPECT_EQ(dir.back(), '/');
}

}  // namespace
