#pragma once

#include <nlohmann/json.hpp>

namespace lapout {

class AdMediationService;
class HtmlUi;
class MotionHistory;
class World;
struct Mat4;
struct ScreenControls;

// The page's tags over the humans' runners, placed as the window places its
// own (RunnerTags: "You · 2nd", and friends' names online), in CSS pixels
// for lapout-ui.js to draw; and the screen's controls they keep off, which
// also give the band the race is framed above.
class WebTags {
  public:
    // The widgets' controls (the last HtmlUi::Build) with what lapout-ui.js
    // draws beside them: the pause control in the top-right corner and the
    // banner along the bottom. `watching`: a replay shows neither.
    static ScreenControls Controls(const HtmlUi& ui, AdMediationService& ads, bool watching);
    // The tags of `world`'s humans for a frame drawn through `viewProjection`.
    static nlohmann::json Of(const World& world, const MotionHistory& motion,
                             const Mat4& viewProjection, float alpha,
                             const ScreenControls& screen, float scale);
};

}  // namespace lapout
