// The batch options end to end: otk_vmr run as the console starts it, on a
// seeded database, with the stand-in console on the test display.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console_harness.h"
#include "vmr_test_support.h"

namespace {

using vmr_test::take_out_of_view;
using vmr_test::TestEnvironment;

// The defaulted comparison covers the type and all five numbers, so whole maps of elements can be
// compared at once, as FaultEach does.
struct Placed {
  std::string type;
  std::vector<int> view;  // x, y, z, x1, y1
  bool operator==(const Placed &) const = default;
  friend void PrintTo(const Placed &p, std::ostream *out) {
    *out << p.type;
    for (int value : p.view) *out << " " << value;
  }
};

// The elements of the dump with their position in view.
std::map<std::string, Placed> positions_in(const std::string &dump, const std::string &view) {
  // An element line sets the name and type for the view lines below it. From "element big-bus
  // bus.IPX_ethernet" and "view Big 100 250 0 550 250", the view Big gets big-bus with 100, 250,
  // 0, 550, 250.
  std::map<std::string, Placed> placed;
  std::istringstream lines(dump);
  std::string line, name, type;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "element") {
      words >> name >> type;
    } else if (keyword == "view") {
      std::string in;
      // The five numbers start at 0, so a view line with only x, y and z, such as "view Home 40 40
      // 0", leaves x1 and y1 at 0.
      Placed p{type, std::vector<int>(5)};
      words >> in >> p.view[0] >> p.view[1] >> p.view[2] >> p.view[3] >> p.view[4];
      if (in == view) placed[name] = p;
    }
  }
  return placed;
}

// The dump without what a layout may change.
std::string without_layout(const std::string &dump) {
  std::istringstream lines(dump);
  std::string kept, line;
  // Only view lines with the dump's two-space indent and lines that mention _groupId_Layout are
  // dropped. All other lines stay in their order, so two results are equal only if nothing else
  // changed.
  while (std::getline(lines, line))
    if (line.rfind("  view ", 0) != 0 && line.find("_groupId_Layout") == std::string::npos) kept += line + "\n";
  return kept;
}

struct Box {
  int left, top, width, height;
  // The comparisons are strict, so boxes that only touch do not overlap: with widths of 32, lefts
  // of 0 and 32 are apart, while 0 and 31 overlap.
  bool overlaps(const Box &other) const {
    return left < other.left + other.width && other.left < left + width && top < other.top + other.height &&
           other.top < top + height;
  }
};

// An indicator's position is taken as its middle: at 100, 50 the box runs from 36 to 164 across
// and from 49 to 51 down. For the others the position is the top left corner, and cpu is the one
// element with a larger box.
Box box_of(const std::string &name, const Placed &p) {
  if (p.type.rfind("view._indicator", 0) == 0) return {p.view[0] - 64, p.view[1] - 1, 128, 2};
  if (name == "cpu") return {p.view[0], p.view[1], 150, 60};
  return {p.view[0], p.view[1], 32, 32};
}

struct BatchCase {
  std::vector<std::string> args;
  friend void PrintTo(const BatchCase &c, std::ostream *out) {
    for (const std::string &arg : c.args) *out << arg << " ";
  }
};

class Batch : public ::testing::TestWithParam<BatchCase> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // The name is the user in the title of the console window that the test opens, so the program
    // and that window belong together.
    setenv("OTK_NAME", "tester", 1);
    ASSERT_TRUE(environment_.load("network.otk"));
  }
  program_run::Result run(const std::vector<std::string> &args) {
    return program_run::run(vmr_test::kOtkVmr, args, environment_.home());
  }
  TestEnvironment environment_;
};

