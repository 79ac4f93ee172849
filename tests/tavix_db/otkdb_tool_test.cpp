// otkdb_tool: fixtures in, sorted text out, and faulty fixtures refused
// whole.
#include "temporary_database.h"

#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the otkdb_tool binary as a child process and judges it by exit status, stdout and stderr.
// The fixture gives each test an empty database folder and a scratch folder for fixtures and
// captured output; tool() forks, executes, waits and reads the captures back. State passes from
// one run to the next only through the database folder, so a load is followed by a separate dump
// or changes run. Names are picked out of a dump with element_names().
const std::string kTool = OTK_BINARY_DIR "/testing/otkdb_tool/otkdb_tool";
const std::string kFixtures = OTK_SOURCE_DIR "/testing/databases/";

// A file that can't be opened reads as an empty string, not as an error.
std::string contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun {
  int status = -1;
  std::string out, err;
};

class ToolTest : public ::testing::Test {
 protected:
  // Runs the tool on the test's database, with its output caught in files.
  ToolRun tool(const std::vector<std::string> &args, const std::string &dir) const {
    std::string out = scratch_.path() + "/out", err = scratch_.path() + "/err";
    pid_t pid = fork();
    if (pid == 0) {
      // Set after the fork, so the folder applies to the child alone and the test's own
      // environment stays as it was.
      setenv("OTK_DATABASE_DIR", dir.c_str(), 1);
      int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out_fd, 1);
      dup2(err_fd, 2);
      // execv wants pointers to non-const char. They point into kTool and args, which outlive the
      // call, and the list must end with a null pointer.
      std::vector<char *> argv{const_cast<char *>(kTool.c_str())};
      for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
      argv.push_back(nullptr);
      execv(kTool.c_str(), argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
      // from the test process, which would otherwise run or be written twice.
      _exit(127);
    }
    ToolRun run;
    int status = 0;
    // The captures are complete only once the child has ended, so they are read after this.
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1, which no expected status
    // equals.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = contents(out);
    run.err = contents(err);
    return run;
  }
  ToolRun tool(const std::vector<std::string> &args) const { return tool(args, database_.dir()); }

  // Each call overwrites the same file, so an earlier fixture is gone once a second is written.
  std::string write_fixture(const std::string &text) const {
    std::string path = scratch_.path() + "/fixture.otk";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  TemporaryDatabase database_;
  TemporaryFolder scratch_;
};

std::vector<std::string> element_names(const std::string &dump) {
  std::vector<std::string> names;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("element ", 0) == 0) names.push_back(line.substr(8, line.find(' ', 8) - 8));
  return names;
}

