#pragma once

#include <nlohmann/json.hpp>

namespace lapout {

class AdMediationService;
class PlaySession;

// What the page's HTML layer draws over the widgets, as the state it
// renders: the ad service's banner and full-screen ad, the pause panel with
// the settings, and watch mode's bar.
class WebOverlays {
  public:
    static nlohmann::json Of(PlaySession& play, AdMediationService& ads);
};

}  // namespace lapout
