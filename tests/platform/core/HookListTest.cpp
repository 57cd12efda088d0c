/*
 * A HookList calls its hooks in the order they were added, and each hook lives as long as the
 * HookToken that Add returned. The tests end that life in several ways: by reset, by a move and
 * then a reset, from within a running call, and by destroying the list first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/HookList.h"

namespace lapout {
namespace {

TEST(HookList, EachHolderKeepsItsHookUntilItsTokenGoes) {
    HookList<int> list;
    std::vector<std::string> calls;
    HookToken first = list.Add([&](int v) { calls.push_back("first " + std::to_string(v)); });
    std::optional<HookToken> second =
        list.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    list.Call(1);
    second.reset();  // the second holder goes: the first one's hook stays
    list.Call(2);
    // Moving a token hands the hook over without removing or doubling it: call 3 still reaches
    // "first" once, and resetting the new holder ends it.
    HookToken moved = std::move(first);
    list.Call(3);
    moved.Reset();
    list.Call(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "first 3"}));
    EXPECT_TRUE(list.Empty());
}

TEST(HookList, HooksMayComeAndGoDuringACall) {
    HookList<> list;
    std::vector<std::string> calls;
    std::optional<HookToken> self;
    std::optional<HookToken> later;
    std::optional<HookToken> added;
    self = list.Add([&] {
        calls.push_back("self");
        self.reset();   // removes itself while running
        later.reset();  // and a hook not yet called in this round
        added = list.Add([&] { calls.push_back("added"); });
    });
    later = list.Add([&] { calls.push_back("later"); });
    list.Call();
    list.Call();
    // The first round yields just "self": "later" was removed before its turn, and "added" joined
    // too late for that round. The second round yields just "added".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(HookList, AThrowingHookLeavesTheListUsable) {
    HookList<> list;
    int after = 0;
    HookToken throws = list.Add([] { throw std::runtime_error("refused"); });
    HookToken counts = list.Add([&] { ++after; });
    EXPECT_THROW(list.Call(), std::runtime_error);
    // The exception leaves Call at once, so hooks after the one that threw are not reached in that
    // round. They stay in the list and run in the next.
    EXPECT_EQ(after, 0);
    throws.Reset();
    list.Call();
    EXPECT_EQ(after, 1);
}

TEST(HookList, ATokenMayOutliveItsList) {
    HookToken token;
    {
        HookList<> list;
        token = list.Add([] {});
        EXPECT_TRUE(token.Held());
    }
    // The token notices that its list has gone, so holders need not be destroyed before the list.
    EXPECT_FALSE(token.Held());
    token.Reset();  // nothing left to remove from
}

}  // namespace
}  // namespace lapout
