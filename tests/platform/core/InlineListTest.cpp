#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/InlineList.h"

namespace lapout::test {
namespace {

using List = InlineList<std::uint64_t, 3>;

std::vector<std::uint64_t> Contents(const List& list) {
    return {list.begin(), list.end()};
}

// Across the boundary between the inline store and the pool: every count
// keeps its values in order, and a list cleared after growing starts over.
TEST(InlineListTest, KeepsValuesInOrderWhetherInlineOrSpilled) {
    for (std::uint64_t count : {0u, 1u, 3u, 4u, 9u}) {
        SCOPED_TRACE(count);
        List list;
        std::vector<std::uint64_t> expected;
        for (std::uint64_t i = 0; i < count; ++i) {
            list.push_back(100 + i);
            expected.push_back(100 + i);
        }
        EXPECT_EQ(list.size(), count);
        EXPECT_EQ(Contents(list), expected);
        list.clear();
        EXPECT_TRUE(list.empty());
        list.push_back(7);
        list.push_back(8);
        EXPECT_EQ(Contents(list), (std::vector<std::uint64_t>{7, 8}));
    }
}

TEST(InlineListTest, CopiesAndComparesByContents) {
    List small, big;
    for (std::uint64_t i = 0; i < 2; ++i) small.push_back(i);
    for (std::uint64_t i = 0; i < 6; ++i) big.push_back(i);
    List copy = big;
    EXPECT_EQ(copy, big);
    copy = small;
    EXPECT_EQ(copy, small);
    EXPECT_EQ(Contents(copy), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_FALSE(small == big);
    List other;
    other.push_back(0);
    other.push_back(2);
    EXPECT_FALSE(other == small);
    // A list that spilled and was cleared compares equal to one that never did.
    big.clear();
    big.push_back(0);
    big.push_back(1);
    EXPECT_EQ(big, small);
}

}  // namespace
}  // namespace lapout::test
