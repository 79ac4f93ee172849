// The grouping pop-up against a seeded view: rows sorted and filtered, the
// detail fields, group numbers written to the database and read back, and
// the pop-up driven with the pointer.
#include "popup_fixture.h"

#include <Xm/TextF.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "OTKDlgCluster.h"
#include "typed_field_rows.h"
#include "vmr_messages.h"
#include "vmr_results.h"

namespace {

using vmr_test::PopupFixture;
using vmr_test::stored_position;
using vmr_test::stored_text;

// Drives the grouping pop-up over the layout window that PopupFixture supplies, with helpers that
// find list rows by element name. A case typically calls open() to load and list the view,
// select_rows() to fill the detail fields, then sets the group field and calls layClusterApply().
// Results are checked in two places: stored_text() tells what the database holds, the row text and
// footer tell what the user sees. The widgets sit in a global object set, reached through set_,
// while the dialog pointer is fetched anew in SetUp().
class Grouping : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // A skip or a fatal failure in the base SetUp() leaves just that function, so it must be asked
    // for here before layout_ and layoutFrame_ are used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The widget set is global: a later case finds the pointer set and uses the same pop-up again.
    if (!set_.layClusterPopup1) set_.objects_initialize(layoutFrame_);
    dialog_ = layout_->pOTKDlgCluster();
  }

  void TearDown() override {
    // The pop-up may stay in place for the next case, so it is hidden first. The pointer is null
    // when SetUp() stopped early and no earlier case made the widgets.
    if (set_.layClusterPopup1) set_.layClusterPopup1->hide();
    PopupFixture::TearDown();
  }

  // Filter and sort order are set before init(), so that its first fill of the list already
  // follows them. The result is that of init(): kVmrOk, or kVmrNothingDone for a view without
  // elements.
  int open(int filter = kClusterFilterAll, int sort = kClusterSortByName) {
    dialog_->layClusterListFilter(filter);
    dialog_->layClusterListSortBy(sort);
    return dialog_->init(&main_, layout_.get(), nullptr, &set_);
  }

  trellik::ScrollList &list() { return *set_.layClusterMainList; }

  // The name columns of every row, trailing blanks removed.
  std::vector<std::string> listed_names() {
    std::vector<std::string> names;
    for (int row = 0; row < list().row_count(); ++row) {
      // The name takes columns 0 to 20 of a row, so a longer name appears here cut to 21
      // characters.
      std::string name = list().text(row).substr(0, 21);
      // For a blank name find_last_not_of() gives npos, and npos + 1 wraps to 0, which yields an
      // empty string.
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }

  // Takes the name as listed, so a long one must be given cut, as in "server-with-a-long-na". The
  // result is -1 when no row has that name, for example because the filter hides it.
  int row_of(const std::string &name) {
    std::vector<std::string> names = listed_names();
    for (std::size_t row = 0; row < names.size(); ++row)
      if (names[row] == name) return static_cast<int>(row);
    return -1;
  }

  // Marks the rows first and calls the selection handler once afterwards, so the detail fields are
  // filled from the finished selection. Rows selected earlier stay selected; a case that needs a
  // different single row must deselect the old one itself.
  void select_rows(std::initializer_list<const char *> names) {
    for (const char *name : names) list().select(row_of(name), true);
    dialog_->layClusterListSelect(kFirstSelectedRow);
  }

  std::string footer() const { return set_.layClusterPopup1->left_footer(); }

  otkdlgcluster_layClusterPopup1_objects &set_ = Otkdlgcluster_layClusterPopup1;
  OTKDlgCluster *dialog_ = nullptr;
};

// A filter is the index of a choice: 0 is "All", 1 is "Ungrouped", and group n stands at n + 1.
// The cases write 3 + 1 for group 3 to keep the group number readable.
struct ListCase {
  int filter;
  int sort;
  std::vector<std::string> names;
};

class GroupingList : public Grouping, public ::testing::WithParamInterface<ListCase> {};

TEST_P(GroupingList, ListsTheFilteredNodesInSortOrder) {
  ASSERT_EQ(open(GetParam().filter, GetParam().sort), kVmrOk);
  EXPECT_EQ(listed_names(), GetParam().names);
  EXPECT_EQ(set_.layClusterListFilter->value(), GetParam().filter);
}

