// The Layout window and the About pop-up as they are created, before the
// dialog fills them: every control's kind, label, choices, range, initial
// value and state, and where the "Cluster By:" controls stand.
#include "xtest_driver.h"

#include <functional>
#include <string>
#include <vector>

#include "control_set_key.h"
#include "otkdlgabout_popup1_objects.h"
#include "otkdlglayout_popup1_objects.h"
#include "vmr_pictures.h"

namespace {

using Control = std::function<trellik::Object *()>;

// Names the first type that matches, so order decides the answer: a type derived from another one
// listed here has to be tested before its base, or it would be reported as the base. A null object
// fails all the casts and comes back as "?".
std::string kind_of(trellik::Object *object) {
  if (auto *choice = dynamic_cast<trellik::Choice *>(object)) {
    if (choice->kind() == trellik::ChoiceKind::stack) return "stack choice";
    if (choice->kind() == trellik::ChoiceKind::exclusive) return "exclusive choice";
    // Reached by any choice that is neither stack nor exclusive, so a further kind would also be
    // reported as check boxes until it gets its own test here.
    return "check boxes";
  }
  if (dynamic_cast<trellik::NumericField *>(object)) return "numeric field";
  if (dynamic_cast<trellik::TextField *>(object)) return "text field";
  if (dynamic_cast<trellik::Slider *>(object)) return "slider";
  if (dynamic_cast<trellik::Button *>(object)) return "button";
  if (dynamic_cast<trellik::Message *>(object)) return "label";
  if (dynamic_cast<trellik::Panel *>(object)) return "panel";
  if (dynamic_cast<trellik::Frame *>(object)) return "frame";
  return "?";
}

// Keeps the choices in index order, since the table compares whole vectors and a swapped pair
// would fail. An object that is not a choice gives an empty vector, which equals kNone; a choice
// with one blank label gives a vector of one element and does not.
std::vector<std::string> choices_of(trellik::Object *object) {
  std::vector<std::string> texts;
  if (auto *choice = dynamic_cast<trellik::Choice *>(object))
    for (int i = 0; i < choice->count(); ++i) texts.push_back(choice->choice(i));
  return texts;
}

// The value a control shows: a choice's value, a slider's or numeric field's number, a text.
std::string value_of(trellik::Object *object) {
  // Numbers become decimal text so that one string field of the table can serve choices, numeric
  // fields, sliders and texts. The numeric field is asked before the text field, as in kind_of.
  // Buttons, panels and frames hold no value and fall through to the empty string.
  if (auto *choice = dynamic_cast<trellik::Choice *>(object)) return std::to_string(choice->value());
  if (auto *number = dynamic_cast<trellik::NumericField *>(object)) return std::to_string(number->number());
  if (auto *field = dynamic_cast<trellik::TextField *>(object)) return field->value();
  if (auto *slider = dynamic_cast<trellik::Slider *>(object)) return std::to_string(slider->value());
  if (auto *message = dynamic_cast<trellik::Message *>(object)) return message->text();
  return "";
}

std::string label_of(trellik::Object *object) {
  // A label control answers here as an item and in value_of through its text, which is why rows
  // such as message1 carry the same words in both columns.
  if (auto *item = dynamic_cast<trellik::Item *>(object)) return item->label();
  if (auto *frame = dynamic_cast<trellik::Frame *>(object)) return frame->title();
  return "";
}

std::string range_of(trellik::Object *object) {
  // Joins the limits with a hyphen: a slider from 1 to 20 gives "1-20", the text the
  // laySymmEpsilon row expects. Controls that are neither sliders nor numeric fields have no
  // limits to report and give an empty string.
  if (auto *slider = dynamic_cast<trellik::Slider *>(object))
    return std::to_string(slider->minimum()) + "-" + std::to_string(slider->maximum());
  if (auto *number = dynamic_cast<trellik::NumericField *>(object))
    return std::to_string(number->minimum()) + "-" + std::to_string(number->maximum());
  return "";
}

// One row of the table: how to reach a control, and what the helper functions above must return
// for it. The helpers return std::string, so comparing them with these C strings compares the
// characters, not the pointers.
struct ControlCase {
  const char *name;
  // A function rather than a pointer, because googletest builds the table while it registers the
  // tests, before SetUpTestSuite has created any control. A pointer read that early would not be
  // the created control; the call is made inside the test body.
  Control control;
  const char *kind;
  const char *label;
  std::vector<std::string> choices;
  const char *range;
  const char *value;
  bool active;
  // Found by googletest when it prints a parameter, so a failure shows the control's name. Without
  // it the struct would be printed as raw bytes.
  friend void PrintTo(const ControlCase &c, std::ostream *out) { *out << c.name; }
};

// Returns the program-wide object itself, so the tests in this program that go through it look at
// the same set of controls, and a change made by one would be seen by those that run later.
otkdlglayout_popup1_objects &L() { return Otkdlglayout_popup1; }
otkdlgabout_popup1_objects &A() { return Otkdlgabout_popup1_objects; }

// Creates both windows once per suite and lets the tests only read them. LayoutControls inherits
// the static set-up, and googletest runs it for each suite, so a run of all tests here calls it
// twice on the same two global objects.
class ControlSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // With no display nothing is created and the control pointers must not be used; the display
    // check in SetUp, which runs before each test body, covers that case.
    if (!xtest::open_display()) return;
    // The key has to exist before the objects are initialized: the tests look up each control's
    // owner under INSTANCE, and nothing in the tests stores that data, so it must be attached
    // during creation. A key assigned afterwards would find nothing.
    INSTANCE = trellik::create_key();
    L().objects_initialize(nullptr);
    // Comes second because it is handed the Layout frame, which the call before it creates.
    A().objects_initialize(L().popup1);
  }
  void SetUp() override { REQUIRE_DISPLAY(); }
};