TEST_P(Batch, PositionsEveryElementApartAndChangesNothingElse) {
  // The window stays open until the test ends. Its title names the view Net, and the cases that
  // pass "$" instead of a view name are checked on Net too.
  otk_testing::ConsoleWindow console({"-title", "Ostrak Manager (tester): Net"});
  ASSERT_TRUE(console.running());
  std::string before = environment_.dump();
  program_run::Result result = run(GetParam().args);
  ASSERT_EQ(result.status, 0) << result.errors;
  std::string after = environment_.dump();
  EXPECT_EQ(without_layout(after), without_layout(before));

  auto placed = positions_in(after, "Net");
  // The count is checked first, as an empty or partial map would pass the loops below without
  // checking much.
  ASSERT_EQ(placed.size(), 16u);
  std::vector<std::pair<std::string, Box>> boxes;
  for (const auto &[name, p] : placed) {
    if (p.type.rfind("connection.", 0) == 0) continue;
    SCOPED_TRACE(name);
    // The position 0 0 -1 is the one write_big_view() gives to devices that have no place yet, so
    // no element may still have it after a layout.
    EXPECT_FALSE(p.view[0] == 0 && p.view[1] == 0 && p.view[2] == -1);
    EXPECT_LE(p.view[0], 10000);
    EXPECT_LE(p.view[1], 10000);
    // A bus is a line between two points, as in write_big_view(), and elements are attached to it.
    // Its position is checked above, but it has no box to keep apart from others.
    if (p.type.rfind("bus.", 0) != 0) boxes.push_back({name, box_of(name, p)});
  }
  // Starting j after i tests each pair once and never an element against itself.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;

  // Only a circular layout writes groups: group 0 leaves the text without trailer.
  bool circular = GetParam().args[0] == "-clayout";
  // The space after the name keeps an element such as dev30 from matching. If dev3 is missing,
  // substr throws and the test fails.
  std::string dev3 = after.substr(after.find("element dev3 "));
  // without_layout() leaves the group lines out of the comparison, so this is where they are
  // checked: "device 3--0--" must lose its trailer in a circular layout and keep it in the others.
  EXPECT_NE(dev3.find(circular ? "property _groupId_Layout \"device 3\"\n" : "property _groupId_Layout \"device 3--0--\"\n"),
            std::string::npos);
}

// The layout option must come first in each case, because the test reads args[0] to tell a
// circular layout from the others.
INSTANTIATE_TEST_SUITE_P(Options, Batch,
                         ::testing::Values(BatchCase{{"-hlayout", "$"}}, BatchCase{{"-clayout", "$"}},
                                           BatchCase{{"-slayout", "$"}}, BatchCase{{"-hlayout", "Net", "-Gd", "-Ey"}},
                                           BatchCase{{"-slayout", "*"}}, BatchCase{{"-clayout", "Net", "/Gu"}}));

class BatchRun : public ::testing::Test {
 protected:
  program_run::Result run(const std::vector<std::string> &args) {
    return program_run::run(vmr_test::kOtkVmr, args, environment_.home());
  }
  // Each record is read as a number, a kind and a name, so "12 changed A" after 11 gives "changed
  // A". Order and repeats are kept, which lets a test check the order of the writes.
  std::vector<std::string> changed_since(long after) {
    program_run::Result changes = program_run::run(vmr_test::kOtkdbTool, {"changes"}, environment_.home());
    std::istringstream lines(changes.output);
    std::vector<std::string> names;
    long sequence;
    std::string kind, name;
    while (lines >> sequence >> kind >> name)
      if (sequence > after) names.push_back(kind + " " + name);
    return names;
  }
  TestEnvironment environment_;
};

// B is an element of both Home and A, so it is changed twice. Its own element b1 is changed once,
// which shows that B was laid out once although two views lead to it.
TEST_F(BatchRun, AllViewsAreVisitedBreadthFirstEachOnce) {
  ASSERT_TRUE(environment_.load("walk.otk"));
  // The number of records after the load serves as the last sequence number, which relies on the
  // numbers counting from 1 without gaps.
  long loaded = static_cast<long>(changed_since(0).size());
  program_run::Result result = run({"-hlayout", "*"});
  ASSERT_EQ(result.status, 0) << result.errors;
  // Home's elements, then A's, B's and C's; h1 and the devices are not views.
  EXPECT_EQ(changed_since(loaded), std::vector<std::string>({"changed A", "changed B", "changed h1", "changed B",
                                                             "changed C", "changed a1", "changed b1", "changed c1"}));
}