// Groups sort as numbers: 0 for the ungrouped, then 3, 7 and 12, where sorting as text would put
// 12 before 3. Equal groups fall back to the name. In address order hub and nomad, which show no
// address, come after srv2. The last case filters for group 5, which has no members: the list is
// empty, yet init() still returns kVmrOk because the view itself has elements.
INSTANTIATE_TEST_SUITE_P(
    Orders, GroupingList,
    ::testing::Values(
        ListCase{kClusterFilterAll, kClusterSortByName,
                 {"ether", "hub", "nomad", "rtr-a", "rtr-b", "server-with-a-long-na", "srv2"}},
        ListCase{kClusterFilterAll, kClusterSortByGroup,
                 {"ether", "hub", "server-with-a-long-na", "rtr-a", "rtr-b", "nomad", "srv2"}},
        ListCase{kClusterFilterAll, kClusterSortByIP,
                 {"rtr-b", "rtr-a", "server-with-a-long-na", "srv2", "ether", "hub", "nomad"}},
        ListCase{kClusterFilterUngrouped, kClusterSortByName, {"ether", "hub", "server-with-a-long-na"}},
        ListCase{3 + 1, kClusterSortByIP, {"rtr-b", "rtr-a"}},
        ListCase{7 + 1, kClusterSortByName, {"nomad"}},
        ListCase{5 + 1, kClusterSortByName, {}}));

TEST_F(Grouping, RowsLineUpNameGroupAndAddressColumns) {
  ASSERT_EQ(open(), kVmrOk);
  const std::string &srv2 = list().text(row_of("srv2"));
  // Rows are padded with blanks to one fixed length, whatever they hold.
  ASSERT_EQ(srv2.size(), 254u);
  // The group number is right-aligned in columns 22 to 24, so 12 stands in columns 23 and 24. The
  // address starts in column 30.
  EXPECT_EQ(srv2.substr(0, 30), "srv2                   12     ");
  EXPECT_EQ(srv2.substr(30, 12), "192.168.7.9 ");
  EXPECT_EQ(srv2.find_first_not_of(' ', 42), std::string::npos);
  EXPECT_EQ(list().text(row_of("nomad")).substr(0, 40), "nomad                   7               ");
  EXPECT_EQ(list().text(row_of("hub")).substr(20, 20), "    0               ") << "0.0.0.0 is not shown";
  // The cut at 21 characters leaves column 21 blank, so a long name does not run into the group
  // number.
  EXPECT_EQ(list().text(row_of("server-with-a-long-na")).substr(0, 22), "server-with-a-long-na ");
  EXPECT_EQ(list().client_data(row_of("srv2")) != nullptr, true);
  // The columns are made with blanks, so they line up on the screen only in a font whose
  // characters have equal width.
  EXPECT_EQ(list().row_style(0), trellik::TextStyle::fixed);
}

struct FilterChoicesCase {
  int highest;
  std::size_t count;
  std::string last;
};

class GroupFilterChoices : public Grouping, public ::testing::WithParamInterface<FilterChoicesCase> {};

