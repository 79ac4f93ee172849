/*
 * Checks that a TavixList gives its nodes back in the order of appending, and that it frees their
 * data only when it was made with a free function.
 */
#include <gtest/gtest.h>
#include <tavix.h>
#include <vector>

namespace {

std::vector<int> values_of(const TavixList &list) {
  std::vector<int> values;
  for (const TavixListNode *node = list.first(); node != nullptr; node = node->next)
    values.push_back(*static_cast<int *>(node->data));
  return values;
}

// Counts the calls of the free function; a test that uses it must set it to 0 first.
int frees = 0;
void count_and_free(void *data) {
  ++frees;
  delete static_cast<int *>(data);
}

TEST(TavixList, KeepsTheOrderOfAppending) {
  TavixList list;
  EXPECT_EQ(list.status, TAVIX_OK);
  EXPECT_EQ(list.first(), nullptr);
  int values[] = {3, 1, 2};
  for (int &value : values) EXPECT_NE(list.append(&value), 0);
  EXPECT_EQ(values_of(list), (std::vector<int>{3, 1, 2}));
}

TEST(TavixList, FreesOnlyTheDataItOwns) {
  frees = 0;
  int borrowed = 7;
  {
    TavixList owning(count_and_free);
    TavixList borrowing;
    // Both lists hold the same three pointers, and borrowing also holds the address of a local
    // variable. If borrowing freed anything, the integers would be deleted twice.
    for (int i = 0; i < 3; ++i) {
      int *value = new int(i);
      ASSERT_NE(owning.append(value), 0);
      ASSERT_NE(borrowing.append(value), 0);
    }
    ASSERT_NE(borrowing.append(&borrowed), 0);
    EXPECT_EQ(values_of(borrowing), (std::vector<int>{0, 1, 2, 7}));
  }
  EXPECT_EQ(frees, 3);
}

}  // namespace
