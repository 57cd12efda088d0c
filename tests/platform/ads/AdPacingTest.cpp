/*
 * Checks when a full-screen ad may be shown, given a request count and a waiting time for each
 * kind of ad and a gap shared by both kinds. The tests pass every time in by hand, so no clock is
 * involved. Start sets the moment waiting is measured from, Request counts and answers, and Shown
 * begins a new wait for the count and the time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/AdPacing.h"

namespace lapout {
namespace {

struct Request {
    float at;
    bool allowed;
};

struct PacingCase {
    const char* name;
    AdPacing::Cap cap;
    std::vector<Request> requests;  // each allowed one is shown at once
};

class AdPacingCaps : public ::testing::TestWithParam<PacingCase> {};

TEST_P(AdPacingCaps, LetsARequestThroughOnlyWhenEveryCapAllows) {
    const PacingCase& c = GetParam();
    AdPacing pacing(AdPacing::Settings{c.cap, AdPacing::Cap{}, 0.0f});
    pacing.Start(0.0f);
    for (const Request& r : c.requests) {
        SCOPED_TRACE(::testing::Message() << "request at " << r.at);
        // Allows is asked before Request counts this one, so it must answer as if it were counted
        // already: with a count of 3 it says yes when only two have been counted. It must not
        // count anything itself, or the third request would come early.
        EXPECT_EQ(pacing.Allows(AdKind::Interstitial, r.at), r.allowed);
        EXPECT_EQ(pacing.Request(AdKind::Interstitial, r.at), r.allowed);
        if (r.allowed) pacing.Shown(AdKind::Interstitial, r.at);
    }
}

// Limits are inclusive: after the show at 120, 200 is 80 s later and refused, while 240 is exactly
// 120 s later and passes.
INSTANTIATE_TEST_SUITE_P(
    Caps, AdPacingCaps,
    ::testing::Values(
        PacingCase{"None", {1, 0.0f}, {{0.0f, true}, {0.0f, true}, {1.0f, true}}},
        // The first show waits as if one had been shown at the start.
        PacingCase{"EveryThirdRequest",
                   {3, 0.0f},
                   {{1, false}, {2, false}, {3, true}, {4, false}, {5, false}, {6, true}}},
        PacingCase{"TwoMinutesApart",
                   {1, 120.0f},
                   {{60, false}, {119.5f, false}, {120, true}, {200, false}, {240, true}}},
        // Both caps: short matches wait for the time, long ones for the count.
        PacingCase{"ThreeRequestsAndTwoMinutes",
                   {3, 120.0f},
                   {{30, false},
                    {60, false},
                    {90, false},
                    {130, true},  // time held it back
                    {300, false},
                    {500, false},
                    {700, true}}}),  // count held it back
    [](const ::testing::TestParamInfo<PacingCase>& p) { return std::string(p.param.name); });

TEST(AdPacing, ARequestLetThroughButNotShownLeavesTheNextOneAllowed) {
    AdPacing pacing(AdPacing::Settings{{2, 0.0f}, {}, 0.0f});
    pacing.Start(0.0f);
    EXPECT_FALSE(pacing.Request(AdKind::Interstitial, 1.0f));
    EXPECT_TRUE(pacing.Request(AdKind::Interstitial, 2.0f));  // nothing loaded: no Shown
    EXPECT_TRUE(pacing.Request(AdKind::Interstitial, 3.0f));
}

TEST(AdPacing, EachKindCountsFromTheStartOfTheServiceOnItsOwn) {
    const AdPacing::Cap cap{2, 100.0f};
    AdPacing pacing(AdPacing::Settings{cap, cap, 0.0f});
    // The wait runs from 50, not from zero, so the first moment allowed is 50 + 100 = 150.
    pacing.Start(50.0f);
    EXPECT_FALSE(pacing.Request(AdKind::Interstitial, 149.0f));
    EXPECT_TRUE(pacing.Request(AdKind::Interstitial, 150.0f));
    pacing.Shown(AdKind::Interstitial, 150.0f);
    EXPECT_FALSE(pacing.Request(AdKind::Rewarded, 150.0f))
        << "the interstitial's requests are its own";
    EXPECT_TRUE(pacing.Request(AdKind::Rewarded, 150.0f)) << "the interstitial's show is its own";
}

TEST(AdPacing, NoFullScreenAdOfEitherKindComesSoonAfterAnother) {
    AdPacing pacing(AdPacing::Settings{{1, 0.0f}, {1, 0.0f}, 60.0f});
    // Starting 100 s before the first request keeps the 60 s gap from mattering until something
    // has been shown.
    pacing.Start(-100.0f);
    ASSERT_TRUE(pacing.Request(AdKind::Rewarded, 0.0f));
    pacing.Shown(AdKind::Rewarded, 0.0f);
    EXPECT_FALSE(pacing.Request(AdKind::Interstitial, 59.0f)) << "a minute after the video";
    EXPECT_TRUE(pacing.Request(AdKind::Interstitial, 60.0f));
    pacing.Shown(AdKind::Interstitial, 60.0f);
    EXPECT_FALSE(pacing.Allows(AdKind::Rewarded, 100.0f)) << "a minute after the interstitial";
    EXPECT_TRUE(pacing.Allows(AdKind::Rewarded, 120.0f));
}

}  // namespace
}  // namespace lapout