TEST_P(GroupFilterChoices, ListGroupsUpTo99ThenTheOverflowChoice) {
  // The choices are built directly from a highest group number, so the limits can be tried without
  // elements that have such groups.
  dialog_->setGroupFilter(&set_, GetParam().highest, 0);
  trellik::Choice &filter = *set_.layClusterListFilter;
  // "All" and "Ungrouped" come before the groups: a highest group of 98 gives 2 + 98 = 100
  // choices. Above 99 a single entry is added for the rest, so 100 and 9999 both give 102.
  ASSERT_EQ(static_cast<std::size_t>(filter.count()), GetParam().count);
  EXPECT_EQ(filter.choice(0), "All");
  EXPECT_EQ(filter.choice(1), "Ungrouped");
  EXPECT_EQ(filter.choice(filter.count() - 1), GetParam().last);
  // Group 2 exists from a highest group of 2 on. Its index 3 confirms the rule of group number
  // plus one.
  if (GetParam().highest >= 2) {
    EXPECT_EQ(filter.choice(3), "Group 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Highest, GroupFilterChoices,
                         ::testing::Values(FilterChoicesCase{0, 2, "Ungrouped"}, FilterChoicesCase{1, 3, "Group 1"},
                                           FilterChoicesCase{98, 100, "Group 98"},
                                           FilterChoicesCase{99, 101, "Group 99"},
                                           FilterChoicesCase{100, 102, "*Max. exceeded*"},
                                           FilterChoicesCase{9999, 102, "*Max. exceeded*"}));

TEST_F(Grouping, OneSelectedRowFillsTheDetailFields) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"srv2"});
  EXPECT_EQ(set_.layClusterNodeNameField->value(), "srv2");
  EXPECT_EQ(set_.layClusterOTKNodeTypeField->value(), "component.Netware_Server");
  EXPECT_EQ(set_.layClusterNodeIPAddressField->value(), "192.168.7.9");
  EXPECT_TRUE(set_.layClusterNodeIPAddressField->active());
  EXPECT_EQ(set_.layClusterNodeGroupField->number(), 12);
  EXPECT_TRUE(set_.layClusterApply->active());
  // A cleared footer holds a single blank, not an empty string.
  EXPECT_EQ(footer(), " ");

  // Without this srv2 would stay selected beside hub, and the fields would show the state for
  // several rows.
  list().select(row_of("srv2"), false);
  select_rows({"hub"});
  EXPECT_EQ(set_.layClusterNodeIPAddressField->value(), " ");
  EXPECT_FALSE(set_.layClusterNodeIPAddressField->active());
  EXPECT_FALSE(set_.layClusterApply->active()) << "hub has no group field";
  EXPECT_FALSE(set_.layClusterReset->active());
  EXPECT_EQ(footer(), "Groupid field in schema not found.");
}

TEST_F(Grouping, SeveralRowsTakeOneNumberTogether) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"rtr-a", "srv2"});
  EXPECT_EQ(set_.layClusterNodeNameField->value(), " ");
  EXPECT_FALSE(set_.layClusterNodeNameField->active());
  EXPECT_FALSE(set_.layClusterOTKNodeTypeField->active());
  // The rows hold 3 and 12. With no common number to show, the field starts at 0 instead of taking
  // over one of them.
  EXPECT_EQ(set_.layClusterNodeGroupField->number(), 0);
  EXPECT_TRUE(set_.layClusterNodeGroupField->active());
  EXPECT_TRUE(set_.layClusterApply->active());

  set_.layClusterNodeGroupField->set_number(45);
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrOk);
  // The number is a trailer between double dashes. Only that part is replaced: "Router A--3--"
  // becomes "Router A--45--" and the text before it stays.
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--45--");
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server--45--");
  EXPECT_EQ(list().text(row_of("rtr-a")).substr(22, 3), " 45");
  EXPECT_TRUE(list().selected(row_of("rtr-a"))) << "rewritten rows stay selected";

  // Read back: a fresh load shows the numbers from the database.
  ASSERT_EQ(dialog_->layClusterListRefresh(), kVmrOk);
  EXPECT_EQ(list().text(row_of("srv2")).substr(22, 3), " 45");
}

TEST_F(Grouping, GroupZeroRemovesTheTrailer) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"rtr-b"});
  set_.layClusterNodeGroupField->set_number(0);
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrOk);
  // Zero takes away the dashes along with the number, so "Router B--3--" is left as plain "Router
  // B" and reads as ungrouped.
  EXPECT_EQ(stored_text("rtr-b", "_groupId_Layout"), "Router B");
}

TEST_F(Grouping, AnElementWithoutGroupFieldIsLeftWhileTheOthersAreSet) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"hub", "nomad"});
  set_.layClusterNodeGroupField->set_number(8);
  // The result tells that an element was left out, not that nothing was written: nomad does get
  // its number.
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrNothingDone);
  EXPECT_EQ(footer(), "One or more groupid fields not set: schema incorrect.");
  // This is what stored_text() gives for an element without the field. Apply must not add the
  // field to hub.
  EXPECT_EQ(stored_text("hub", "_groupId_Layout"), "(none)");
  EXPECT_EQ(stored_text("nomad", "_groupId_Layout"), "--8--");
}

