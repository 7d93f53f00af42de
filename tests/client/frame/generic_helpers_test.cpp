/*
 * Covers small helpers: two holders that carry a value back to the caller, and a list shuffle. The
 * shuffle is checked by drawing often and collecting the distinct results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/frame/generic_helpers.h"

namespace {

TEST(GenericHelpersTest, RefAndGenericClassCarryValuesBack) {
    Ref<int> players(4);
    auto field = [](Ref<int>& r) { r.Value() = 8; };
    field(players);
    EXPECT_EQ(players.Value(), 8);

    GenericClass<int> reason;
    // Before Configure is called, the held int reads as 0.
    EXPECT_EQ(reason.GetT(), 0);
    reason.Configure(2);
    EXPECT_EQ(reason.GetT(), 2);
}

TEST(GenericHelpersTest, ShufflingShortListsChangesNothing) {
    std::vector<int> empty, one{7};
    extension::Shuffle(empty);
    extension::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(GenericHelpersTest, ShufflingReachesEveryPermutationAndKeepsTheEntries) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> list{1, 2, 3};
        extension::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        // Comparing a sorted copy shows that no entry was lost or doubled, while list keeps its
        // shuffled order for the set.
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    // Three distinct entries have 3 * 2 * 1 = 6 orders.
    EXPECT_EQ(seen.size(), 6u);  // missing one in 2000 draws has odds below 1e-150
}

}  // namespace
