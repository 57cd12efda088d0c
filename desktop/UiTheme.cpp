#include "desktop/UiTheme.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace lapout {

namespace {

// From Debian's fonts-dejavu-core (scripts/install-deps.sh installs it).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Titles are drawn from a face rasterised this much larger than the body.
constexpr float kLargeFactor = 2.5f;
// A change of scale smaller than this keeps the fonts already built.
constexpr float kRebuildStep = 0.08f;

// Latin with its accents, and the punctuation names and hints use (dashes,
// quotes, the ellipsis of a shortened name).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0};

ImFont* Load(const char* file, float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(file, pixels, nullptr, kGlyphs)) return f;
    }
    ImFontConfig config;
    config.SizePixels = pixels;
    return io.Fonts->AddFontDefault(&config);
}

ImVec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return ImVec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                  static_cast<float>(b) / 255.0f, a);
}

}  // namespace

bool UiTheme::Prepare(float scale) {
    scale = std::max(scale, 0.25f);
    if (body_ != nullptr && std::fabs(scale - scale_) < kRebuildStep * scale_) return false;
    scale_ = scale;
    BuildFonts();
    ApplyStyle();
    return true;
}

void UiTheme::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    bodyPixels_ = std::round(kBodyPixels * scale_);
    largePixels_ = std::round(kBodyPixels * kLargeFactor * scale_);
    body_ = Load(kFontFile, bodyPixels_);
    large_ = Load(kBoldFontFile, largePixels_);
    io.FontDefault = body_;
    io.FontGlobalScale = 1.0f;
    io.Fonts->Build();
    // The backend keeps the atlas as a texture: hand it the new one.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

ImFont* UiTheme::FontFor(float pixels) const {
    return pixels > 1.5f * bodyPixels_ && large_ != nullptr ? large_ : body_;
}

// Panels in the game's deep blue, controls in teal with white text: white
// on #0B6E82 is 5.9:1, on the hover colour #0A7E96 4.7:1, on the panel #141A2E
// 17:1.
void UiTheme::ApplyStyle() {
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 10.0f;
    style.FrameRounding = 8.0f;
    style.GrabRounding = 8.0f;
    style.WindowPadding = ImVec2(20.0f, 16.0f);
    style.FramePadding = ImVec2(12.0f, 8.0f);
    style.ItemSpacing = ImVec2(12.0f, 10.0f);
    style.WindowBorderSize = 0.0f;
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = Rgb(255, 255, 255);
    c[ImGuiCol_TextDisabled] = Rgb(200, 204, 214);
    c[ImGuiCol_WindowBg] = Rgb(20, 26, 46, 1.0f);  // opaque: nothing behind a panel shows through it
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = c[ImGuiCol_TitleBgCollapsed] =
        Rgb(20, 26, 46, 1.0f);  // opaque too: the menu's title showed through it
    c[ImGuiCol_Button] = Rgb(11, 110, 130);
    c[ImGuiCol_ButtonHovered] = Rgb(10, 126, 150);
    c[ImGuiCol_ButtonActive] = Rgb(8, 92, 110);
    c[ImGuiCol_FrameBg] = Rgb(44, 52, 80);
    c[ImGuiCol_FrameBgHovered] = Rgb(54, 64, 98);
    c[ImGuiCol_FrameBgActive] = Rgb(60, 72, 110);
    c[ImGuiCol_SliderGrab] = c[ImGuiCol_SliderGrabActive] = Rgb(255, 196, 70);
    c[ImGuiCol_CheckMark] = Rgb(255, 196, 70);
    c[ImGuiCol_Separator] = Rgb(70, 80, 110);
    style.ScaleAllSizes(scale_);
    ImGui::GetStyle() = style;
}

}  // namespace lapout