TEST_F(BatchRun, OutOfRangeIsNoticedOnceAfterAllViews) {
  ASSERT_TRUE(environment_.load("wide.otk"));
  program_run::Result result = run({"-hlayout", "*"});
  EXPECT_EQ(result.status, 0);
  const std::string notice = "The layout generated coordinates outside the range of\nthe Console's display";
  std::size_t first = result.errors.find(notice);
  ASSERT_NE(first, std::string::npos) << result.errors;
  // The second search starts one character after the first match, so it finds nothing only if the
  // notice was given once for the whole run.
  EXPECT_EQ(result.errors.find(notice, first + 1), std::string::npos);
  auto placed = positions_in(environment_.dump(), "W2");
  // Either coordinate may be the one that is too large, since the direction of the layout does not
  // matter here. The position is stored although it lies outside the range.
  EXPECT_GT(std::max(placed["w2b"].view[1], placed["w2b"].view[0]), 10000);
}

TEST_F(BatchRun, AllViewsEndWithStatusTwoNamingTheViewThatCouldNotBeLaidOut) {
  ASSERT_TRUE(environment_.load("walk.otk"));
  // The second fixture goes on top of the first one, so the walk still has its views while B
  // cannot be laid out.
  ASSERT_TRUE(environment_.load("unknown_type.otk"));
  std::string before = environment_.dump();
  program_run::Result result = run({"-hlayout", "*"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("otk_vmr error: the layout of view 'B' failed.\n"), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("the layout of view 'C' failed"), std::string::npos) << result.errors;
  // The views after B are laid out still; B keeps its positions.
  std::string after = environment_.dump();
  // An unchanged b1 shows that nothing of the failed view was written, and a moved c1 shows that
  // the walk went on after it.
  EXPECT_EQ(positions_in(after, "B")["b1"].view, positions_in(before, "B")["b1"].view);
  EXPECT_NE(positions_in(after, "C")["c1"].view, positions_in(before, "C")["c1"].view);
}

// A view Big of a bus with many devices, written to a fixture file in dir.
std::string write_big_view(const std::string &dir) {
  constexpr int kDevices = 400;
  std::string fixture = dir + "/big.otk";
  // The stream is closed when the function returns, so the file is complete before a caller hands
  // its name to another program.
  std::ofstream out(fixture);
  out << "element Big view.IPX_subnet\n  view Home 40 40 0\nelement big-bus bus.IPX_ethernet\n  view Big 100 250 0 550 250\n";
  for (int i = 0; i < kDevices; ++i)
    out << "element dev" << i << " component.IPX_Router\n  property _groupId_Layout \"device " << i
        << "\"\n  view Big 0 0 -1\n  connection big-bus\n";
  return fixture;
}

// Room for what the big view's program reads, not for its write-back.
constexpr int kRoomBytes = 44 * 1024;

TEST_F(BatchRun, WriteBackOnAFullDiskEndsWithStatusTwoAndChangesNothing) {
  // The load runs without the size limit, so the database gets all 400 devices. Only otk_vmr runs
  // under the limit, which takes the number of bytes first and then the program with its
  // arguments.
  ASSERT_EQ(program_run::run(vmr_test::kOtkdbTool, {"load", write_big_view(environment_.home())}, environment_.home()).status, 0);
  std::string before = environment_.dump();
  program_run::Result result = program_run::run(
      vmr_test::kFileSizeLimit, {std::to_string(kRoomBytes), vmr_test::kOtkVmr, "-slayout", "Big"}, environment_.home());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("otk_vmr error: Ostrak Manager data base write failed with rc = "), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("Ostrak Manager database write failed."), std::string::npos) << "the notice";
  EXPECT_NE(result.errors.find("otk_vmr error: the layout of view 'Big' failed.\n"), std::string::npos);
  // The dump must be the same to the last line, so positions written before the room ran out may
  // not stay either.
  EXPECT_EQ(environment_.dump(), before);
}

