/*
 * Draws the service's current banner and full-screen ad with ImGui and passes the player's close
 * back to the service. Draw goes in layers: the banner, then the intro or notice cover, and the
 * full-screen ad only when neither cover is up. Press keeps that order, offering the label to
 * AdBreakScreens before the close control. No state is kept here; the close label, the progress
 * and the closing itself come from AdClose.
 */
#include "desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "desktop/AdBreakScreens.h"
#include "desktop/OpaqueFill.h"
#include "frontend/AdBreakText.h"
#include "frontend/AdClose.h"
#include "platform/ads/AdMediationService.h"

namespace lapout {

namespace {

constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoFocusOnAppearing;

std::string TestMark(bool test) {
    return test ? "Test ad" : "Ad";
}

void DrawBanner(const ShownBanner& banner, float windowWidth, float windowHeight, float scale) {
    const float h = AdOverlay::kBannerHeight * scale;
    // At scale 1 in a window 720 high, a bottom strip runs from 664 to 720.
    const float y = banner.position == BannerPosition::Top ? 0.0f : windowHeight - h;
    ImGui::SetNextWindowPos(ImVec2(0, y));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Its own fill and edge in place of the window's, square as a banner is,
    // so that the wide strip is drawn opaque.
    ImGui::Begin("##banner", nullptr,
                 kFixed | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    OpaqueFill::Add(draw, ImVec2(0, y), ImVec2(windowWidth, y + h), IM_COL32(245, 245, 240, 255));
    draw.AddRect(ImVec2(0, y), ImVec2(windowWidth, y + h), IM_COL32(120, 120, 120, 255));
    // The banner takes the clicks on its strip, as a real one would: they
    // neither reach a control drawn under it nor count as a jump.
    ImGui::InvisibleButton("##banner-area", ImVec2(windowWidth, h));
    const std::string text = TestMark(banner.test) + "  |  " + banner.advertiser;
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    draw.AddText(ImVec2(0.5f * (windowWidth - size.x), y + 0.5f * (h - size.y)),
                 IM_COL32(40, 40, 40, 255), text.c_str());
    ImGui::End();
    // Undoes the padding and border pushes above; the count must change with them.
    ImGui::PopStyleVar(2);
}

}  // namespace

// An empty result means that no ad is up or that it may not be closed yet.
std::string AdOverlay::CloseLabel(AdMediationService& ads) {
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad || !ad->Closable()) return "";
    return AdClose::Label(*ad);
}

bool AdOverlay::Press(AdMediationService& ads, const std::string& label) {
    if (AdBreakScreens::Press(ads, label)) return true;
    // CloseLabel is empty when nothing can be closed, so an empty label is refused first;
    // otherwise the two would match and the press would go through.
    if (label.empty() || label != CloseLabel(ads)) return false;
    return AdClose::Press(ads);
}

bool AdOverlay::Draw(AdMediationService& ads, float windowWidth, float windowHeight, float scale) {
    // The banner does not count as covering the game: with nothing else up, Draw still returns
    // false.
    if (const auto banner = ads.CurrentBanner())
        DrawBanner(*banner, windowWidth, windowHeight, scale);
    if (AdBreakScreens::Draw(ads, windowWidth, windowHeight, scale)) return true;
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad) return false;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("##fullscreen-ad", nullptr, kFixed);
    const bool rewarded = ad->kind == AdKind::Rewarded;
    const float w = std::min(520.0f * scale, windowWidth * 0.9f);
    ImGui::SetCursorPos(ImVec2(0.5f * (windowWidth - w), windowHeight * 0.35f));
    ImGui::BeginGroup();
    ImGui::TextUnformatted(TestMark(ad->test).c_str());
    ImGui::Text("%s from %s", rewarded ? "Rewarded video" : "Advertisement",
                ad->advertiser.c_str());
    // The empty overlay text keeps ImGui from writing its default percentage on the bar.
    ImGui::ProgressBar(AdClose::Progress(*ad), ImVec2(w, 0.0f), "");
    if (rewarded) ImGui::TextWrapped("%s", AdBreakText::RewardLine(*ad, ads.OfferedReward()).c_str());
    const std::string label = AdClose::Label(*ad);
    // The label shows before the ad can be closed too, on a disabled button that takes no click.
    if (!ad->Closable()) {
        ImGui::BeginDisabled();
        ImGui::Button(label.c_str(), ImVec2(w * 0.4f, 0.0f));
        ImGui::EndDisabled();
    } else if (ImGui::Button(label.c_str(), ImVec2(w * 0.4f, 0.0f))) {
        AdClose::Press(ads);
    }
    ImGui::EndGroup();
    ImGui::End();
    // Also true in the frame whose click closed the ad; the next call asks the service again.
    return true;
}

}  // namespace lapout
