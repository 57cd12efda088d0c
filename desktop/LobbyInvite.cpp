#include "desktop/LobbyInvite.h"

#include <imgui.h>
#include <qrcodegen.hpp>

#include <algorithm>
#include <cmath>

#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

// The quiet border a scanner needs around the code, in modules.
constexpr int kQuietModules = 4;
// The code's side on screen at scale 1, pixels: a phone's camera reads it
// from arm's length off a desktop screen.
constexpr float kCodePixels = 200.0f;

bool Loopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

std::string LobbyInvite::PageAddress(PreferenceStore& store, const std::string& host,
                                     const std::string& lanAddress) {
    const std::string saved = store.GetString(kPageKey, "");
    if (!saved.empty()) return saved;
    // A phone cannot reach this computer by its loopback name.
    std::string where = Loopback(host) && !lanAddress.empty() ? lanAddress : host;
    if (where.find(':') != std::string::npos) where = "[" + where + "]";
    return "http://" + where + ":" + std::to_string(kDefaultPagePort) + "/";
}

void LobbyInvite::SetLink(std::string link) {
    if (link == link_) return;
    link_ = std::move(link);
    size_ = 0;
    dark_.clear();
    if (link_.empty()) return;
    const qrcodegen::QrCode code =
        qrcodegen::QrCode::encodeText(link_.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
    size_ = code.getSize();
    dark_.resize(static_cast<std::size_t>(size_ * size_));
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            dark_[static_cast<std::size_t>(y * size_ + x)] = code.getModule(x, y);
}

bool LobbyInvite::Draw(float scale) {
    if (link_.empty()) return false;
    const int cells = size_ + 2 * kQuietModules;
    // Whole pixels a module, so every edge is sharp for the camera.
    const float module = std::max(2.0f, std::floor(kCodePixels * scale / static_cast<float>(cells)));
    const float side = module * static_cast<float>(cells);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, ImVec2(origin.x + side, origin.y + side), IM_COL32_WHITE);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            if (!dark_[static_cast<std::size_t>(y * size_ + x)]) continue;
            const float left = origin.x + module * static_cast<float>(x + kQuietModules);
            const float top = origin.y + module * static_cast<float>(y + kQuietModules);
            draw->AddRectFilled(ImVec2(left, top), ImVec2(left + module, top + module),
                                IM_COL32_BLACK);
        }
    }
    ImGui::Dummy(ImVec2(side, side));
    ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("Friends open this link or scan the code");
    ImGui::TextUnformatted(link_.c_str());
    ImGui::PopTextWrapPos();
    bool copied = false;
    if (ImGui::Button(kCopy)) {
        ImGui::SetClipboardText(link_.c_str());
        copied = true;
    }
    ImGui::EndGroup();
    return copied;
}

}  // namespace lapout