TEST_F(Grouping, WritesOnlyTheGroupFieldAndKeepsPositionsMovedSinceTheList) {
  ASSERT_EQ(open(), kVmrOk);
  {
    otkdb_buffer buf;
    ASSERT_TRUE(otkdb_read("rtr-a", buf));
    // Moves rtr-a in the database after the dialog has read it, so the dialog's copy holds an old
    // position. Writing that copy back whole would undo the move.
    ASSERT_TRUE(otkdb_add_to_view(buf, "Campus", 777, 888, 0, 0, 0));
    ASSERT_TRUE(otkdb_update(buf));
  }
  select_rows({"rtr-a"});
  set_.layClusterNodeGroupField->set_number(6);
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrOk);
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--6--");
  EXPECT_EQ(stored_position("rtr-a", "Campus"), (std::vector<int>{777, 888, 0, 0, 0}));
  EXPECT_EQ(stored_text("rtr-a", "IP_Address"), "10.0.0.2");
}

TEST_F(Grouping, ApplyLeavesWhatAnotherProgramTookAwaySinceTheList) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"rtr-a", "rtr-b", "srv2"});
  // The number is entered before the other program's change, and the list is not refreshed
  // afterwards, so Apply works from rows that are out of date for two of the three elements.
  set_.layClusterNodeGroupField->set_number(45);
  {
    vmr_test::HeldChange change([] { return vmr_test::take_out_of_view("rtr-b", "Campus") && otkdb_delete("srv2"); });
    ASSERT_TRUE(change.commit());
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrOk);
  std::string errors = testing::internal::GetCapturedStderr();
  // An element that has gone is passed over without an error, and the result stays kVmrOk.
  EXPECT_EQ(errors.find("failed"), std::string::npos) << errors;
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--45--");
  // rtr-b still exists in the database, but Apply covers elements of the listed view, so it keeps
  // group 3.
  EXPECT_EQ(stored_text("rtr-b", "_groupId_Layout"), "Router B--3--") << "no longer in the list's view";
  EXPECT_EQ(stored_position("rtr-b", "Campus"), std::vector<int>{});
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "(unreadable)") << "not made again";
}

TEST_F(Grouping, AGroupThatDoesNotFitIsReportedAndTheRowsShowWhatIsStored) {
  // Stores an element named "full" in the view, with so little room left that a longer group field
  // is refused.
  ASSERT_TRUE(vmr_test::store_full_element("Campus", true));
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"full", "rtr-a"});
  // "Full" has no trailer yet, so "--999--" makes its field seven characters longer. The field of
  // rtr-a grows by two, from "--3--".
  set_.layClusterNodeGroupField->set_number(999);
  testing::internal::CaptureStderr();
  // One refused element makes the whole result a failure, although rtr-a is written.
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrFailed);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("otk_vmr error: Ostrak Manager data base write failed with rc = 5.\n"), std::string::npos)
      << errors;
  EXPECT_EQ(stored_text("full", "_groupId_Layout"), "Full");
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--999--") << "written beside the refused one";
  // The row goes back to the stored state, 0 for a field without a trailer, instead of keeping the
  // 999 that was asked for.
  EXPECT_EQ(list().text(row_of("full")).substr(22, 3), "  0");
  EXPECT_EQ(list().text(row_of("rtr-a")).substr(22, 3), "999");
}

// While it lives, this process writes as on a disk with no room left beyond
// a few kilobytes of any file: writes past that fail instead of ending it.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write call
    // returns an error that the program can report.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved_;
    // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft one
    // again without privileges.
    full.rlim_cur = kRoomBytes;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~FullDisk() {
    // The limit goes back before the signal handling, so that no write can meet the low limit
    // while the signal would end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  // Counts for the files this process writes, captured standard error included, so the messages a
  // case looks for must fit in this room as well.
  static constexpr rlim_t kRoomBytes = 2048;
  rlimit saved_{};
  sighandler_t previous_;
};

