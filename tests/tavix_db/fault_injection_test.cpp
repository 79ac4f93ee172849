// The test hook that fails or refuses the N-th write, or fails the N-th
// commit: the chosen call fails as a storage failure does, a failed write
// inside the lock takes the batch with it and a refused one does not,
// the calls around it are untouched, and the report file names what fired.
// Each case runs in a child process, which starts with the variables set,
// as a program under test does.
#include "child_process.h"
#include "otkdb.h"
#include "otkdb_errors.h"
#include "temporary_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPatience = 60000;  // ms in which the child must answer

bool add(const char *name) {
  otkdb_buffer buf;
  return otkdb_init_buffer(name, "component.IPX_PC", buf) && otkdb_add(buf);
}

bool stored(const char *name) {
  otkdb_buffer buf;
  return otkdb_read(name, buf);
}

bool storage_failure(int result) { return result == 0 && otk_error == OTKDB_ERR_STORAGE; }

struct FaultCase {
  const char *what;
  const char *variable;
  const char *n;
  bool locked;
  // Per add of a, b, c (and the unlock when locked): 'y' done, 'n' storage failure.
  const char *outcomes;
  const char *kept;    // of a, b, c: the ones stored afterwards
  const char *report;  // the report file's content
  friend void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.what; }
};

class FaultInjectionTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(database_.open());
    report_ = database_.dir() + "/faults.txt";
  }
  TemporaryDatabase database_;
  std::string report_;
};

std::string file_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(FaultInjectionTest, ChosenCallFailsAsStorageFailureAndIsReported) {
  const FaultCase &c = GetParam();
  std::string report = report_;
  ChildProcess child([&c, report](int, int out) {
    setenv(c.variable, c.n, 1);
    setenv("OTK_DB_FAULT_REPORT", report.c_str(), 1);
    if (!otkdb_open() || (c.locked && !otkdb_lock(1, 0))) return ChildProcess::answer(out, 'E');
    for (const char *name : {"a", "b", "c"}) {
      int done = add(name);
      ChildProcess::answer(out, done ? 'y' : storage_failure(done) ? 'n' : 'E');
    }
    if (!c.locked) return;
    int unlocked = otkdb_unlock();
    ChildProcess::answer(out, unlocked ? 'y' : storage_failure(unlocked) ? 'n' : 'E');
  });
  std::string outcomes;
  for (std::size_t i = 0; c.outcomes[i]; ++i) outcomes += child.receive(kPatience);
  EXPECT_EQ(outcomes, c.outcomes);
  std::string kept;
  for (const char *name : {"a", "b", "c"})
    if (stored(name)) kept += name;
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(file_text(report_), c.report);
  EXPECT_TRUE(add("after")) << "the database was not usable after the fault";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInjectionTest,
    ::testing::Values(
        FaultCase{"second write alone", "OTK_DB_FAIL_WRITE", "2", false, "yny", "ac", "write 2\n"},
        FaultCase{"second write in the lock", "OTK_DB_FAIL_WRITE", "2", true, "ynnn", "", "write 2\n"},
        FaultCase{"first write in the lock", "OTK_DB_FAIL_WRITE", "1", true, "nnnn", "", "write 1\n"},
        FaultCase{"second write refused alone", "OTK_DB_REFUSE_WRITE", "2", false, "yny", "ac", "refusal 2\n"},
        FaultCase{"second write refused in the lock", "OTK_DB_REFUSE_WRITE", "2", true, "ynyy", "ac", "refusal 2\n"},
        FaultCase{"third commit alone", "OTK_DB_FAIL_COMMIT", "3", false, "yyn", "ab", "commit 3\n"},
        FaultCase{"the unlock's commit", "OTK_DB_FAIL_COMMIT", "1", true, "yyyn", "", "commit 1\n"},
        FaultCase{"a write never reached", "OTK_DB_FAIL_WRITE", "4", false, "yyy", "abc", ""},
        FaultCase{"a commit never reached", "OTK_DB_FAIL_COMMIT", "2", true, "yyyy", "abc", ""}));

}  // namespace