class LayoutControls : public ControlSet, public ::testing::WithParamInterface<ControlCase> {};

// Runs once per row of the table. The checks after the null test are expectations, so one run
// reports all the columns in which a control differs.
TEST_P(LayoutControls, HaveTheirKindLabelRangeAndInitialValue) {
  const ControlCase &c = GetParam();
  trellik::Object *object = c.control();
  // Must stop the test here: kind_of and its companions accept a null pointer, but the checks of
  // state, help key and key data further down dereference it.
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(kind_of(object), c.kind);
  EXPECT_EQ(label_of(object), c.label);
  EXPECT_EQ(choices_of(object), c.choices);
  EXPECT_EQ(range_of(object), c.range);
  EXPECT_EQ(value_of(object), c.value);
  EXPECT_EQ(object->active(), c.active);
  // The help key and the owner are the same for all rows, so they are not columns of the table. A
  // control added to the table must therefore carry this help key and lead back to the Layout
  // objects through INSTANCE.
  EXPECT_EQ(object->help_key(), "vmr:layoutWindow");
  EXPECT_EQ(object->key_data(INSTANCE), &L());
}

// The choices column for controls that offer none.
const std::vector<std::string> kNone;

// The frame's title and each item's label; a button's label is its text.
INSTANTIATE_TEST_SUITE_P(
    Window, LayoutControls,
    ::testing::Values(
        ControlCase{"popup1", [] { return L().popup1; }, "frame", "Vimmar", kNone, "", "", true},
        ControlCase{"controls1", [] { return L().controls1; }, "panel", "", kNone, "", "", true},
        ControlCase{"setting1", [] { return L().setting1; }, "stack choice", "Layout Style:",
                    {"Hierarchical", "Circular", "Symmetric"}, "", "0", true},
        ControlCase{"setting2", [] { return L().setting2; }, "check boxes", "", {"Layout All Views"}, "", "0", true},
        ControlCase{"controls2", [] { return L().controls2; }, "panel", "", kNone, "", "", true},
        ControlCase{"layCircNodeSpaceSpin", [] { return L().layCircNodeSpaceSpin; }, "slider", "Node Frame Percent:",
                    kNone, "0-300", "0", true},
        ControlCase{"message1", [] { return L().message1; }, "label", "Grouping Options:", kNone, "",
                    "Grouping Options:", true},
        ControlCase{"layCircDegreeEntry", [] { return L().layCircDegreeEntry; }, "numeric field", "Edge Degree:",
                    kNone, "0-50", "0", true},
        ControlCase{"layCircClusterMethod", [] { return L().layCircClusterMethod; }, "check boxes", "Cluster By:",
                    {"IP Address", "Group ID"}, "", "0", true},
        ControlCase{"layCircNetmaskButton", [] { return L().layCircNetmaskButton; }, "button", "Netmask...", kNone,
                    "", "", true},
        ControlCase{"layCircClusterButton", [] { return L().layCircClusterButton; }, "button", "Groups...", kNone,
                    "", "", false},
        ControlCase{"layCircApply", [] { return L().layCircApply; }, "button", "Apply", kNone, "", "", true},
        ControlCase{"layCircReset", [] { return L().layCircReset; }, "button", "Reset", kNone, "", "", true},
        ControlCase{"layCircDefaults", [] { return L().layCircDefaults; }, "button", "Defaults", kNone, "", "", true},
        ControlCase{"layCircUndo", [] { return L().layCircUndo; }, "button", "Undo", kNone, "", "", false},
        ControlCase{"layCircAbout", [] { return L().layCircAbout; }, "button", "About...", kNone, "", "", true},
        ControlCase{"controls3", [] { return L().controls3; }, "panel", "", kNone, "", "", true},
        ControlCase{"layHierOrientation", [] { return L().layHierOrientation; }, "exclusive choice",
                    "Level Orientation:", {"Horizontal", "Vertical"}, "", "0", true},
        ControlCase{"layHierJustification", [] { return L().layHierJustification; }, "exclusive choice",
                    "Level Alignment:", {"Top", "Center", "Bottom"}, "", "0", true},
        ControlCase{"layHierLevelFrameSpin", [] { return L().layHierLevelFrameSpin; }, "slider",
                    "Level Frame Percent:", kNone, "0-300", "0", true},
        ControlCase{"layHierNodeFrameSpin", [] { return L().layHierNodeFrameSpin; }, "slider", "Node Frame Percent:",
                    kNone, "0-300", "0", true},
        ControlCase{"layHierMinSlopeSpin", [] { return L().layHierMinSlopeSpin; }, "numeric field",
                    "Minimum Slope:", kNone, "0-9999", "0", true},
        ControlCase{"layHierStretchBuses", [] { return L().layHierStretchBuses; }, "exclusive choice", "Bus Size:",
                    {"Wide", "Narrow", "As Is"}, "", "0", true},
        ControlCase{"layHierStaggerEndNodes", [] { return L().layHierStaggerEndNodes; }, "check boxes",
                    "Stagger End Nodes:", {" "}, "", "0", true},
        ControlCase{"layHierStaggerEndNodesBy", [] { return L().layHierStaggerEndNodesBy; }, "numeric field", "",
                    kNone, "0-512", "32", true},
        ControlCase{"layHierPixelMessage", [] { return L().layHierPixelMessage; }, "label", "pixels", kNone, "",
                    "pixels", true},
        ControlCase{"layHierApply", [] { return L().layHierApply; }, "button", "Apply", kNone, "", "", true},
        ControlCase{"layHierReset", [] { return L().layHierReset; }, "button", "Reset", kNone, "", "", true},
        ControlCase{"layHierDefaults", [] { return L().layHierDefaults; }, "button", "Defaults", kNone, "", "", true},
        ControlCase{"layHierUndo", [] { return L().layHierUndo; }, "button", "Undo", kNone, "", "", false},
        ControlCase{"layHierAbout", [] { return L().layHierAbout; }, "button", "About...", kNone, "", "", true},
        ControlCase{"controls4", [] { return L().controls4; }, "panel", "", kNone, "", "", true},
        ControlCase{"laySymmEdgeMultiplier", [] { return L().laySymmEdgeMultiplier; }, "slider",
                    "Node Frame Percent:", kNone, "0-300", "0", true},
        ControlCase{"laySymmShrinkagePercentage", [] { return L().laySymmShrinkagePercentage; }, "slider",
                    "Granularity:", kNone, "0-100", "0", true},
        ControlCase{"laySymmEpsilon", [] { return L().laySymmEpsilon; }, "slider", "Threshold:", kNone, "1-20", "1",
                    true},
        ControlCase{"laySymmSeed", [] { return L().laySymmSeed; }, "slider", "Start Seed:", kNone, "0-100", "0", true},
        ControlCase{"laySymmSaveCoord", [] { return L().laySymmSaveCoord; }, "check boxes", "Incremental:", {""}, "",
                    "0", true},
        ControlCase{"laySymmApply", [] { return L().laySymmApply; }, "button", "Apply", kNone, "", "", true},
        ControlCase{"laySymmReset", [] { return L().laySymmReset; }, "button", "Reset", kNone, "", "", true},
        ControlCase{"laySymmDefaults", [] { return L().laySymmDefaults; }, "button", "Defaults", kNone, "", "", true},
        ControlCase{"laySymmUndo", [] { return L().laySymmUndo; }, "button", "Undo", kNone, "", "", false},
        ControlCase{"laySymmAbout", [] { return L().laySymmAbout; }, "button", "About...", kNone, "", "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ControlSet, LayoutFrameHasItsFooterIconAndNoResizeCorner) {
  trellik::Frame *frame = L().popup1;
  EXPECT_TRUE(frame->has_footer());
  EXPECT_FALSE(frame->resize_corner());
  EXPECT_EQ(frame->icon_label(), "Layout");
  EXPECT_EQ(frame->kind(), trellik::FrameKind::base);
  EXPECT_EQ(layout_window_icon().width, 64);
  EXPECT_EQ(layout_window_icon_mask().height, 64);
}

// The three style panels must fill one and the same rectangle, from the bottom of the top panel to
// the bottom of the frame's content. Their position is compared with the top panel's real bottom,
// not its designed height, so the test holds when the top panel has grown.
TEST_F(ControlSet, StylePanelsLieBelowTheTopPanelAndReachTheFrameEdges) {
  // The top panel is fitted to its items, which may ask for more than its designed height.
  EXPECT_GE(L().controls1->height(), kLayoutTopPanelHeight);
  // Guards the fitting itself: the panel has to be tall enough to hold the style choice, whatever
  // height the fonts in use give that item.
  EXPECT_GE(L().controls1->height(), L().setting1->bottom());
  EXPECT_EQ(L().controls1->width(), L().popup1->width());
  for (trellik::Panel *panel : {L().controls2, L().controls3, L().controls4}) {
    EXPECT_EQ(panel->y(), L().controls1->bottom());
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(panel->right(), L().popup1->width());
    EXPECT_EQ(panel->bottom(), L().popup1->content_height());
    EXPECT_TRUE(panel->border());
  }
  EXPECT_FALSE(L().controls1->border());
}

// Vertical middle of a widget in root coordinates.
int middle_of(Widget widget) {
  Position x = 0, y = 0;
  // Xt writes through this pointer with the size of the resource, so the variable must be a
  // Dimension; a wider type could be filled only in part.
  Dimension height = 0;
  XtVaGetValues(widget, XmNheight, &height, nullptr);
  // Halving drops the remainder, so a widget 25 high is measured at 12 below its top.
  XtTranslateCoords(widget, 0, static_cast<Position>(height / 2), &x, &y);
  return y;
}

// The check boxes are widgets inside the choice, while the buttons are separate items, so their
// own y values may count from different parents. Root coordinates make the middles comparable.
TEST_F(ControlSet, ClusterBoxesStandOneAboveTheOtherWithTheirButtonsBeside) {
  trellik::Choice *boxes = L().layCircClusterMethod;
  int ip = middle_of(boxes->choice_widget(0));
  int group = middle_of(boxes->choice_widget(1));
  // Y grows downwards, so the larger value is the lower box.
  EXPECT_GT(group, ip);
  EXPECT_GE(L().layCircNetmaskButton->x(), boxes->right());
  EXPECT_EQ(L().layCircNetmaskButton->x(), L().layCircClusterButton->x());
  int netmask = middle_of(L().layCircNetmaskButton->control());
  int groups = middle_of(L().layCircClusterButton->control());
  // Asks which box a button is nearer to instead of demanding equal middles, since boxes and
  // buttons may differ in height. With boxes at 100 and 130, a Netmask button at 104 passes, being
  // 4 away from its own box and 26 from the other; at 115 it would fail, because a tie is not
  // enough.
  EXPECT_LT(std::abs(netmask - ip), std::abs(netmask - group));
  EXPECT_LT(std::abs(groups - group), std::abs(groups - ip));
}

// Pairs each style's group of fields with its buttons, listed from left to right. The order
// matters, as each button is measured from the one before it.
TEST_F(ControlSet, ButtonRowsStandBelowTheFieldsOfTheirPanel) {
  struct Row {
    trellik::Group *fields;
    std::vector<trellik::Button *> buttons;
  };
  for (const Row &row : {Row{L().grpCLayout, {L().layCircApply, L().layCircReset, L().layCircDefaults, L().layCircUndo,
                                              L().layCircAbout}},
                         Row{L().grpHLayout, {L().layHierApply, L().layHierReset, L().layHierDefaults, L().layHierUndo,
                                              L().layHierAbout}},
                         Row{L().grpSLayout, {L().laySymmApply, L().laySymmReset, L().laySymmDefaults,
                                              L().laySymmUndo, L().laySymmAbout}}}) {
    // The gap of 8 is a minimum, so fields may end higher without failing the test, whereas the
    // left edges of row and fields must agree exactly.
    EXPECT_GE(row.buttons.front()->y(), row.fields->bottom() + 8);
    EXPECT_EQ(row.buttons.front()->x(), row.fields->x());
    // Starts at 1 because the first button was already placed against the fields. The gap is
    // exact: if Apply ends at 70, Reset must begin at 74.
    for (std::size_t i = 1; i < row.buttons.size(); ++i)
      EXPECT_EQ(row.buttons[i]->x(), row.buttons[i - 1]->right() + 4);
  }
}

TEST_F(ControlSet, AboutPopUpHoldsItsPictureAndTexts) {
  trellik::Frame *about = A().popup1;
  EXPECT_EQ(about->kind(), trellik::FrameKind::popup);
  // The trailing blanks belong to the title and are compared too.
  EXPECT_EQ(about->title(), "About          ");
  EXPECT_FALSE(about->has_footer());
  EXPECT_FALSE(about->resize_corner());
  EXPECT_TRUE(about->pinned());
  // A pop-up may have no default panel at all, or have one that is hidden. The null test comes
  // first so that shown() is not called on a missing panel.
  EXPECT_TRUE(!about->default_panel() || !about->default_panel()->shown());
  EXPECT_TRUE(A().message6->has_picture());
  EXPECT_EQ(about_picture().width, 320);
  EXPECT_EQ(about_picture().height, 215);
  struct Line {
    trellik::Message *message;
    const char *text;
    trellik::TextStyle style;
  };
  for (const Line &line : {Line{A().message8, "Vimmar for", trellik::TextStyle::bold},
                           Line{A().versionString, "Ostrak Manager x.x, Morvane x.x", trellik::TextStyle::bold},
                           Line{A().message11, "Automated mapping services for Ostrak Manager.",
                                trellik::TextStyle::plain}}) {
    EXPECT_EQ(line.message->text(), line.text);
    EXPECT_EQ(line.message->style(), line.style);
    // These messages lead back to the About objects, not to the Layout objects, although the
    // pop-up was created with the Layout frame as its argument.
    EXPECT_EQ(line.message->key_data(INSTANCE), &A());
    EXPECT_EQ(line.message->help_key(), "");
  }
  // The size has to leave room for the picture of 320 by 215 checked above: 25 remain in width and
  // 170 in height for margins and texts.
  EXPECT_EQ(about->width(), 345);
  EXPECT_EQ(about->height(), 385);
  EXPECT_EQ(A().controls1->right(), about->width());
  EXPECT_EQ(A().controls1->bottom(), about->content_height());
  // Covers the picture and the texts, including message10 and message12, whose wording is not
  // checked here. The message text is added to the failure output because the loop would otherwise
  // not tell which one lies outside.
  for (trellik::Message *message : {A().message6, A().message8, A().versionString, A().message11, A().message10,
                                    A().message12}) {
    EXPECT_GE(message->x(), 0) << message->text();
    EXPECT_LE(message->right(), about->width()) << message->text() << " lies inside the pop-up";
    EXPECT_LE(message->bottom(), about->content_height()) << message->text() << " lies inside the pop-up";
  }
  // Texts stand one below the other, the picture on top.
  EXPECT_LT(A().message6->bottom(), A().message8->y());
  // Strictly less, so neighbours may not touch: a text whose bottom is 300 needs the next one to
  // start at 301 or lower.
  EXPECT_LT(A().versionString->bottom(), A().message11->y());
  EXPECT_LT(A().message11->bottom(), A().message10->y());
  EXPECT_LT(A().message10->bottom(), A().message12->y());
}

}  // namespace
