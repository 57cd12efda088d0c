#pragma once

#include <functional>
#include <string>

namespace lapout {

enum class BannerPosition { Top, Bottom };
// Standard is the fixed-size banner; FullWidthAdaptive spans the screen width
// and the service picks its height.
enum class BannerSize { Standard, FullWidthAdaptive };
enum class AdKind { Interstitial, Rewarded };

// The full-screen ad on screen now, for a frontend to draw.
struct ShownAd {
    AdKind kind = AdKind::Interstitial;
    std::string advertiser;   // the ad network that served it
    float elapsed = 0.0f;     // game seconds since it was shown
    float duration = 0.0f;    // its full length in game seconds
    float closableAt = 0.0f;  // from this elapsed time on the player may close it
    // A simulated ad, which must be labelled as a test ad wherever it shows.
    bool test = true;

    bool Closable() const { return elapsed >= closableAt; }
    bool Finished() const { return elapsed >= duration; }
};

// The banner on screen now.
struct ShownBanner {
    BannerPosition position = BannerPosition::Bottom;
    BannerSize size = BannerSize::FullWidthAdaptive;
    std::string advertiser;
    bool test = true;  // as for ShownAd
};

// An interstitial the service has accepted and not yet put on screen: the
// notice that covers the game until it starts.
struct AdNotice {
    float secondsLeft = 0.0f;  // until the ad starts
    bool test = true;
};

// The question put before a rewarded video: what watching it gives.
struct RewardIntro {
    // Its two answers, of equal weight wherever it is drawn.
    static constexpr const char* kWatch = "Watch";
    static constexpr const char* kDecline = "No thanks";

    std::string reward;  // what watching gives, said in full
    bool test = true;
};

// What a watched rewarded video gives, as the game offers it: the intro
// names it, and `grant` runs once for each video watched to its end.
struct RewardOffer {
    std::string reward;
    std::function<void()> grant;
};

// Names used in trace events.
const char* AdKindName(AdKind kind);
const char* BannerPositionName(BannerPosition position);
const char* BannerSizeName(BannerSize size);

}  // namespace lapout
