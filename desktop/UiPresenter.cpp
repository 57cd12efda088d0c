#include "desktop/UiPresenter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "glrender/MotionHistory.h"
#include "desktop/WidgetCover.h"
#include "hud/UI_PlayerInfo.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"

namespace lapout {

namespace {

ImU32 ToImColor(Color c, float alphaScale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

bool SameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

}  // namespace

UiPresenter::Fit UiPresenter::FitCanvas(float windowWidth, float windowHeight) {
    Fit fit;
    fit.scale = std::max(0.01f, std::min(windowWidth / CanvasLayout::kWidth, windowHeight / CanvasLayout::kHeight));
    fit.left = 0.5f * (windowWidth - CanvasLayout::kWidth * fit.scale);
    fit.top = 0.5f * (windowHeight - CanvasLayout::kHeight * fit.scale);
    return fit;
}

void UiPresenter::Build(World& world, float windowWidth, float windowHeight, bool interactive) {
    shownTexts_.clear();
    shownButtons_.clear();
    const Fit fit = FitCanvas(windowWidth, windowHeight);
    const std::vector<PlacedWidget> widgets = CanvasLayout::Place(world);

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    ImFont* font = font_ != nullptr ? font_ : ImGui::GetFont();
    if (!interactive) ImGui::BeginDisabled();
    const std::size_t covered = WidgetCover::CoveredCount(widgets);

    for (std::size_t index = 0; index < widgets.size(); ++index) {
        const PlacedWidget& w = widgets[index];
        GameObject& object = *w.object;
        const bool underCover = index < covered;
        float x = fit.left + w.rect.x * fit.scale;
        float y = fit.top + w.rect.y * fit.scale;
        float width = w.rect.width * fit.scale;
        float height = w.rect.height * fit.scale;
        const std::string id = "##w" + std::to_string(MotionHistory::Key(object));

        if (const auto* image = object.GetComponent<UIImage>()) {
            float ix = x, iy = y, iw = width, ih = height;
            // A widget that covers the canvas covers the whole window,
            // letterbox bands included (backgrounds and the fade).
            if (WidgetCover::CoversCanvas(w.rect)) {
                ix = 0.0f;
                iy = 0.0f;
                iw = windowWidth;
                ih = windowHeight;
            }
            const float opacity = WidgetCover::Opacity(object, *image);
            if (opacity > 0.0f && image->FillAmount() > 0.0f) {
                Color colour = image->GetColor();
                colour.a = opacity;
                draw.AddRectFilled(ImVec2(ix, iy), ImVec2(ix + iw * image->FillAmount(), iy + ih), ToImColor(colour));
            }
            if (object.GetComponent<UI_PlayerInfo>() != nullptr) DrawRosterMarker(draw, object, x, y, width, height);
        }
        if (auto* button = object.GetComponent<UIButton>()) {
            ImGui::SetCursorScreenPos(ImVec2(x, y));
            ImGui::PushFont(font);
            ImGui::SetWindowFontScale(std::clamp(height * 0.45f / fontPixels_, 0.4f, 3.0f));
            if (underCover) ImGui::BeginDisabled();
            if (ImGui::Button((button->label + id).c_str(), ImVec2(width, height))) clicked_.emplace_back(button);
            if (underCover) ImGui::EndDisabled();
            ImGui::SetWindowFontScale(1.0f);
            ImGui::PopFont();
            shownTexts_.push_back(button->label);
            if (!underCover) shownButtons_.emplace_back(button);
        }
        if (auto* field = object.GetComponent<UIInputField>()) {
            // While the field is being edited ImGui keeps its own copy of the text.
            char text[128] = {};
            field->Text().copy(text, sizeof text - 1);
            ImGui::SetCursorScreenPos(ImVec2(x, y));
            ImGui::SetNextItemWidth(width);
            ImGui::PushFont(font);
            ImGui::SetWindowFontScale(std::clamp(height * 0.5f / fontPixels_, 0.4f, 3.0f));
            // The frame's height follows the font: pad it out to the widget's height.
            const float pad = std::max(0.0f, 0.5f * (height - ImGui::GetFontSize()));
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, pad));
            if (underCover) ImGui::BeginDisabled();
            if (ImGui::InputTextWithHint(id.c_str(), field->placeholder.c_str(), text, sizeof text)) {
                field->SetText(text);
            }
            if (underCover) ImGui::EndDisabled();
            ImGui::PopStyleVar();
            ImGui::SetWindowFontScale(1.0f);
            ImGui::PopFont();
            shownTexts_.push_back(field->Text());
        }
        if (const auto* label = object.GetComponent<UILabel>()) {
            if (!label->Text().empty()) {
                const float size = fontPixels_ * std::max(label->fontScale, 0.1f) * fit.scale;
                const ImVec2 extent = font->CalcTextSizeA(size, width, 0.0f, label->Text().c_str());
                const float ty = y + std::max(0.0f, (height - extent.y) * 0.5f);
                draw.AddText(font, size, ImVec2(x, ty), ToImColor(label->color), label->Text().c_str());
                shownTexts_.push_back(label->Text());
            }
        }
    }
    if (!interactive) ImGui::EndDisabled();
    pointerOverControl_ = ImGui::IsAnyItemHovered();
    ImGui::End();
    ImGui::PopStyleVar(2);
}

// A colour alone does not tell everyone which row is whose: the player's
// row gets a star and a dead runner's row a cross.
void UiPresenter::DrawRosterMarker(ImDrawList& draw, const GameObject& row, float x, float y, float w, float h) const {
    const auto* info = row.GetComponent<UI_PlayerInfo>();
    const auto* bg = info->bg.Get();
    if (bg == nullptr) return;
    const float size = h * 0.6f;
    const ImVec2 c(x + w - h * 0.5f, y + h * 0.5f);
    const ImU32 ink = IM_COL32(255, 255, 255, 235);
    if (SameColor(bg->GetColor(), info->deadColor)) {
        const float r = size * 0.5f;
        draw.AddLine(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), ink, std::max(2.0f, h * 0.1f));
        draw.AddLine(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, c.y - r), ink, std::max(2.0f, h * 0.1f));
    } else if (SameColor(bg->GetColor(), info->playerColor)) {
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            const float radius = (i % 2 == 0) ? size * 0.55f : size * 0.23f;
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            points[i] = ImVec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        }
        const ImVec2 inner[5] = {points[1], points[3], points[5], points[7], points[9]};
        draw.AddConvexPolyFilled(inner, 5, ink);
        for (int i = 0; i < 10; i += 2) {
            draw.AddTriangleFilled(points[i], points[(i + 9) % 10], points[(i + 1) % 10], ink);
        }
    }
}

void UiPresenter::ApplyClicks() {
    std::vector<Ref<UIButton>> clicks;
    clicks.swap(clicked_);
    for (Ref<UIButton>& b : clicks) {
        if (UIButton* button = b.Get()) button->Press();
    }
}

bool UiPresenter::TextShown(const std::string& text) const {
    return std::find(shownTexts_.begin(), shownTexts_.end(), text) != shownTexts_.end();
}

UIButton* UiPresenter::ShownButton(const std::string& label) const {
    for (const Ref<UIButton>& b : shownButtons_) {
        if (UIButton* button = b.Get(); button != nullptr && button->label == label) return button;
    }
    return nullptr;
}

}  // namespace lapout