TEST_F(ToolTest, LoadThenDumpGivesTheSortedText) {
  ToolRun load = tool({"load", kFixtures + "small_network.otk"});
  ASSERT_EQ(load.status, 0) << load.err;
  ToolRun dump = tool({"dump"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, contents(kFixtures + "small_network.dump"));
}

TEST_F(ToolTest, DumpOfOneView) {
  ASSERT_EQ(tool({"load", kFixtures + "small_network.otk"}).status, 0);
  EXPECT_EQ(element_names(tool({"dump", "0000A1B2-ipx-network"}).out),
            (std::vector<std::string>{"0000A1B2-ipx-n", "FS1", "FS1-0000A1B2-ipx-n", "RT1"}));
  EXPECT_EQ(element_names(tool({"dump", "Home"}).out),
            std::vector<std::string>{"IPX-Internetwork"});
  // Asking for something that is not a view is no error: the status is 0 and nothing is printed.
  ToolRun not_a_view = tool({"dump", "FS1"});
  EXPECT_EQ(not_a_view.status, 0);
  EXPECT_EQ(not_a_view.out, "");
}

// The dump of hostile names loads back into an equal database.
TEST_F(ToolTest, HostileNamesRoundTripThroughTheDump) {
  ASSERT_EQ(tool({"load", kFixtures + "hostile_names.otk"}).status, 0);
  ToolRun first = tool({"dump"});
  EXPECT_NE(first.out.find("element \"caf\\xe9 \\xff\\xfe\" component.IPX_Printer\n"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("  property %n%s%x \"100% \\\"sure\\\"\\tand tabs\"\n"),
            std::string::npos)
      << first.out;
  std::string again = write_fixture(first.out);
  TemporaryFolder other;
  // The copy holds Home already: leave it out of the fixture.
  std::string without_home = first.out;
  // The line is 23 bytes long with its newline. Left in, it would make the load fail, since a name
  // already stored is refused.
  without_home.erase(without_home.find("element Home view.root\n"), 23);
  std::ofstream(again, std::ios::binary) << without_home;
  ASSERT_EQ(tool({"load", again}, other.path()).status, 0);
  EXPECT_EQ(tool({"dump"}, other.path()).out, first.out);
}

struct BadFixture {
  const char *text;
  const char *message;  // what stderr must hold
  // The fixture text, with every byte that is not a letter or digit as '_'.
  friend void PrintTo(const BadFixture &c, std::ostream *out) {
    // The cast keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
    for (const char *p = c.text; *p; ++p) *out << (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  }
};

class BadFixtureTest : public ToolTest, public ::testing::WithParamInterface<BadFixture> {};

TEST_P(BadFixtureTest, IsRefusedWithItsLineAndLoadsNothing) {
  std::string path = write_fixture(GetParam().text);
  ToolRun load = tool({"load", path});
  EXPECT_EQ(load.status, 1);
  EXPECT_NE(load.err.find(path + ":" + GetParam().message), std::string::npos) << load.err;
  EXPECT_NE(load.err.find("otkdb_tool: nothing loaded\n"), std::string::npos);
  // Even where an element before the faulty line was valid, only Home remains and no change is
  // recorded.
  EXPECT_EQ(tool({"dump"}).out, "element Home view.root\n");
  EXPECT_EQ(tool({"changes"}).out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadFixtureTest,
    ::testing::Values(
        BadFixture{"element a component.IPX_PC\nproperty x\n", "2: wrong number of fields"},
        BadFixture{"property x y\n", "1: line before the first element"},
        BadFixture{"element a t\nshape round\n", "2: unknown keyword"},
        BadFixture{"element a t\nview Home 1 two 3\n", "2: not a number"},
        BadFixture{"element a t\nview Home 1 2\n", "2: wrong number of fields"},
        BadFixture{"element \"a t\n", "1: broken quote or escape"},
        BadFixture{"element a\"b t\n", "1: broken quote or escape"},
        BadFixture{"element \"a\\x00\" t\n", "1: broken quote or escape"},
        BadFixture{"element \"a\\q\" t\n", "1: broken quote or escape"},
        BadFixture{"element a t\nelement b t\ncolor 256 0 0\n",
                   "2: the element is refused by the library (error 6)"},
        BadFixture{"element a t\nelement a u\n", "2: an element of that name stands earlier"},
        BadFixture{"element Home view.root\n", "1: an element of that name is already stored"}));

TEST_F(ToolTest, ElementTooLargeIsRefused) {
  std::string path =
      write_fixture("element ok t\nelement big t\nproperty p " + std::string(9000, 'v') + "\n");
  ToolRun load = tool({"load", path});
  EXPECT_EQ(load.status, 1);
  EXPECT_NE(load.err.find(":2: the element is refused by the library (error 5)"),
            std::string::npos)
      << load.err;
  EXPECT_EQ(element_names(tool({"dump"}).out), std::vector<std::string>{"Home"});
}

TEST_F(ToolTest, ChangesListsWhatWasCommitted) {
  ASSERT_EQ(tool({"load", write_fixture("element b t\nelement \"a b\" t\n")}).status, 0);
  // Changes come in the order of loading, not sorted by name, and are numbered from 1. Home is not
  // among them, and a name with a space is quoted as in a dump.
  EXPECT_EQ(tool({"changes"}).out, "1 created b\n2 created \"a b\"\n");
}

TEST_F(ToolTest, UsageAndUnreadableFiles) {
  ToolRun usage = tool({});
  // Status 2 marks a wrong command line, 1 a command that was understood but failed.
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("usage: otkdb_tool load FILE...", 0), 0u);
  EXPECT_EQ(tool({"dump", "a", "b"}).status, 2);
  ToolRun missing = tool({"load", scratch_.path() + "/none.otk"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace
