// Texts, lists, sortable lists, rectangles and transforms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "kw/kw.h"

namespace {

// Pins down the basic value types: texts that own their characters, lists of object pointers,
// lists sorted through an overridable comparison, centre-based rectangles, and the world-to-device
// transform. Lists hold pointers and free nothing unless told to, so the tests decide who deletes
// each object. In rectangles y grows upwards, which makes top larger than bottom, and the
// transform builds on the same rectangles.
TEST(Text, HoldsACopyAndAppends) {
    std::string source = "Router";
    KWText text(source.c_str());
    source[0] = 'X';
    text.strcat(" A");
    text.strcat(nullptr);
    EXPECT_STREQ(text.pString(), "Router A");
    KWText copy;
    copy.vCopyConstructor(&text);
    text.pString(nullptr);
    EXPECT_STREQ(text.pString(), "");
    EXPECT_STREQ(copy.pString(), "Router A");
    EXPECT_TRUE(copy.isEqual("Router A"));
    EXPECT_FALSE(copy.isEqual(nullptr));
}

TEST(List, AppendsInsertsRemovesAndDeletes) {
    KWDList list;
    auto a = new KWText("a");
    auto b = new KWText("b");
    auto c = new KWText("c");
    list.append(a);
    list.append(c);
    list.insert(b, 1);
    list.insert(new KWText("first"), 0);
    // An index past the end appends: the order goes from a c to a b c, then first a b c, then
    // first a b c last.
    list.insert(new KWText("last"), 99);
    std::string order;
    for (KWObject* object : list) order += static_cast<KWText*>(object)->pString() + std::string(" ");
    EXPECT_EQ(order, "first a b c last ");
    EXPECT_EQ(list.remove(b), KW_OK);
    EXPECT_EQ(list.remove(b), KW_NOTHING_DONE);
    // remove() only unlinks b, so the test deletes it, and does so after the second remove() has
    // been given the pointer.
    delete b;
    KWDList copy;
    copy.copyDList(list);
    EXPECT_EQ(copy.count(), 4u);
    EXPECT_EQ(copy.at(4), nullptr);
    // The copy shares the same four pointers. It is emptied without deleting, so that
    // deleteAllFromDList() on the original frees each object once.
    copy.removeAll();
    list.deleteAllFromDList();
    EXPECT_TRUE(list.isEmpty());
}

// Sorts texts by their contents, as a program's own sortable list does.
class TextQSDList : public KWQSDList {
public:
    // The array holds KWObject pointers, so the comparison receives pointers to pointers. The
    // casts to KWText require a list that contains nothing but texts.
    void vqsort(void* base, long count, unsigned size) override {
        std::qsort(base, static_cast<std::size_t>(count), size, [](const void* a, const void* b) {
            auto left = *static_cast<KWObject* const*>(a);
            auto right = *static_cast<KWObject* const*>(b);
            return std::strcmp(static_cast<KWText*>(left)->pString(), static_cast<KWText*>(right)->pString());
        });
    }
};

TEST(SortableList, SortsAnotherListThroughItsOwnComparison) {
    KWText pear("pear"), apple("apple"), fig("fig");
    KWDList list;
    for (KWText* text : {&pear, &apple, &fig}) list.append(text);
    TextQSDList sorter;
    EXPECT_EQ(sorter.qsortDList(&list), KW_OK);
    EXPECT_EQ(list.at(0), &apple);
    EXPECT_EQ(list.at(1), &fig);
    EXPECT_EQ(list.at(2), &pear);
    // The sorter lends its comparison and keeps none of the entries; the texts are local
    // variables, so nothing may delete them either.
    EXPECT_TRUE(sorter.isEmpty());
    KWQSDList keeper;
    list.insert(&pear, 0);
    // The plain KWQSDList leaves the order alone: pear stays ahead of apple, and its second entry
    // is kept as well.
    keeper.qsortDList(&list);
    EXPECT_EQ(list.at(0), &pear);
    EXPECT_EQ(list.count(), 4u);
    EXPECT_EQ(keeper.qsortDList(nullptr), KW_BAD_ARGUMENT);
}

// A centre and size, followed by the four edges expected from them.
struct EdgeCase {
    long x, y, width, height;
    long left, top, right, bottom;
};

class RectEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RectEdges, FollowTheCentreRule) {
    const EdgeCase& test = GetParam();
    KWRect rect(test.x, test.y, test.width, test.height);
    EXPECT_EQ(rect.left(), test.left);
    EXPECT_EQ(rect.top(), test.top);
    EXPECT_EQ(rect.right(), test.right);
    EXPECT_EQ(rect.bottom(), test.bottom);
    // Setting an edge moves only that edge.
    KWRect moved = rect;
    moved.left(test.left - 10);
    EXPECT_EQ(moved.left(), test.left - 10);
    EXPECT_EQ(moved.right(), test.right);
    moved.top(test.top + 7);
    EXPECT_EQ(moved.top(), test.top + 7);
    EXPECT_EQ(moved.bottom(), test.bottom);
}

// Halves round down for left and bottom, and the full size is added for right and top. With centre
// 0 and size 5, left is 0 - 2 = -2 and right is -2 + 5 = 3.
INSTANTIATE_TEST_SUITE_P(Rects, RectEdges,
                         ::testing::Values(EdgeCase{116, -66, 32, 32, 100, -50, 132, -82},
                                           EdgeCase{0, 0, 5, 5, -2, 3, 3, -2},
                                           EdgeCase{300, -200, 128, 2, 236, -199, 364, -201},
                                           EdgeCase{10, 10, 0, 0, 10, 10, 10, 10}));

TEST(Rect, GrowsOverAnotherAndTellsOverlap) {
    KWRect rect(0, 0, 10, 10);
    KWRect other(100, -50, 4, 4);
    EXPECT_FALSE(rect.overlaps(other));
    // The other rectangle spans 98 to 102 across and -52 to -48 down, so the union takes its right
    // and bottom and keeps the left -5 and top 5.
    rect.updateBounds(other);
    EXPECT_EQ(rect.left(), -5);
    EXPECT_EQ(rect.right(), 102);
    EXPECT_EQ(rect.top(), 5);
    EXPECT_EQ(rect.bottom(), -52);
    EXPECT_TRUE(rect.contains(other));
    EXPECT_TRUE(rect.overlaps(other));
    // Touching edges share no area.
    EXPECT_FALSE(KWRect(0, 0, 10, 10).overlaps(KWRect(10, 0, 10, 10)));
}

TEST(Transform, FitsTheWorldIntoTheDeviceWithOneScale) {
    KWTransform transform;
    *transform.pWorldRect() = KWRect(500, -250, 1000, 500);
    *transform.pDeviceRect() = KWRect(100, -50, 190, 90);
    EXPECT_EQ(transform.finalize(), 0);
    // The smaller of 190 / 1000 = 0.19 and 90 / 500 = 0.18 wins, so that both directions fit.
    // Centres map to centres: x 0 gives 100 - 500 * 0.18 = 10.
    EXPECT_DOUBLE_EQ(transform.scale(), 0.18);
    EXPECT_EQ(transform.xToDevice(0), 10);
    EXPECT_EQ(transform.xToDevice(1000), 190);
    EXPECT_EQ(transform.yToDevice(-250), -50);
    EXPECT_EQ(transform.yToDevice(0), -5);
    KWTransform empty;
    // Without rectangles finalize() reports 1, and coordinates pass through unchanged.
    EXPECT_EQ(empty.finalize(), 1);
    EXPECT_EQ(empty.xToDevice(42), 42);
}

}  // namespace
