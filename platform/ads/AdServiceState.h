#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdPacing.h"
#include "platform/ads/AdTypes.h"

namespace lapout {

// What a race can see of the ad service as it begins: the loads under way,
// the banner, how far the pacing has counted, and an ad accepted earlier that
// is still waiting, on screen, or closed and not yet reported. A replay starts
// the service from it, so that the ad events of a race that followed another
// one come out as they did. Times are seconds on the service's clock.
struct AdServiceState {
    struct Loader {
        bool ready = false;
        bool loading = false;
        float readyAt = 0.0f;
        unsigned served = 0;  // ads of this kind shown, which picks the next network
        friend bool operator==(const Loader&, const Loader&) = default;
    };
    struct Banner {
        bool held = false;  // a banner is loaded or loading for position/size
        bool loaded = false;
        bool visible = false;
        float readyAt = 0.0f;
        BannerPosition position = BannerPosition::Bottom;
        BannerSize size = BannerSize::FullWidthAdaptive;
        std::string advertiser;
        friend bool operator==(const Banner&, const Banner&) = default;
    };
    // A full-screen ad the service accepted.
    struct Ad {
        AdKind kind = AdKind::Interstitial;
        std::string advertiser;
        float shownAt = 0.0f;  // when it appears (waiting) or appeared (on screen)
        bool intro = false;    // a rewarded video waiting for the player's answer
        friend bool operator==(const Ad&, const Ad&) = default;
    };
    struct ClosedAd {
        Ad ad;
        bool completed = false;
        friend bool operator==(const ClosedAd&, const ClosedAd&) = default;
    };

    float now = 0.0f;
    bool initialised = false;
    bool personalised = false;
    Loader interstitial;
    Loader rewarded;
    Banner banner;
    unsigned bannersServed = 0;
    int bannerLoads = 0;
    AdPacing::State pacing;
    std::optional<Ad> waiting;
    std::optional<Ad> onScreen;
    std::vector<ClosedAd> closed;  // closed since the last update, callbacks still due

    friend bool operator==(const AdServiceState&, const AdServiceState&) = default;
};

}  // namespace lapout
