#pragma once

#include "platform/ads/AdTypes.h"

namespace lapout {

// Frequency caps for full-screen ads, as a mediation service keeps them on
// the app's behalf: the game asks for an ad at every opportunity, and the
// service answers "not ready" until the caps allow the next one. A player
// who races short matches back to back would otherwise meet an ad after
// every one.
//
// Both caps of a kind must allow a show. Time is the ad service's clock in
// seconds; the caps count from the start of the service as if an ad had
// just been shown, so a new player's first matches come without one.
class AdPacing {
  public:
    struct Cap {
        // At most one show in this many requests: the request that may show
        // is the Nth since the last show. 1 lets every request through.
        int everyRequests = 1;
        // Seconds that must pass after a show before the next one. 0: none.
        float minInterval = 0.0f;
    };
    struct Settings {
        Cap interstitial{3, 120.0f};
        Cap rewarded{1, 300.0f};
        // Seconds after a full-screen ad of either kind before another one of
        // either kind: two ads close together feel like one long one.
        float fullScreenGap = 60.0f;

        // No caps at all: every ready ad is shown.
        static Settings None() { return Settings{Cap{}, Cap{}, 0.0f}; }
    };

    AdPacing() = default;
    explicit AdPacing(const Settings& settings) : settings_(settings) {}

    // The service has started at `now`: every cap begins here.
    void Start(float now);
    // Counts a request for `kind` and answers whether the caps let it show.
    // A request that is let through and then not shown (nothing loaded) is
    // counted all the same: the player was not shown an ad either way.
    bool Request(AdKind kind, float now);
    // Whether the next request for `kind` would be let through.
    bool Allows(AdKind kind, float now) const;
    // An ad of `kind` went on screen at `now`.
    void Shown(AdKind kind, float now);

    // How far each cap has counted since its last show.
    struct History {
        int requestsSinceShow = 0;
        float lastShow = 0.0f;
        friend bool operator==(const History&, const History&) = default;
    };
    struct State {
        History interstitial;
        History rewarded;
        friend bool operator==(const State&, const State&) = default;
    };
    State Snapshot() const { return State{interstitial_, rewarded_}; }
    void Restore(const State& state) {
        interstitial_ = state.interstitial;
        rewarded_ = state.rewarded;
    }

    const Settings& settings() const { return settings_; }

  private:
    const Cap& CapOf(AdKind kind) const {
        return kind == AdKind::Interstitial ? settings_.interstitial : settings_.rewarded;
    }
    History& HistoryOf(AdKind kind) {
        return kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    }
    const History& HistoryOf(AdKind kind) const {
        return kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    }
    const History& OtherHistory(AdKind kind) const {
        return kind == AdKind::Interstitial ? rewarded_ : interstitial_;
    }
    bool Permits(AdKind kind, int requestsCounted, float now) const;

    Settings settings_;
    History interstitial_;
    History rewarded_;
};

}  // namespace lapout