// Pairs a way to make writes fail with the error line and the notice expected from it. The fault
// is handed over as shared_ptr<void>, so a lock holder and a file size limit can share one table.
struct RefusedWriteCase {
  const char *name;
  // Makes the fault, which lasts as long as what it gives back.
  std::function<std::shared_ptr<void>(const vmr_test::TestEnvironment &)> fault;
  const char *error;
  const char *notice;
  friend void PrintTo(const RefusedWriteCase &c, std::ostream *out) { *out << c.name; }
};

class RefusedGroupWrite : public Grouping, public ::testing::WithParamInterface<RefusedWriteCase> {};

TEST_P(RefusedGroupWrite, IsReportedAndLeavesTheStoredGroups) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"rtr-a", "srv2"});
  set_.layClusterNodeGroupField->set_number(45);
  testing::internal::CaptureStderr();
  int result;
  {
    // The fault ends with this block. The database is read afterwards, when neither the lock nor
    // the size limit is in the way.
    auto fault = GetParam().fault(environment_);
    result = dialog_->layClusterApply(&set_);
  }
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, kVmrFailed);
  EXPECT_NE(errors.find(GetParam().error), std::string::npos) << errors;
  EXPECT_NE(recorded_notices().find(GetParam().notice), std::string::npos) << recorded_notices();
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--3--");
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server--12--");
  // The rows show what is stored, not the number that was not kept.
  EXPECT_EQ(list().text(row_of("rtr-a")).substr(22, 3), "  3");
  EXPECT_EQ(list().text(row_of("srv2")).substr(22, 3), " 12");
  EXPECT_TRUE(list().selected(row_of("rtr-a")) && list().selected(row_of("srv2")));
}

