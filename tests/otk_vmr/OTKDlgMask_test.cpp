// The netmask pop-up against a seeded view: the networks and masks listed,
// which octets can be edited, masks applied into the Layout graph and saved
// with the layout settings, read back after a restart.
#include "popup_fixture.h"

#include <Xm/Xm.h>

#include <filesystem>

#include "OTKDlgMask.h"
#include "typed_field_rows.h"
#include "vmr_results.h"

namespace {

using vmr_test::PopupFixture;
using vmr_test::stored_position;
using vmr_test::stored_text;

// The fixture calls the dialog's handlers directly for most tests, so the result codes can be
// checked. What they did is then read from three places: the widgets in set_, the mask list of the
// Layout graph, and the settings file.
class Netmask : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // here before layoutFrame_ and layout_ are used.
    if (IsSkipped() || HasFatalFailure()) return;
    // set_ refers to a global that outlives a single test, so the widgets may already exist; they
    // are built only while the pop-up pointer is null.
    if (!set_.layNetmaskPopup) set_.objects_initialize(layoutFrame_);
    dialog_ = layout_->pOTKDlgMask();
  }

  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when the pop-up may never have been built, hence
    // the null check.
    if (set_.layNetmaskPopup) set_.layNetmaskPopup->hide();
    PopupFixture::TearDown();
  }

  int open() { return dialog_->init(&main_, layout_.get(), nullptr, &set_); }

  trellik::ScrollList &list() { return *set_.layNetmaskMainList; }

  int row_of(const std::string &network) {
    for (int row = 0; row < list().row_count(); ++row)
      if (list().text(row).compare(0, network.size() + 1, network + " ") == 0) return row;
    return -1;
  }

  // Selects the row and then calls the selection handler itself, which fills the octet fields. A
  // failed assertion here leaves only this helper; the calling test goes on.
  void choose(const std::string &network) {
    int row = row_of(network);
    ASSERT_GE(row, 0) << network;
    list().select(row, true);
    dialog_->layNetmaskListSelect(row);
  }

  // The order is that of the octets, so index 0 is the first octet and index 3 the last. Other
  // helpers and the class cases rely on this.
  std::vector<trellik::NumericField *> mask_fields() {
    return {set_.layCircFirstNetmask, set_.layCircSecondNetmask, set_.layCircThirdNetmask, set_.layCircFourthNetmask};
  }

  // Takes at most four texts, since the index is not checked. The values are set by the program,
  // without key events, and reach the graph only through Apply.
  void type_mask(std::initializer_list<const char *> octets) {
    std::size_t i = 0;
    for (const char *octet : octets) mask_fields()[i++]->set_value(octet);
  }

  // Joins the four fields with dots as they are displayed, so typed values that were not applied
  // show up here too.
  std::string shown_mask() {
    std::string text;
    for (trellik::TextField *field : mask_fields()) text += (text.empty() ? "" : ".") + field->value();
    return text;
  }

  // The masks the Layout graph keeps, "network mask" each.
  std::vector<std::string> kept_masks() {
    std::vector<std::string> kept;
    for (KWObject *object : *layout_->pOTKDigraph()->pCGraph()->pSubnetMaskDList()) {
      // The cast is unchecked: it relies on the list holding nothing but KWIPAddress entries.
      auto *entry = static_cast<KWIPAddress *>(object);
      kept.push_back(entry->ipAddressText() + " " + entry->subnetMaskText());
    }
    return kept;
  }

  std::string settings_file() { return main_.pLayoutModelFile()->pString(); }

  // A file that cannot be opened gives an empty string, so a search in it finds nothing.
  std::string settings_text() {
    std::ifstream in(settings_file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  otkdlgmask_layNetmaskPopup_objects &set_ = Otkdlgmask_layNetmaskPopup;
  OTKDlgMask *dialog_ = nullptr;
};

TEST_F(Netmask, ListsEachNetworkOfTheViewWithItsClassMask) {
  ASSERT_EQ(open(), kVmrOk);
  // hub's 0.0.0.0 is an element without an address: it gives no network.
  ASSERT_EQ(list().row_count(), 3);
  EXPECT_EQ(list().text(0).substr(0, 30), "10.0.0.0          255.0.0.0   ");
  EXPECT_EQ(list().text(1).substr(0, 30), "129.146.0.0       255.255.0.0 ");
  EXPECT_EQ(list().text(2).substr(0, 32), "192.168.7.0       255.255.255.0 ");
  EXPECT_EQ(row_of("0.0.0.0"), -1);
  // The rows run far beyond the mask, which is why the checks above compare only their beginnings.
  EXPECT_EQ(list().text(0).size(), 254u);
  EXPECT_EQ(list().row_style(0), trellik::TextStyle::fixed);
  EXPECT_TRUE(list().selected(0));
  EXPECT_EQ(set_.layCircFirstIPNet->value(), "10");
  EXPECT_EQ(shown_mask(), "255.0.0.0");
  EXPECT_EQ(layout_->pOTKDigraph()->layoutStyle(), KW_STYLE_CIRCULAR) << "opening leaves the Layout graph circular";
}

// Only the second and third octets vary between the classes; the first is locked and the fourth is
// open in each case.
struct ClassCase {
  const char *network;
  bool second_editable;
  bool third_editable;
  int caret;  // the mask field that takes the caret, 1 to 3
};

class NetmaskClass : public Netmask, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(NetmaskClass, OnlyTheVariableOctetsCanBeEdited) {
  ASSERT_EQ(open(), kVmrOk);
  xtest::show(*set_.layNetmaskPopup);
  choose(GetParam().network);
  EXPECT_TRUE(set_.layCircFirstNetmask->read_only());
  EXPECT_EQ(!set_.layCircSecondNetmask->read_only(), GetParam().second_editable);
  EXPECT_EQ(!set_.layCircThirdNetmask->read_only(), GetParam().third_editable);
  EXPECT_FALSE(set_.layCircFourthNetmask->read_only());
  for (trellik::TextField *field : {set_.layCircFirstIPNet, set_.layCircSecondIPNet, set_.layCircThirdIPNet,
                                    set_.layCircFourthIPNet})
    EXPECT_TRUE(field->read_only());
  Widget caret = mask_fields()[GetParam().caret]->control();
  // Focus arrives through X events, so it is waited for and not checked at once.
  EXPECT_TRUE(xtest::wait_for([&] { return XmGetFocusWidget(caret) == caret; }));
}

// In each case the caret belongs in the first octet that can be edited, just after the fixed part
// of the class mask.
INSTANTIATE_TEST_SUITE_P(Classes, NetmaskClass,
                         ::testing::Values(ClassCase{"192.168.7.0", false, false, 3},
                                           ClassCase{"129.146.0.0", false, true, 2},
                                           ClassCase{"10.0.0.0", true, true, 1}));

TEST_F(Netmask, ApplyKeepsTheMaskInTheLayoutGraphAndSavesTheSettings) {
  ASSERT_EQ(open(), kVmrOk);
  choose("129.146.0.0");
  type_mask({"255", "255", "256", "300"});
  EXPECT_EQ(dialog_->layNetmaskApply(&set_), kVmrOk);
  EXPECT_EQ(shown_mask(), "255.255.255.255") << "octets beyond 255 are brought back to 255";
  // Column 18 is where the mask starts, and 15 is the length of the longest dotted mask.
  EXPECT_EQ(list().text(row_of("129.146.0.0")).substr(18, 15), "255.255.255.255");
  // Comparing the whole list also shows that the networks not applied have no entry.
  EXPECT_EQ(kept_masks(), (std::vector<std::string>{"129.146.0.0 255.255.255.255"}));
  EXPECT_NE(settings_text().find("129.146.0.0 255.255.255.255"), std::string::npos);

  // A network the Layout graph holds has its mask replaced, not added again.
  type_mask({"255", "255", "252", "0"});
  EXPECT_EQ(dialog_->layNetmaskApply(&set_), kVmrOk);
  EXPECT_EQ(kept_masks(), (std::vector<std::string>{"129.146.0.0 255.255.252.0"}));
  EXPECT_EQ(set_.layNetmaskPopup->left_footer(), " ");
}

TEST_F(Netmask, ApplyWithTheOctetsUnchangedWritesNoSettingsFile) {
  ASSERT_EQ(open(), kVmrOk);
  choose("10.0.0.0");
  // An unchanged mask still counts as success, unlike an Apply without a selected row, which
  // returns kVmrNothingDone.
  EXPECT_EQ(dialog_->layNetmaskApply(&set_), kVmrOk);
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
  EXPECT_TRUE(kept_masks().empty());
}

TEST_F(Netmask, AMaskShowsAgainAtTheNextOpeningAndAfterARestart) {
  ASSERT_EQ(open(), kVmrOk);
  choose("10.0.0.0");
  type_mask({"255", "255", "240", "0"});
  ASSERT_EQ(dialog_->layNetmaskApply(&set_), kVmrOk);

  ASSERT_EQ(open(), kVmrOk);
  choose("10.0.0.0");
  EXPECT_EQ(shown_mask(), "255.255.240.0");

  // A new Layout dialog reads its graph from the settings file.
  pOTKDlgLayoutGlobal = nullptr;
  // The new dialog is constructed before the assignment destroys the old one. The global is null
  // meanwhile and is set again only after init succeeds, so it does not point at a destroyed
  // dialog.
  layout_ = std::make_unique<OTKDlgLayout>();
  ASSERT_EQ(layout_->init(&main_, 0, nullptr), kVmrOk);
  pOTKDlgLayoutGlobal = layout_.get();
  // The earlier pointer came from the replaced layout dialog, so it has to be fetched again before
  // open().
  dialog_ = layout_->pOTKDlgMask();
  ASSERT_EQ(open(), kVmrOk);
  choose("10.0.0.0");
  EXPECT_EQ(shown_mask(), "255.255.240.0");
  choose("192.168.7.0");
  EXPECT_EQ(shown_mask(), "255.255.255.0") << "other networks keep their class mask";
}

TEST_F(Netmask, ResetShowsTheStoredMaskAndDefaultsBringsBackTheClassMask) {
  ASSERT_EQ(open(), kVmrOk);
  choose("192.168.7.0");
  type_mask({"255", "255", "255", "192"});
  ASSERT_EQ(dialog_->layNetmaskApply(&set_), kVmrOk);
  // This mask is typed but not applied, so Reset must return to the applied 192, neither keeping
  // the 7 nor falling back to the class mask's 0.
  type_mask({"255", "255", "255", "7"});
  EXPECT_EQ(dialog_->layNetmaskReset(&set_), kVmrOk);
  EXPECT_EQ(shown_mask(), "255.255.255.192");

  EXPECT_EQ(dialog_->layNetmaskDefaults(&set_), kVmrOk);
  EXPECT_EQ(shown_mask(), "255.255.255.0");
  // Defaults keeps the network's entry and stores the class mask in it; the entry is not removed.
  EXPECT_EQ(kept_masks(), (std::vector<std::string>{"192.168.7.0 255.255.255.0"}));
  EXPECT_NE(settings_text().find("192.168.7.0 255.255.255.0"), std::string::npos);
}

TEST_F(Netmask, NothingHappensWithoutASelectedRow) {
  ASSERT_EQ(open(), kVmrOk);
  choose("10.0.0.0");
  type_mask({"255", "255", "252", "0"});
  // Row 0 is 10.0.0.0. The changed octets stay in the fields, so Apply has something to write and
  // only the missing selection holds it back.
  list().select(0, false);
  EXPECT_EQ(dialog_->layNetmaskApply(&set_), kVmrNothingDone);
  EXPECT_EQ(dialog_->layNetmaskDefaults(&set_), kVmrNothingDone);
  EXPECT_TRUE(kept_masks().empty());
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(Netmask, AViewWithoutAddressesGivesTheNoticeAndNoList) {
  show("NoAddress");
  EXPECT_EQ(open(), kVmrNothingDone);
  EXPECT_EQ(list().row_count(), 0);
  // The record holds each notice on one line, line feeds escaped.
  EXPECT_NE(recorded_notices().find("None of the nodes in this view have valid IP addresses. \\n"
                                    "The Netmask dialog will not be displayed."),
            std::string::npos);
}

TEST_F(Netmask, AnEmptyViewGivesTheLayoutFooter) {
  show("Quiet");
  EXPECT_EQ(open(), kVmrNothingDone);
  EXPECT_EQ(layoutFrame_->left_footer(), "No elements in view.");
  EXPECT_EQ(list().row_count(), 0);
}

TEST_F(Netmask, TypedOctetsAndButtonsDriveTheMask) {
  ASSERT_EQ(open(), kVmrOk);
  xtest::show(*set_.layNetmaskPopup);
  // Motif's list loses memory on pointer selection; the row is selected by the program.
  choose("192.168.7.0");
  // The field is emptied first so that the typed digits make up the whole octet and do not join
  // the 0 already there.
  set_.layCircFourthNetmask->set_value("");
  xtest::focus(set_.layCircFourthNetmask->control());
  xtest::type("248");
  xtest::click(set_.layNetmaskApply->control());
  ASSERT_TRUE(xtest::wait_for([&] { return !kept_masks().empty(); }));
  EXPECT_EQ(kept_masks(), (std::vector<std::string>{"192.168.7.0 255.255.255.248"}));
  xtest::click(set_.layNetmaskDefaults->control());
  // The entry from Apply is still in the list, so the wait is for its new text and not for the
  // list to fill.
  ASSERT_TRUE(xtest::wait_for([&] { return kept_masks().front() == "192.168.7.0 255.255.255.0"; }));
}

// An octet of the mask that a text "network mask" gives the network, or -1.
int octet_of(const std::string &text, const std::string &network, int octet) {
  std::size_t at = text.find(network + " ");
  if (at == std::string::npos) return -1;
  std::istringstream mask(text.substr(at + network.size() + 1));
  int value = -1;
  char dot = 0;
  for (int i = 0; i <= octet; ++i) {
    if (i > 0) mask >> dot;
    mask >> value;
  }
  return value;
}

// Each editable octet of a class A mask, each row of keys: the octet shows what the Layout graph and
// the settings file then hold, and a second Apply, untouched, keeps it. The pop-up has no footer: the
// Layout window's says what the octet takes.
TEST_F(Netmask, EveryMaskOctetShowsWhatIsKept) {
  ASSERT_EQ(open(), kVmrOk);
  xtest::show(*set_.layNetmaskPopup);
  choose("10.0.0.0");
  // Starts at the second octet because the first is read-only.
  for (int octet = 1; octet < 4; ++octet) {
    trellik::NumericField &field = *mask_fields()[static_cast<std::size_t>(octet)];
    field.set_number(field.maximum());
    EXPECT_TRUE(xtest::shows_whole(field.control())) << "255 shows whole";
    for (const vmr_test::TypedRow &row : vmr_test::typed_rows()) {
      SCOPED_TRACE("octet " + std::to_string(octet + 1) + ": " + row.what);
      // This must come before the typing, because the expected value is worked out from the number
      // the field holds now, left by the row before.
      const int expected = row.expected(field, field.number());
      // Blanked for each row, so that a refusal found below cannot be left over from an earlier
      // one.
      layoutFrame_->set_left_footer(" ");
      vmr_test::type_row(field, row);
      if (row.refused) {
        EXPECT_EQ(layoutFrame_->left_footer(), vmr_test::refusal_footer(field));
      }
      for (int apply = 0; apply < 2; ++apply) {
        xtest::click(set_.layNetmaskApply->control());
        std::string kept;
        ASSERT_TRUE(xtest::wait_for([&] {
          kept = kept_masks().empty() ? "" : kept_masks().front();
          return octet_of(kept, "10.0.0.0", octet) == expected;
        })) << "apply " << apply << ": " << kept;
        EXPECT_EQ(octet_of(settings_text(), "10.0.0.0", octet), expected) << "apply " << apply;
        // Comparing text and not numbers means that 7 must show as "7", without leading zeros or
        // blanks.
        EXPECT_EQ(field.value(), std::to_string(expected)) << "apply " << apply;
      }
    }
  }
}

}  // namespace
