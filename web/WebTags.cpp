#include "web/WebTags.h"

#include <algorithm>
#include <cmath>

#include "frontend/RunnerTags.h"
#include "frontend/ScreenControls.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ui/Utf8.h"
#include "web/HtmlUi.h"

namespace lapout {

namespace {

// What lapout-ui.js draws beside the widgets, in CSS pixels (lapout.css).
constexpr float kPauseButtonInset = 10.0f;
constexpr float kPauseButtonSize = 48.0f;
constexpr float kLeastBannerPx = 32.0f;
constexpr float kBannerCanvasPx = 56.0f;
// The tag's words: the window's size at the page's scale, never under the
// least a player reads.
constexpr float kTagCanvasPx = 21.0f;
constexpr float kLeastTagPx = 14.0f;
// The page's font is about this wide per character, in ems: the box is made
// for the words without measuring them here (the page lays them out).
constexpr float kCharacterEms = 0.6f;

float Round1(float v) {
    return std::round(v * 10.0f) / 10.0f;
}

}  // namespace

ScreenControls WebTags::Controls(const HtmlUi& ui, AdMediationService& ads, bool watching) {
    ScreenControls controls = ui.Controls();
    if (watching) return controls;
    controls.AddControl({controls.screenWidth - kPauseButtonInset - kPauseButtonSize,
                         kPauseButtonInset, kPauseButtonSize, kPauseButtonSize});
    if (const auto banner = ads.CurrentBanner();
        banner && banner->position == BannerPosition::Bottom)
        controls.AddBottomStrip(std::max(kLeastBannerPx, kBannerCanvasPx * ui.Scale()));
    return controls;
}

nlohmann::json WebTags::Of(const World& world, const MotionHistory& motion,
                           const Mat4& viewProjection, float alpha, const ScreenControls& screen,
                           float scale) {
    RunnerTags::Style style;
    style.textPixels = std::max(kLeastTagPx, kTagCanvasPx * scale);
    const float unit = style.textPixels / kTagCanvasPx;
    style.padX = 8.0f * unit;
    style.padY = 3.0f * unit;
    style.arrow = 14.0f * unit;
    style.margin = 10.0f;
    style.gap = 6.0f;
    const auto measure = [&](const std::string& text) {
        return static_cast<float>(Utf8::Length(text)) * kCharacterEms * style.textPixels;
    };
    nlohmann::json tags = nlohmann::json::array();
    for (const RunnerTag& tag :
         RunnerTags::Of(world, motion, viewProjection, alpha, screen, style, measure)) {
        tags.push_back({{"text", tag.text},
                        {"you", tag.player},
                        {"below", tag.below},
                        {"x", Round1(tag.box.x)},
                        {"y", Round1(tag.box.y)},
                        {"w", Round1(tag.box.width)},
                        {"h", Round1(tag.box.height)},
                        {"tipX", Round1(tag.tipX)},
                        {"tipY", Round1(tag.tipY)},
                        {"size", Round1(style.textPixels)}});
    }
    return tags;
}

}  // namespace lapout