TEST_P(RefusedGroupWrite, UngroupAllIsReportedAndTheRowsShowTheStoredGroups) {
  // Filter 4 is group 3, so rtr-a and rtr-b are the rows that the ungrouping tries to change.
  ASSERT_EQ(open(3 + 1), kVmrOk);
  testing::internal::CaptureStderr();
  int result;
  {
    auto fault = GetParam().fault(environment_);
    result = dialog_->layClusterListResetGroup();
  }
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, kVmrFailed);
  EXPECT_NE(errors.find(GetParam().error), std::string::npos) << errors;
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A--3--");
  EXPECT_EQ(stored_text("rtr-b", "_groupId_Layout"), "Router B--3--");
  for (const char *name : {"rtr-a", "rtr-b"}) EXPECT_EQ(list().text(row_of(name)).substr(22, 3), "  3") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedGroupWrite,
    ::testing::Values(
        RefusedWriteCase{"LockHeldByAnotherProgram",
                         [](const vmr_test::TestEnvironment &environment) -> std::shared_ptr<void> {
                           auto holder = std::make_shared<vmr_test::LockHolder>(environment.database());
                           // An ASSERT would need a function returning void, and this lambda
                           // returns the holder.
                           EXPECT_TRUE(holder->held());
                           // The conversion to shared_ptr<void> keeps the deleter made for the
                           // holder, so its destructor still runs and frees the lock.
                           return holder;
                         },
                         "otk_vmr error: data base lock failed.\n", "Ostrak Manager database lock failed."},
        RefusedWriteCase{"FullDisk",
                         [](const vmr_test::TestEnvironment &) -> std::shared_ptr<void> {
                           // The expected error text stops before the return code, so the case
                           // does not depend on which code the failing write gives.
                           return std::make_shared<FullDisk>();
                         },
                         "otk_vmr error: Ostrak Manager data base write failed with rc = ",
                         "Ostrak Manager database write failed."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Grouping, UngroupAllChangesOnlyTheListedRows) {
  ASSERT_EQ(open(3 + 1), kVmrOk);
  ASSERT_EQ(listed_names(), (std::vector<std::string>{"rtr-a", "rtr-b"}));
  EXPECT_EQ(dialog_->layClusterListResetGroup(), kVmrOk);
  EXPECT_EQ(stored_text("rtr-a", "_groupId_Layout"), "Router A");
  EXPECT_EQ(stored_text("rtr-b", "_groupId_Layout"), "Router B");
  // srv2 and nomad have group numbers but are hidden by the filter, and the ungrouping works on
  // the listed rows.
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server--12--");
  EXPECT_EQ(stored_text("nomad", "_groupId_Layout"), "--7--");
  EXPECT_FALSE(set_.layClusterMainList->shown() == false);
}

TEST_F(Grouping, DeselectingTheOnlyRowGivesItTheTypedNumber) {
  ASSERT_EQ(open(7 + 1), kVmrOk);
  ASSERT_EQ(list().row_count(), 1);
  select_rows({"nomad"});
  set_.layClusterNodeGroupField->set_number(9);
  // The 9 has not been applied at this point. The deselect handler stores it for the row just left
  // and then blanks the fields.
  list().select(0, false);
  dialog_->layClusterListDeselect(0);
  EXPECT_EQ(stored_text("nomad", "_groupId_Layout"), "--9--");
  EXPECT_EQ(set_.layClusterNodeNameField->value(), " ");
}

TEST_F(Grouping, ResetShowsTheStoredNumberAgainAndWritesNothing) {
  ASSERT_EQ(open(), kVmrOk);
  select_rows({"srv2"});
  set_.layClusterNodeGroupField->set_number(77);
  // The 77 exists in the field alone. Reset puts the element's own number back over it.
  EXPECT_EQ(dialog_->layClusterReset(&set_), kVmrOk);
  EXPECT_EQ(set_.layClusterNodeGroupField->number(), 12);
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server--12--");
}

TEST_F(Grouping, AnEmptyViewGivesTheLayoutFooterAndNoList) {
  show("Quiet");
  EXPECT_EQ(open(), kVmrNothingDone);
  // The message goes to the Layout window's footer, not to that of the pop-up.
  EXPECT_EQ(layoutFrame_->left_footer(), "No elements in view.");
  EXPECT_EQ(list().row_count(), 0);
}

TEST_F(Grouping, RefreshAfterAnEmptyReadLeavesNoRowsOfTheOldGraph) {
  ASSERT_EQ(open(), kVmrOk);
  ASSERT_GT(list().row_count(), 0);
  show("Quiet");
  dialog_->layClusterListRefresh();
  EXPECT_EQ(list().row_count(), 0);
  // The graph is emptied along with the list, so the calls below have no elements of the former
  // view to write.
  EXPECT_EQ(dialog_->pOTKDigraph()->numberOfNodes(), 0u);
  // With nothing to work on both calls still return kVmrOk, and srv2 of the former view keeps its
  // group.
  EXPECT_EQ(dialog_->layClusterApply(&set_), kVmrOk);
  EXPECT_EQ(dialog_->layClusterListResetGroup(), kVmrOk);
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server--12--");
}

TEST_F(Grouping, FilterAndSortKeepTheGraphWithoutReadingAgain) {
  ASSERT_EQ(open(), kVmrOk);
  {
    otkdb_buffer buf;
    ASSERT_TRUE(otkdb_read("hub", buf));
    // Gives hub a group behind the dialog's back. The graph in memory still has it as ungrouped.
    ASSERT_TRUE(otkdb_set_property(buf, "_groupId_Layout", "--50--"));
    ASSERT_TRUE(otkdb_update(buf));
  }
  EXPECT_EQ(dialog_->layClusterListFilter(kClusterFilterUngrouped), kVmrOk);
  // hub is still listed as ungrouped, which shows that the filter works on the graph in memory. A
  // new read would find group 50 and drop the row.
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"ether", "hub", "server-with-a-long-na"}));
  EXPECT_EQ(dialog_->layClusterListSortBy(kClusterSortByIP), kVmrOk);
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"server-with-a-long-na", "ether", "hub"}));
  EXPECT_EQ(dialog_->layClusterListFilter(), kClusterFilterUngrouped);
  EXPECT_EQ(dialog_->layClusterListSortBy(), kClusterSortByIP);
}

