#include "desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/ads/AdMediationService.h"

namespace lapout {

namespace {

bool Finished(const ShownAd& ad) { return ad.elapsed >= ad.duration; }

}  // namespace

std::string AdOverlay::CloseLabel(AdMediationService& ads) {
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad) return "";
    if (ad->kind == AdKind::Rewarded && !Finished(*ad)) return "Skip";
    return "Close";
}

bool AdOverlay::Press(AdMediationService& ads, const std::string& label) {
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad || label != CloseLabel(ads)) return false;
    ads.CloseFullScreenAd(ad->kind == AdKind::Rewarded && Finished(*ad));
    return true;
}

bool AdOverlay::Draw(AdMediationService& ads, float windowWidth, float windowHeight, float scale) {
    if (ads.BannerVisible()) {
        const auto banner = ads.CurrentBanner();
        const float h = kBannerHeight * scale;
        const float y = banner && banner->position == BannerPosition::Top ? 0.0f : windowHeight - h;
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        draw->AddRectFilled(ImVec2(0, y), ImVec2(windowWidth, y + h), IM_COL32(245, 245, 240, 255));
        draw->AddRect(ImVec2(0, y), ImVec2(windowWidth, y + h), IM_COL32(120, 120, 120, 255));
        const std::string text = "Ad  |  " + (banner ? banner->advertiser : std::string("banner"));
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        draw->AddText(ImVec2(0.5f * (windowWidth - size.x), y + 0.5f * (h - size.y)), IM_COL32(40, 40, 40, 255),
                      text.c_str());
    }
    const auto ad = ads.CurrentFullScreenAd();
    if (!ad) return false;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("##fullscreen-ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    const bool rewarded = ad->kind == AdKind::Rewarded;
    const float w = std::min(520.0f * scale, windowWidth * 0.9f);
    ImGui::SetCursorPos(ImVec2(0.5f * (windowWidth - w), windowHeight * 0.35f));
    ImGui::BeginGroup();
    ImGui::Text("%s from %s", rewarded ? "Rewarded video" : "Advertisement", ad->advertiser.c_str());
    if (rewarded) {
        const float progress = ad->duration > 0.0f ? std::clamp(ad->elapsed / ad->duration, 0.0f, 1.0f) : 1.0f;
        ImGui::ProgressBar(progress, ImVec2(w, 0.0f));
        ImGui::TextUnformatted(Finished(*ad) ? "Reward earned." : "Watch to the end for the reward.");
    }
    const std::string label = CloseLabel(ads);
    if (ImGui::Button(label.c_str(), ImVec2(w * 0.4f, 0.0f))) Press(ads, label);
    ImGui::EndGroup();
    ImGui::End();
    return true;
}

}  // namespace lapout
