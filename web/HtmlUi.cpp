#include "web/HtmlUi.h"

#include <algorithm>
#include <cmath>

#include "desktop/CanvasLayout.h"
#include "desktop/WidgetCover.h"
#include "glrender/MotionHistory.h"
#include "hud/UI_PlayerInfo.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"

namespace lapout {

namespace {

// The desktop's label size at canvas scale 1: its font is 28 pixels at 720 lines.
constexpr float kLabelPixels = 28.0f;
// The short side of the canvas, in canvas pixels, whatever way the phone is held.
constexpr float kShortSide = 720.0f;

nlohmann::json Rgba(Color c, float alpha) {
    auto round3 = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f; };
    return {round3(c.r), round3(c.g), round3(c.b), round3(alpha)};
}

bool SameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f &&
           std::fabs(a.b - b.b) < 0.01f && std::fabs(a.a - b.a) < 0.01f;
}

// A colour alone does not tell everyone which roster row is whose: the
// player's row gets a star and a dead runner's row a cross.
const char* RosterMarker(const GameObject& object) {
    const auto* info = object.GetComponent<UI_PlayerInfo>();
    const UIImage* bg = info != nullptr ? info->bg.Get() : nullptr;
    if (bg == nullptr) return nullptr;
    if (SameColor(bg->GetColor(), info->deadColor)) return "cross";
    if (SameColor(bg->GetColor(), info->playerColor)) return "star";
    return nullptr;
}

float Round1(float v) {
    return std::round(v * 10.0f) / 10.0f;
}

}  // namespace

void HtmlUi::CanvasFor(double cssWidth, double cssHeight, float& canvasWidth, float& canvasHeight) {
    const double w = std::max(1.0, cssWidth);
    const double h = std::max(1.0, cssHeight);
    if (w >= h) {
        // Landscape: the desktop's 1280 x 720.
        canvasWidth = CanvasLayout::kWidth;
        canvasHeight = CanvasLayout::kHeight;
    } else {
        // Upright: 720 wide and as tall as the window's shape asks, at
        // least 1280, so what fits a landscape canvas's height fits here.
        canvasWidth = kShortSide;
        canvasHeight = std::max(CanvasLayout::kWidth, static_cast<float>(kShortSide * h / w));
    }
}

nlohmann::json HtmlUi::Build(World& world, double cssWidth, double cssHeight, bool interactive) {
    float canvasWidth = 0.0f, canvasHeight = 0.0f;
    CanvasFor(cssWidth, cssHeight, canvasWidth, canvasHeight);
    const std::vector<PlacedWidget> widgets = CanvasLayout::Place(world, canvasWidth, canvasHeight);
    const std::size_t covered = WidgetCover::CoveredCount(widgets);

    shown_.clear();
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        const PlacedWidget& placed = widgets[index];
        GameObject& object = *placed.object;
        const bool enabled = interactive && index >= covered;
        const std::string id = std::to_string(MotionHistory::Key(object));
        nlohmann::json w = {{"id", id},
                            {"x", Round1(placed.rect.x)},
                            {"y", Round1(placed.rect.y)},
                            {"w", Round1(placed.rect.width)},
                            {"h", Round1(placed.rect.height)}};
        if (WidgetCover::CoversCanvas(placed.rect)) w["full"] = true;
        if (const auto* image = object.GetComponent<UIImage>()) {
            const float opacity = WidgetCover::Opacity(object, *image);
            if (opacity > 0.0f && image->FillAmount() > 0.0f) {
                w["image"] = {{"rgba", Rgba(image->GetColor(), opacity)},
                              {"fill", std::round(image->FillAmount() * 1000.0f) / 1000.0f}};
            }
            if (const char* marker = RosterMarker(object)) w["marker"] = marker;
        }
        Shown shown{id, {}, {}};
        if (auto* button = object.GetComponent<UIButton>()) {
            w["button"] = {{"text", button->label}, {"enabled", enabled}};
            if (enabled) shown.button = Ref<UIButton>(button);
        }
        if (auto* field = object.GetComponent<UIInputField>()) {
            w["field"] = {{"text", field->Text()},
                          {"placeholder", field->placeholder},
                          {"limit", field->characterLimit},
                          {"enabled", enabled}};
            if (enabled) shown.field = Ref<UIInputField>(field);
        }
        if (const auto* label = object.GetComponent<UILabel>(); label && !label->Text().empty()) {
            const char* align = label->alignment == UILabel::Alignment::Center  ? "center"
                                : label->alignment == UILabel::Alignment::Right ? "right"
                                                                                : "left";
            w["label"] = {{"text", label->Text()},
                          {"align", align},
                          {"rgba", Rgba(label->color, label->color.a)},
                          {"size", Round1(kLabelPixels * std::max(label->fontScale, 0.1f))}};
        }
        if (shown.button || shown.field) shown_.push_back(std::move(shown));
        list.push_back(std::move(w));
    }
    return {{"canvas", {canvasWidth, canvasHeight}}, {"widgets", std::move(list)}};
}

void HtmlUi::Click(const std::string& id) {
    for (const Shown& s : shown_) {
        if (s.id == id && s.button) clicked_.push_back(s.button);
    }
}

void HtmlUi::Type(const std::string& id, const std::string& text) {
    for (const Shown& s : shown_) {
        if (s.id != id) continue;
        if (UIInputField* field = s.field.Get()) field->SetText(text);
    }
}

void HtmlUi::EndEdit(const std::string& id) {
    for (const Shown& s : shown_) {
        if (s.id == id && s.field) edited_.push_back(s.field);
    }
}

void HtmlUi::ApplyClicks() {
    std::vector<Ref<UIInputField>> edits;
    edits.swap(edited_);
    for (Ref<UIInputField>& f : edits) {
        if (UIInputField* field = f.Get()) field->EndEdit();
    }
    std::vector<Ref<UIButton>> clicks;
    clicks.swap(clicked_);
    for (Ref<UIButton>& b : clicks) {
        if (UIButton* button = b.Get()) button->Press();
    }
}

}  // namespace lapout
