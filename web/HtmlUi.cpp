/*
 * Turns the widgets laid out for a frame into JSON for the page, and brings the page's clicks,
 * typing and finished edits back to them by id. Build refills shown_ with the enabled controls,
 * and the input methods search that list, so input for an id absent from the latest Build, or
 * disabled in it, does nothing. Typed text goes into its field at once, while clicks and finished
 * edits wait in presses_ until ApplyClicks.
 */
#include "web/HtmlUi.h"

#include <algorithm>
#include <cmath>

#include "frontend/CanvasLayout.h"
#include "frontend/ScreenSizing.h"
#include "frontend/WidgetWalk.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"

namespace lapout {

namespace {

// Channels are clamped to 0..1 and kept to three decimals: 1.2 becomes 1 and 0.12345 becomes
// 0.123. The alpha argument is used and c.a is ignored.
nlohmann::json Rgba(Color c, float alpha) {
    auto round3 = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f; };
    return {round3(c.r), round3(c.g), round3(c.b), round3(alpha)};
}

const char* MarkName(RosterMark mark) {
    switch (mark) {
        case RosterMark::Star:
            return "star";
        case RosterMark::Cross:
            return "cross";
        case RosterMark::None:
            break;
    }
    // Null makes Build leave out both marker and markSide.
    return nullptr;
}

// One decimal, so 12.34 becomes 12.3: a shift that rounds to the same tenth leaves the JSON text
// unchanged, and WebApp::Draw skips the page update when the text is the same.
float Round1(float v) {
    return std::round(v * 10.0f) / 10.0f;
}

}  // namespace

void HtmlUi::CanvasFor(double cssWidth, double cssHeight, float& canvasWidth, float& canvasHeight) {
    const ScreenSizing::Canvas canvas =
        ScreenSizing::CanvasFor(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    canvasWidth = canvas.width;
    canvasHeight = canvas.height;
}

nlohmann::json HtmlUi::Build(World& world, double cssWidth, double cssHeight, bool interactive) {
    const ScreenSizing::Canvas canvas =
        ScreenSizing::CanvasFor(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    const float canvasWidth = canvas.width, canvasHeight = canvas.height;
    const ScreenSizing sizing(canvas);
    std::vector<WidgetView> views = WidgetWalk::Views(world, canvasWidth, canvasHeight);
    sizing.Apply(views);
    shown_.clear();
    // Where lapout-ui.js puts the canvas: scaled uniformly to the window and
    // centred in it (the canvas was chosen for the window's shape).
    const float w = static_cast<float>(std::max(1.0, cssWidth));
    const float h = static_cast<float>(std::max(1.0, cssHeight));
    // The smaller ratio lets the whole canvas fit: a 1280 wide canvas in a 640 wide window gives
    // 0.5 if the height allows it. Half of the space left over on each axis then becomes the
    // offset passed below.
    scale_ = std::max(0.01f, std::min(w / canvasWidth, h / canvasHeight));
    controls_ = ScreenControls::Of(views, canvasHeight, scale_, 0.5f * (w - canvasWidth * scale_),
                                   0.5f * (h - canvasHeight * scale_), w, h);
    nlohmann::json list = nlohmann::json::array();
    for (const WidgetView& view : views) {
        // Covered or non-interactive widgets are still sent, so the page can show them, but their
        // controls are marked disabled and get no entry in shown_.
        const bool enabled = interactive && !view.underCover;
        const std::string id = std::to_string(view.key);
        nlohmann::json w = {{"id", id},
                            {"x", Round1(view.rect.x)},
                            {"y", Round1(view.rect.y)},
                            {"w", Round1(view.rect.width)},
                            {"h", Round1(view.rect.height)}};
        if (view.fullCanvas) w["full"] = true;
        if (view.cover) w["modal"] = true;
        if (view.image) {
            w["image"] = {{"rgba", Rgba(view.image->colour, view.image->colour.a)},
                          {"fill", std::round(view.image->amount * 1000.0f) / 1000.0f}};
        }
        if (const char* marker = MarkName(view.mark)) {
            w["marker"] = marker;
            w["markSide"] = Round1(sizing.MarkSide(views, view));
        }
        Shown shown{id, {}, {}};
        if (UIButton* button = view.button) {
            w["button"] = {{"text", button->label}, {"enabled", enabled}};
            if (enabled) shown.button = Ref<UIButton>(button);
        }
        if (UIInputField* field = view.field) {
            w["field"] = {{"text", field->Text()},
                          {"placeholder", field->placeholder},
                          {"limit", field->characterLimit},
                          {"enabled", enabled}};
            if (enabled) shown.field = Ref<UIInputField>(field);
        }
        if (const UILabel* label = view.label) {
            const char* align = label->alignment == UILabel::Alignment::Center  ? "center"
                                : label->alignment == UILabel::Alignment::Right ? "right"
                                                                                : "left";
            // The size is rounded up to a tenth, 23.41 to 23.5, so the page is not given less than
            // TextPixels returned.
            w["label"] = {{"text", label->Text()},
                          {"align", align},
                          {"rgba", Rgba(label->color, label->color.a)},
                          {"size", std::ceil(sizing.TextPixels(*label) * 10.0f) / 10.0f}};
        }
        // Plain labels and images go to the page but can take no input.
        if (shown.button || shown.field) shown_.push_back(std::move(shown));
        list.push_back(std::move(w));
    }
    // The window size it was laid out for: the page (and its test) can tell
    // a layout that is current from one made before a resize.
    return {{"canvas", {canvasWidth, canvasHeight}},
            {"css", {std::round(cssWidth), std::round(cssHeight)}},
            {"widgets", std::move(list)}};
}

void HtmlUi::Click(const std::string& id) {
    for (const Shown& s : shown_) {
        if (s.id == id && s.button) presses_.Press(s.button);
    }
}

void HtmlUi::Type(const std::string& id, const std::string& text) {
    for (const Shown& s : shown_) {
        if (s.id != id) continue;
        // An entry may hold only a button, so its field can be empty.
        if (UIInputField* field = s.field.Get()) field->SetText(text);
    }
}

void HtmlUi::EndEdit(const std::string& id) {
    for (const Shown& s : shown_) {
        if (s.id == id && s.field) presses_.EndEdit(s.field);
    }
}

void HtmlUi::ApplyClicks(const WidgetPresses::Divert& divert) {
    presses_.Apply(divert);
}

}  // namespace lapout
