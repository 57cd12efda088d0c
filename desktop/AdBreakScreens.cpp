/*
 * Draws the reward intro or the ad notice as a full-window ImGui cover, and answers clicks by
 * label and questions about the text on show. Nothing is stored here: each call asks the
 * AdMediationService what is current, and the intro comes before the notice in both Draw and
 * TextShown. A mouse click on a button and a call to Press both end in AnswerIntro, with true for
 * watching and false for declining.
 */
#include "desktop/AdBreakScreens.h"

#include <imgui.h>

#include <algorithm>

#include "desktop/OpaqueFill.h"
#include "frontend/AdBreakText.h"
#include "frontend/AdClose.h"
#include "platform/ads/AdMediationService.h"

namespace lapout {

namespace {

// The window paints no background of its own; BeginCover fills it with kBackdrop, whose alpha is
// 255.
constexpr ImGuiWindowFlags kCover = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoBackground;
constexpr ImU32 kBackdrop = IM_COL32(24, 28, 40, 255);
constexpr ImU32 kText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kQuiet = IM_COL32(200, 206, 220, 255);

// Starts the full-window cover; the caller ends it.
ImDrawList& BeginCover(const char* id, float windowWidth, float windowHeight) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    ImGui::SetNextWindowFocus();  // over the result panel it hides
    // ImGui reads the padding in Begin, so it can be popped right after. At zero, the content
    // starts in the window's corner and the notice's button can span the whole cover.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id, nullptr, kCover);
    ImGui::PopStyleVar();
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    OpaqueFill::Add(draw, ImVec2(0, 0), ImVec2(windowWidth, windowHeight), kBackdrop);
    return draw;
}

// Measures the text, then starts it half its width left of centreX: 200 wide around 640 starts at
// 540. Wrapped text is centred as one block, its lines sharing a left edge. A wrap of 0 means
// none, and the huge limit then keeps the measuring from stopping early.
void CentredText(ImDrawList& draw, const std::string& text, float size, float centreX, float y,
                 ImU32 colour, float wrap = 0.0f) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent =
        font->CalcTextSizeA(size, wrap > 0.0f ? wrap : 1e9f, wrap, text.c_str());
    draw.AddText(font, size, ImVec2(centreX - 0.5f * extent.x, y), colour, text.c_str(), nullptr,
                 wrap);
}

void DrawNotice(const AdNotice& notice, float w, float h, float scale) {
    ImDrawList& draw = BeginCover("##ad-notice", w, h);
    // Takes every click on the cover, so a tap meant for the race lands nowhere.
    ImGui::InvisibleButton("##ad-notice-area", ImVec2(w, h));
    CentredText(draw, AdBreakText::Notice(notice), 64.0f * scale, 0.5f * w, 0.40f * h, kText);
    CentredText(draw, notice.test ? "Test ad" : "Ad", 26.0f * scale, 0.5f * w, 0.40f * h + 84.0f * scale,
                kQuiet);
    ImGui::End();
}

// Returns what AnswerIntro returned, or false when neither button was clicked this frame. Draw
// ignores the result and reports the screen as up either way.
bool DrawIntro(AdMediationService& ads, const RewardIntro& intro, float w, float h, float scale) {
    ImDrawList& draw = BeginCover("##ad-intro", w, h);
    const float column = std::min(720.0f * scale, 0.9f * w);
    const float title = 44.0f * scale;
    float y = 0.28f * h;
    CentredText(draw, AdBreakText::IntroTitle(intro), title, 0.5f * w, y, kText, column);
    y += 2.6f * title;
    CentredText(draw, AdBreakText::IntroDetail(intro), 26.0f * scale, 0.5f * w, y, kQuiet, column);
    y += 110.0f * scale;
    // Equal weight: the same size, the same colour, side by side.
    const float gap = 24.0f * scale;
    // Two buttons and the gap never exceed the column. At scale 1, a window 400 wide gives a
    // column of 360 and buttons of 168, and 168 + 24 + 168 is 360.
    const ImVec2 button(std::min(240.0f * scale, 0.5f * (column - gap)), 64.0f * scale);
    ImGui::SetCursorScreenPos(ImVec2(0.5f * w - button.x - 0.5f * gap, y));
    bool answered = false;
    if (ImGui::Button(RewardIntro::kWatch, button)) answered = ads.AnswerIntro(true);
    ImGui::SameLine(0.0f, gap);
    if (ImGui::Button(RewardIntro::kDecline, button)) answered = ads.AnswerIntro(false);
    ImGui::End();
    return answered;
}

}  // namespace

bool AdBreakScreens::Draw(AdMediationService& ads, float windowWidth, float windowHeight,
                          float scale) {
    if (const auto intro = ads.CurrentIntro()) {
        DrawIntro(ads, *intro, windowWidth, windowHeight, scale);
        return true;
    }
    if (const auto notice = ads.CurrentNotice()) {
        DrawNotice(*notice, windowWidth, windowHeight, scale);
        return true;
    }
    return false;
}

bool AdBreakScreens::Press(AdMediationService& ads, const std::string& label) {
    if (!ads.CurrentIntro()) return false;
    if (label == RewardIntro::kWatch) return ads.AnswerIntro(true);
    if (label == RewardIntro::kDecline) return ads.AnswerIntro(false);
    return false;
}

// Button labels must match whole, while titles and notices match on any part. The first screen
// found decides: with an intro up, neither the notice nor the ad is looked at.
bool AdBreakScreens::TextShown(AdMediationService& ads, const std::string& text) {
    if (const auto intro = ads.CurrentIntro()) {
        return text == RewardIntro::kWatch || text == RewardIntro::kDecline ||
               AdBreakText::IntroTitle(*intro).find(text) != std::string::npos;
    }
    if (const auto notice = ads.CurrentNotice())
        return AdBreakText::Notice(*notice).find(text) != std::string::npos;
    // The ad's own close control, once it may be used.
    if (const auto ad = ads.CurrentFullScreenAd()) return ad->Closable() && text == AdClose::Label(*ad);
    return false;
}

}  // namespace lapout