struct LockCase {
  std::vector<std::string> args;
  std::vector<std::string> views;  // each named as failed
  friend void PrintTo(const LockCase &c, std::ostream *out) { *out << c.args[0] << " " << c.args[1]; }
};

// BatchRun is already a test class, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base.
class RefusedWriteBack : public BatchRun, public ::testing::WithParamInterface<LockCase> {};

TEST_P(RefusedWriteBack, EndsWithStatusTwoNamingEachViewAndChangesNothing) {
  ASSERT_TRUE(environment_.load("network.otk"));
  std::string before = environment_.dump();
  // The lock is held until the test ends, so the run cannot get it by waiting, and the last dump
  // is read with the lock still held.
  vmr_test::LockHolder holder(environment_.database());
  ASSERT_TRUE(holder.held());
  program_run::Result result = run(GetParam().args);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("otk_vmr error: data base lock failed.\n"), std::string::npos);
  for (const std::string &view : GetParam().views)
    EXPECT_NE(result.errors.find("otk_vmr error: the layout of view '" + view + "' failed.\n"), std::string::npos)
        << result.errors;
  EXPECT_EQ(environment_.dump(), before);
}

// With "*" the program must go on after the first refusal, since both Home and Net have to be
// named.
INSTANTIATE_TEST_SUITE_P(LockHeldElsewhere, RefusedWriteBack,
                         ::testing::Values(LockCase{{"-slayout", "Net"}, {"Net"}},
                                           LockCase{{"-clayout", "*"}, {"Home", "Net"}}));

}  // namespace

namespace {

// Another process takes elements away while otk_vmr lays the view out: it
// has made its change under the lock before otk_vmr starts and commits once
// otk_vmr has read the view, so only the write-back meets the change.
struct ChangeCase {
  // The name becomes part of the test's name, so it may hold only letters, digits and underscores
  // and must differ from the other cases.
  const char *name;
  std::vector<std::string> args;  // the view is the last
  std::function<bool()> change;
  std::vector<std::string> gone;  // no longer in the view
  bool full_disk;                 // the write-back finds no room left
  int status;
  std::vector<std::string> errors;  // each said on standard error
  friend void PrintTo(const ChangeCase &c, std::ostream *out) { *out << c.name; }
};

// Runs whose positions are compared with a clean run's.
class ComparedRun : public BatchRun {
 protected:
  // A console of a user of its own: each run takes that window's proportions,
  // whatever consoles other tests show on the display.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // The process id keeps the user apart from those of tests running at the same time. The same
    // name goes into OTK_NAME and the title, which ties the runs to this window.
    const std::string user = "compared" + std::to_string(getpid());
    setenv("OTK_NAME", user.c_str(), 1);
    console_ = std::make_unique<otk_testing::ConsoleWindow>(
        std::vector<std::string>{"-title", "Ostrak Manager (" + user + "): Net"});
    ASSERT_TRUE(console_->running());
  }
  // Stores the fixture's elements as the file has them, positions included.
  bool store(const std::string &file) {
    return program_run::run(vmr_test::kOtkdbTool, {"store", file}, environment_.home()).status == 0;
  }
  std::unique_ptr<otk_testing::ConsoleWindow> console_;
};

class ChangedMeanwhile : public ComparedRun, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  const std::string &view() const { return GetParam().args.back(); }
  std::string fixture() { return view() == "Big" ? write_big_view(environment_.home()) : vmr_test::kViews + "network.otk"; }
  // The callback gets the process id of the running program. It waits for the layout and commits
  // the held change only then, and the two flags tell the test whether each step came about.
  program_run::Result runWhileChanging(vmr_test::HeldChange &change, bool &laid_out, bool &committed) {
    std::vector<std::string> args = GetParam().args;
    std::string program = vmr_test::kOtkVmr;
    if (GetParam().full_disk) {
      // For the view Big the arguments become 45056, the path of otk_vmr, "-slayout" and "Big",
      // and the limiting program is run in its place.
      args.insert(args.begin(), {std::to_string(kRoomBytes), program});
      program = vmr_test::kFileSizeLimit;
    }
    std::time_t started = std::time(nullptr);
    return program_run::run(program, args, environment_.home(), [&](pid_t pid) {
      laid_out = vmr_test::wait_for_layout(pid, started, [pid] { return vmr_test::child_ended(pid); });
      committed = change.commit();
    });
  }
};

