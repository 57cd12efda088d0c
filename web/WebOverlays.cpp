/*
 * Builds one JSON snapshot of what the page has to draw over the widgets, reading the play session
 * first and the ad service after it. The base keys are there in every snapshot, while "watch",
 * "banner", "ad", "notice" and "intro" appear only when they apply, so a missing key means there
 * is nothing to draw. Watching a replay ends the snapshot early, before the ad service is asked
 * for anything. Nothing is kept between calls.
 */
#include "web/WebOverlays.h"

#include <cmath>
#include <iterator>

#include "frontend/AdBreakText.h"
#include "frontend/AdClose.h"
#include "frontend/PlaySession.h"
#include "frontend/PlaybackSpeed.h"
#include "menu/UI_MenuProgressBar.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"

namespace lapout {

// What the desktop draws over the widgets: the ad service's banner and
// full-screen ads, the pause panel with the sound levels, and watch mode's bar.
nlohmann::json WebOverlays::Of(PlaySession& play, AdMediationService& ads) {
    const VolumeSettings& levels = play.Levels();
    // "playing" depends on an object tagged Player being in the world. It can be false outside the
    // menu too, which is why "menu" is found separately through the menu's progress bar.
    nlohmann::json overlays = {{"paused", play.Paused()},
                               {"playing", play.world().FindWithTag("Player") != nullptr},
                               // The menu's scene (not a race whose runner is out).
                               {"menu", play.world().FindFirst<UI_MenuProgressBar>() != nullptr},
                               {"levels",
                                {{"master", levels.master},
                                 {"effects", levels.effects},
                                 {"ambience", levels.ambience},
                                 {"music", levels.music}}},
                               {"screenShake", play.Looks().screenShake},
                               {"ghost", play.Looks().ghost},
                               {"ghostRacing", play.GhostRacing()}};
    // A null pointer means no replay is being watched, and the snapshot goes on to the ads.
    if (WatchMode* watch = play.Watching()) {
        const WatchControls::State c = watch->Controls();
        nlohmann::json speeds = nlohmann::json::array();
        // Labels are added in the order of PlaybackSpeed::kSteps, so a label's place in the array
        // is its step index.
        for (int i = 0; i < static_cast<int>(std::size(PlaybackSpeed::kSteps)); ++i)
            speeds.push_back(PlaybackSpeed::Label(i));
        overlays["watch"] = {{"title", c.title},
                             {"pause", WatchControls::PauseLabel(c)},
                             {"restart", WatchControls::kRestart},
                             {"back", c.backLabel},
                             {"speeds", speeds},
                             {"speed", c.speedIndex},
                             {"frame", c.frame},
                             {"frames", c.frames},
                             {"fps", c.fps}};
        // These replace the values set above: a replay's world may well hold a Player, yet nobody
        // is playing it, and the pause state of the replay is carried by the watch bar's own
        // label.
        overlays["paused"] = false;
        overlays["playing"] = false;
        return overlays;  // the replay's own ads are not the player's
    }
    // The four ad checks are independent of each other, so one snapshot can carry several of these
    // keys.
    if (const auto banner = ads.CurrentBanner()) {
        overlays["banner"] = {{"top", banner->position == BannerPosition::Top},
                              {"test", banner->test},
                              {"advertiser", banner->advertiser}};
    }
    if (const auto ad = ads.CurrentFullScreenAd()) {
        const float progress = AdClose::Progress(*ad);
        // Progress is rounded to hundredths: 0.4567 becomes 45.67, then 46, then 0.46. The value
        // therefore changes in steps of 0.01 and not by a tiny amount on each frame. The note is
        // an empty string, not a missing key, for an ad without a reward.
        overlays["ad"] = {{"rewarded", ad->kind == AdKind::Rewarded},
                          {"test", ad->test},
                          {"advertiser", ad->advertiser},
                          {"progress", std::round(progress * 100.0f) / 100.0f},
                          {"finished", ad->Finished()},
                          {"closable", ad->Closable()},
                          {"close", AdClose::Label(*ad)},
                          {"note", ad->kind == AdKind::Rewarded
                                       ? AdBreakText::RewardLine(*ad, ads.OfferedReward())
                                       : ""}};
    }
    if (const auto notice = ads.CurrentNotice())
        overlays["notice"] = {{"text", AdBreakText::Notice(*notice)}, {"test", notice->test}};
    // The two button texts are constants of RewardIntro, while the title and detail are made from
    // the current intro.
    if (const auto intro = ads.CurrentIntro()) {
        overlays["intro"] = {{"title", AdBreakText::IntroTitle(*intro)},
                             {"detail", AdBreakText::IntroDetail(*intro)},
                             {"watch", RewardIntro::kWatch},
                             {"decline", RewardIntro::kDecline}};
    }
    return overlays;
}

}  // namespace lapout