// The group number the database holds for an element: its field's trailer, 0 without one.
int stored_group(const char *name) {
  const std::string text = stored_text(name, "_groupId_Layout");
  const std::size_t open = text.find("--");
  // In "Server--12--" the dashes are found at 6, so the number is read from 8 and atoi() stops at
  // the next dash, giving 12. A text without dashes, such as "(none)", gives 0.
  return open == std::string::npos ? 0 : std::atoi(text.c_str() + open + 2);
}

// srv2 is in group 12: after each row of keys what the field shows after Apply is what the database
// and the list hold, and a second Apply, untouched, keeps it.
TEST_F(Grouping, GroupIDShowsWhatTheDatabaseHolds) {
  ASSERT_EQ(open(), kVmrOk);
  xtest::show(*set_.layClusterPopup1);
  select_rows({"srv2"});
  trellik::NumericField &field = *set_.layClusterNodeGroupField;
  field.set_number(field.maximum());
  EXPECT_TRUE(xtest::shows_whole(field.control())) << "the highest group number shows whole";
  // Puts the stored number back after the width check, because the first row's expectation starts
  // from what the field shows.
  field.set_number(12);
  for (const vmr_test::TypedRow &row : vmr_test::typed_rows()) {
    SCOPED_TRACE(row.what);
    // Worked out before typing, since the expected number may depend on the one shown now.
    const int expected = row.expected(field, field.number());
    // Clears an earlier refusal, so that a message found below belongs to this row.
    set_.layClusterPopup1->set_left_footer(" ");
    vmr_test::type_row(field, row);
    if (row.refused) {
      EXPECT_EQ(set_.layClusterPopup1->left_footer(), vmr_test::refusal_footer(field));
    }
    // The second round presses Apply without touching the field, which must store the same number
    // again.
    for (int apply = 0; apply < 2; ++apply) {
      xtest::click(set_.layClusterApply->control());
      ASSERT_TRUE(xtest::wait_for([&] { return stored_group("srv2") == expected; }))
          << "apply " << apply << ": " << stored_text("srv2", "_groupId_Layout");
      EXPECT_EQ(field.value(), std::to_string(expected));
      const std::string shown = std::to_string(expected);
      // Pads to the three columns of the list: 12 gives one blank and "12".
      EXPECT_EQ(list().text(row_of("srv2")).substr(22, 3), std::string(3 - shown.size(), ' ') + shown);
    }
  }
}

TEST_F(Grouping, PointerAndKeysDriveSortApplyAndUngroup) {
  ASSERT_EQ(open(), kVmrOk);
  xtest::show(*set_.layClusterPopup1);
  xtest::click(set_.layClusterListSortBy->control());
  xtest::click(set_.layClusterListSortBy->choice_widget(kClusterSortByIP));
  ASSERT_TRUE(xtest::wait_for([&] { return dialog_->layClusterListSortBy() == kClusterSortByIP; }));
  EXPECT_EQ(listed_names().front(), "rtr-b");

  // Motif's multiple-selection list loses memory on pointer selection; the row is selected by the program.
  select_rows({"rtr-b"});
  xtest::focus(set_.layClusterNodeGroupField->control());
  // Emptied first, so that the typed 21 does not join the 3 shown for rtr-b.
  set_.layClusterNodeGroupField->set_value("");
  xtest::type("21");
  xtest::click(set_.layClusterApply->control());
  ASSERT_TRUE(xtest::wait_for([&] { return stored_text("rtr-b", "_groupId_Layout") == "Router B--21--"; }));
  // Row 0 is rtr-b, because the list is in address order by now.
  EXPECT_EQ(list().text(0).substr(22, 3), " 21");

  // The filter is "All" in this case, so srv2 loses its group too although it is not selected.
  xtest::click(set_.layClusterListResetGroup->control());
  ASSERT_TRUE(xtest::wait_for([&] { return stored_text("rtr-b", "_groupId_Layout") == "Router B"; }));
  EXPECT_EQ(stored_text("srv2", "_groupId_Layout"), "Server");
  // Both windows must be free again once the handlers are done; one left busy would go on refusing
  // the user.
  EXPECT_FALSE(layoutFrame_->busy());
  EXPECT_FALSE(set_.layClusterPopup1->busy());
}

}  // namespace