TEST_P(ChangedMeanwhile, LeavesTheChangeAndStoresWhatItSays) {
  const ChangeCase &c = GetParam();
  std::string file = fixture();
  ASSERT_TRUE(store(file));
  // What the view holds once the run is over: a clean run's positions, or
  // the positions before it when its write-back is not kept.
  std::map<std::string, Placed> expected = positions_in(environment_.dump(), view());
  // For a case that succeeds, a clean run gives the positions to expect. The fixture is then
  // stored again, so that the run under test starts from the same positions as the clean one.
  if (c.status == 0) {
    ASSERT_EQ(run(c.args).status, 0);
    expected = positions_in(environment_.dump(), view());
    ASSERT_TRUE(store(file)) << "the positions as they were";
  }
  // The other process's change counts even if the write-back fails, so its elements are taken out
  // of either set of expected positions.
  for (const std::string &name : c.gone) expected.erase(name);

  vmr_test::HeldChange change(c.change);
  // Without this check a change that never took hold would let the run pass as an ordinary one.
  ASSERT_TRUE(change.held());
  bool laid_out = false, committed = false;
  program_run::Result result = runWhileChanging(change, laid_out, committed);
  EXPECT_TRUE(laid_out);
  ASSERT_TRUE(committed);
  EXPECT_EQ(result.status, c.status) << result.errors;
  for (const std::string &error : c.errors) EXPECT_NE(result.errors.find(error), std::string::npos) << result.errors;
  if (c.status == 0) {
    // A run can end with status 0 and still complain, so the error output must not mention a
    // failure either.
    EXPECT_EQ(result.errors.find("failed"), std::string::npos) << result.errors;
  }
  std::map<std::string, Placed> after = positions_in(environment_.dump(), view());
  for (const std::string &name : c.gone) EXPECT_EQ(after.count(name), 0u) << name << " is back in the view";
  EXPECT_EQ(after.size(), expected.size());
  // An element missing from the result gets an empty entry here, which differs from the five
  // expected numbers and so fails under its own name.
  for (const auto &[name, p] : expected) EXPECT_EQ(after[name].view, p.view) << name;
}

