// The Layout window's "Groups..." and "Netmask..." buttons with the console
// on the display: the pop-ups open pinned with the view's rows and every
// text whole, a view without addresses gives its notice, and the grouping
// pop-up refuses to write once the console shows another view.
#include "xtest_driver.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OTKDigraph.h"
#include "OTKDlgCluster.h"
#include "OTKDlgLayout.h"
#include "OTKDlgMask.h"
#include "OTKMain.h"
#include "console_harness.h"
#include "otkdlglayout_popup1_objects.h"
#include "vmr_results.h"
#include "vmr_test_support.h"

namespace {

// These return references to the global widget structures, so each call sees the widgets as they
// are now, including those made after the suite's set-up.
otkdlglayout_popup1_objects &L() { return Otkdlglayout_popup1; }
otkdlgcluster_layClusterPopup1_objects &G() { return Otkdlgcluster_layClusterPopup1; }
otkdlgmask_layNetmaskPopup_objects &M() { return Otkdlgmask_layNetmaskPopup; }

// One Layout window for the process (ctest runs each case alone): the program makes its windows once.
class LayoutPopups : public ::testing::Test {
 protected:
  // Each early return leaves the later pointers null. SetUp() turns that into a skip, so a machine
  // without a display reports skipped cases and no crash.
  static void SetUpTestSuite() {
    if (!xtest::open_display()) return;
    environment_ = new vmr_test::TestEnvironment;
    notices_ = environment_->home() + "/notices";
    ::setenv("TRELLIK_NOTICE_RECORD", notices_.c_str(), 1);
    ::setenv("TRELLIK_NOTICE_ANSWERS", (environment_->home() + "/answers").c_str(), 1);
    // The answers file is in place before any window object is made, so a notice raised as early
    // as the dialog's init() can already find its answer.
    std::ofstream(environment_->home() + "/answers") << "Ok\n";
    if (!environment_->load("grouping.otk") || !otkdb_open()) return;
    console_ = new otk_testing::ConsoleWindow({"-title", "Console (joe): Campus"});
    main_ = new OTKMain;
    main_->readHomeDirectory();
    main_->readDefaultFileNames();
    main_->pOTKUserName()->pString("joe");
    main_->pOTKConsole()->init("joe");
    dialog_ = new OTKDlgLayout;
    // After a failed init() dialog_ is set all the same, which is why SetUp() also looks at the
    // window's popup1.
    if (dialog_->init(main_, 0, nullptr) != kVmrOk) return;
    dialog_->openTailorDialog(KW_STYLE_CIRCULAR);
    xtest::show(*L().popup1);
    // No window manager places the pop-ups: keep them off the Layout window.
    L().popup1->move(700, 500);
    xtest::settle();
  }

  static void TearDownTestSuite() {
    // The dialog was initialised with main_, so it goes first. Deleting the pointers that an early
    // return left null does nothing.
    delete dialog_;
    delete main_;
    delete console_;
    delete environment_;
    ::unsetenv("TRELLIK_NOTICE_RECORD");
    ::unsetenv("TRELLIK_NOTICE_ANSWERS");
  }

  void SetUp() override {
    if (!dialog_ || !L().popup1) GTEST_SKIP() << "no X display or no Layout window";
    // Two of the cases end or pass through the view NoAddress. Sending the title again gives every
    // case the view Campus, even when several run in one process.
    ASSERT_TRUE(console_->send("title Console (joe): Campus"));
  }

