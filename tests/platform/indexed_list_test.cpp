#include "platform/core/indexed_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace trackway {
namespace {

struct Member {
  int index = -1;
};

TEST(IndexedListTest, RemovalsKeepEveryPlaceTrueAndIgnoreMembersNotInTheList) {
  Member m[4];
  std::vector<Member*> list;
  for (Member& x : m) indexed_list::Add<&Member::index>(list, &x);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(m[3].index, 3);

  // From the middle, then the last one, then one removed before and one never added.
  EXPECT_TRUE(indexed_list::Remove<&Member::index>(list, &m[1]));
  EXPECT_TRUE(indexed_list::Remove<&Member::index>(list, &m[2]));
  EXPECT_FALSE(indexed_list::Remove<&Member::index>(list, &m[1]));
  Member stranger;
  stranger.index = 0;  // a place that another member holds
  EXPECT_FALSE(indexed_list::Remove<&Member::index>(list, &stranger));

  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(m[1].index, -1);
  EXPECT_EQ(m[2].index, -1);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->index, static_cast<int>(i));
  EXPECT_EQ(list[0], &m[0]);
  EXPECT_EQ(list[1], &m[3]);

  EXPECT_TRUE(indexed_list::Remove<&Member::index>(list, &m[0]));
  EXPECT_TRUE(indexed_list::Remove<&Member::index>(list, &m[3]));
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace trackway