// The full-disk case uses Big because its write-back does not fit in the room given. The run ends
// with status 2, yet dev2 stays out of the view, as the other process's commit does not depend on
// it.
INSTANTIATE_TEST_SUITE_P(
    AnotherProcess, ChangedMeanwhile,
    ::testing::Values(
        ChangeCase{"TakesOneOutOfTheView", {"-hlayout", "Net"}, [] { return take_out_of_view("dev2", "Net"); },
                   {"dev2"}, false, 0, {}},
        ChangeCase{"DeletesOne", {"-slayout", "Net"}, [] { return otkdb_delete("dev1") != 0; }, {"dev1"}, false, 0, {}},
        ChangeCase{"DoesBothInACircularLayout",
                   {"-clayout", "Net"},
                   [] { return take_out_of_view("dev2", "Net") && otkdb_delete("dev1"); },
                   {"dev1", "dev2"},
                   false,
                   0,
                   {}},
        ChangeCase{"TakesOneOutWhileTheDiskIsFull",
                   {"-slayout", "Big"},
                   [] { return take_out_of_view("dev2", "Big"); },
                   {"dev2"},
                   true,
                   2,
                   {"otk_vmr error: Ostrak Manager data base write failed with rc = 2.\n",
                    "Ostrak Manager database write failed.", "otk_vmr error: the layout of view 'Big' failed.\n"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The database refuses the N-th write, or the N-th commit, of a batch run,
// for every N the run reaches: each run fails naming the view whose
// write-back was refused, that view keeps what it had while every other view
// is stored as a clean run stores it, and a clean run afterwards brings the
// database level with a clean run's.
struct FaultCase {
  const char *name;
  const char *fixture;
  std::vector<std::string> args;
  std::vector<std::string> views;  // what the run lays out
  const char *variable;            // the fault hook's
  friend void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.name; }
};

class FaultEach : public ComparedRun, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // The env command sets the variables for this one run of otk_vmr, so the clean runs, dumps and
  // stores of the same test meet no fault.
  program_run::Result runWithFault(int n) {
    std::vector<std::string> args{std::string(GetParam().variable) + "=" + std::to_string(n),
                                  "OTK_DB_FAULT_REPORT=" + report(), vmr_test::kOtkVmr};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // A report left by the run before would make a fault that was not reached look as if it had
    // been, and the loop would not end.
    std::filesystem::remove(report());
    return program_run::run("/usr/bin/env", args, environment_.home());
  }
  std::string report() const { return environment_.home() + "/faults"; }
};

TEST_P(FaultEach, FailsTheViewItHitAndStoresTheOthers) {
  const FaultCase &c = GetParam();
  const std::string fixture = vmr_test::kViews + c.fixture;
  ASSERT_TRUE(store(fixture));
  // These two dumps are what every later run is measured by: before for a view whose write-back
  // was refused, clean for a view that was stored.
  const std::string before = environment_.dump();
  ASSERT_EQ(run(c.args).status, 0);
  const std::string clean = environment_.dump();
  ASSERT_TRUE(store(fixture));

  int n = 1;
  // The loop has no upper bound. A run makes a limited number of writes, so some N lies beyond the
  // last one. With three writes, N of 1 to 3 must fail and N of 4 ends the loop.
  for (;; ++n) {
    SCOPED_TRACE(std::string(c.variable) + "=" + std::to_string(n));
    program_run::Result result = runWithFault(n);
    if (program_run::read_file(report()).empty()) {
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_EQ(environment_.dump(), clean) << "a run the fault did not reach";
      break;
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("otk_vmr error: Ostrak Manager data base write failed with rc = 2.\n"),
              std::string::npos)
        << result.errors;
    std::string after = environment_.dump();
    int failed = 0;
    for (const std::string &view : c.views) {
      bool said = result.errors.find("otk_vmr error: the layout of view '" + view + "' failed.\n") != std::string::npos;
      failed += said;
      // A view named as failed must have its old positions, and one not named must have the clean
      // run's. A view that failed without a message, or was named although stored, shows up here.
      EXPECT_EQ(positions_in(after, view), positions_in(said ? before : clean, view)) << view;
    }
    // One refused write or commit may cost one view only, and it must cost one: with none named,
    // the fault would have passed unnoticed.
    EXPECT_EQ(failed, 1) << result.errors;
    // The clean run starts from what the fault left behind, which shows that the database can
    // still be used. The fixture is stored again only afterwards, ready for the next N.
    ASSERT_EQ(run(c.args).status, 0);
    EXPECT_EQ(environment_.dump(), clean) << "a clean run after the fault";
    ASSERT_TRUE(store(fixture));
  }
  // If the very first run is not reached, the loop ends with n at 1 and has tested no fault, so
  // that must not pass.
  EXPECT_GT(n, 1) << "no write or commit was reached";
}

INSTANTIATE_TEST_SUITE_P(
    Hook, FaultEach,
    ::testing::Values(FaultCase{"WriteOfOneView", "network.otk", {"-hlayout", "Net"}, {"Net"}, "OTK_DB_FAIL_WRITE"},
                      FaultCase{"CommitOfOneView", "network.otk", {"-hlayout", "Net"}, {"Net"}, "OTK_DB_FAIL_COMMIT"},
                      FaultCase{"WriteOfAllViews", "walk.otk", {"-hlayout", "*"}, {"Home", "A", "B", "C"},
                                "OTK_DB_FAIL_WRITE"},
                      FaultCase{"CommitOfAllViews", "walk.otk", {"-hlayout", "*"}, {"Home", "A", "B", "C"},
                                "OTK_DB_FAIL_COMMIT"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
