#pragma once

#include <string>

namespace lapout {

struct AdNotice;
struct RewardIntro;
struct ShownAd;

// What the screens around a full-screen ad say, the same in the window and
// on the page: the notice before an interstitial, the intro before a
// rewarded video, and the line under the video about its reward.
class AdBreakText {
  public:
    // "Ad in 2…": whole seconds left, at least 1, so it never reads 0.
    static std::string Notice(const AdNotice& notice);
    // The intro's question and what watching gives, led by the reward.
    static std::string IntroTitle(const RewardIntro& intro);
    static std::string IntroDetail(const RewardIntro& intro);
    // Under a rewarded video: what watching to the end gives, then that it
    // was given.
    static std::string RewardLine(const ShownAd& ad, const std::string& reward);
};

}  // namespace lapout