  static std::string recorded_notices() {
    // The file is read from its start on each call, so the text holds all notices recorded so far.
    // A file that does not exist yet gives an empty text.
    std::ifstream in(notices_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static vmr_test::TestEnvironment *environment_;
  static otk_testing::ConsoleWindow *console_;
  static OTKMain *main_;
  static OTKDlgLayout *dialog_;
  static std::string notices_;
};

vmr_test::TestEnvironment *LayoutPopups::environment_ = nullptr;
otk_testing::ConsoleWindow *LayoutPopups::console_ = nullptr;
OTKMain *LayoutPopups::main_ = nullptr;
OTKDlgLayout *LayoutPopups::dialog_ = nullptr;
std::string LayoutPopups::notices_;

// Checks the "Cluster By:" box that makes the button active, then presses the button.
void press_cluster_button(int box, trellik::Button *button) {
  // A button that is active already is pressed without touching its box, as in the second
  // open_netmask() of the netmask case.
  if (!button->active()) {
    xtest::click(L().layCircClusterMethod->choice_widget(box));
    // The click reaches the program as an X event, so the button becomes active only some time
    // later. A failed assertion here leaves this helper only, not the test that called it.
    ASSERT_TRUE(xtest::wait_for([&] { return button->active(); }));
  }
  xtest::click(button->control());
}

// Box 0 belongs to the netmask button and box 1 to the groups button. Another order of the choices
// would leave the wrong button active and let the wait above run out.
void open_netmask() { press_cluster_button(0, L().layCircNetmaskButton); }
void open_groups() { press_cluster_button(1, L().layCircClusterButton); }

TEST_F(LayoutPopups, NetmaskOpensPinnedWithTheViewsNetworks) {
  open_netmask();
  ASSERT_TRUE(xtest::wait_for([] { return M().layNetmaskPopup->shown(); }));
  EXPECT_TRUE(M().layNetmaskPopup->pinned());
  EXPECT_EQ(M().layNetmaskMainList->row_count(), 3) << "three networks; hub's 0.0.0.0 is none";
  EXPECT_FALSE(L().popup1->busy());
  // Comparing with an empty list, and not just its size, makes a failure print the texts that are
  // cut.
  EXPECT_EQ(xtest::cut_texts(*M().layNetmaskPopup), std::vector<std::string>{});

  // Pressed again on a view without addresses: the notice, and the pop-up goes.
  ASSERT_TRUE(console_->send("title Console (joe): NoAddress"));
  open_netmask();
  // The pop-up is still shown from the first half of the test, so the wait is for it to go. The
  // notice is looked up only after that.
  ASSERT_TRUE(xtest::wait_for([] { return !M().layNetmaskPopup->shown(); }));
  EXPECT_FALSE(M().layNetmaskPopup->pinned());
  EXPECT_NE(recorded_notices().find("None of the nodes in this view have valid IP addresses."), std::string::npos);
}

TEST_F(LayoutPopups, GroupsOpensOnceGroupClusteringIsChecked) {
  // This holds only while no earlier case in the same process has checked the group box, as the
  // Layout window is shared by the suite.
  EXPECT_FALSE(L().layCircClusterButton->active());
  open_groups();
  ASSERT_TRUE(xtest::wait_for([] { return G().layClusterPopup1->shown(); }));
  EXPECT_TRUE(G().layClusterPopup1->pinned());
  EXPECT_EQ(G().layClusterMainList->row_count(), 7);
  EXPECT_EQ(xtest::cut_texts(*G().layClusterPopup1), std::vector<std::string>{});
  EXPECT_EQ(dialog_->pOTKDigraph()->pCGraph()->pCTailor()->clusterByGroupID(), 1);
}

TEST_F(LayoutPopups, GroupingRefusesToWriteOnceTheConsoleShowsAnotherView) {
  open_groups();
  ASSERT_TRUE(xtest::wait_for([] { return G().layClusterPopup1->shown(); }));
  OTKDlgCluster *grouping = dialog_->pOTKDlgCluster();
  // The row is selected in the widget and the dialog's handler is then called directly, so the
  // grouping has its row before the console's title changes.
  G().layClusterMainList->select(0, true);
  grouping->layClusterListSelect(kFirstSelectedRow);
  G().layClusterNodeGroupField->set_number(33);
  // The view changes between the selection and Apply, so the list on the screen belongs to Campus
  // while the console already shows NoAddress.
  ASSERT_TRUE(console_->send("title Console (joe): NoAddress"));
  xtest::click(G().layClusterApply->control());
  // A single space is the footer's idle text, so any other text ends the wait. The exact wording
  // is compared afterwards, which gives a readable failure.
  ASSERT_TRUE(xtest::wait_for([] { return G().layClusterPopup1->left_footer() != " "; }));
  EXPECT_EQ(G().layClusterPopup1->left_footer(),
            "The console shows another view since the list was read. Press \"Refresh List\".");
  xtest::settle();
  EXPECT_EQ(xtest::cut_texts(*G().layClusterPopup1), std::vector<std::string>{}) << "the footer shows whole";
  EXPECT_EQ(vmr_test::stored_text("ether", "_groupId_Layout"), "");

  // Neither the row nor the number is entered again. Going back to Campus is enough for the same
  // Apply to write 33 as "--33--", so the refusal came from the view alone.
  ASSERT_TRUE(console_->send("title Console (joe): Campus"));
  xtest::click(G().layClusterApply->control());
  ASSERT_TRUE(xtest::wait_for([] { return vmr_test::stored_text("ether", "_groupId_Layout") == "--33--"; }));
}

}  // namespace
