/*
 * Draws the world's interface widgets in one ImGui window as large as the screen and notes what
 * was drawn. Build lays the widgets out on a canvas, scales their boxes to window pixels and calls
 * the Draw methods, which also fill the lists that TextShown and ShownButton search. Button
 * presses and finished edits go to presses_, and ApplyClicks applies them with the caller's
 * divert. The lists are cleared at the start of Build, so lookups answer for the latest one.
 */
#include "desktop/UiPresenter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "desktop/OpaqueFill.h"
#include "desktop/TextFit.h"
#include "desktop/UiTheme.h"
#include "frontend/ReplayView.h"
#include "frontend/ScreenSizing.h"
#include "frontend/TextWrap.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Utf8.h"

namespace lapout {

namespace {

ImU32 ToImColor(Color c, float alphaScale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

// Keeps what is typed within the field's limit, counted in characters.
int LimitCharacters(ImGuiInputTextCallbackData* data) {
    // UserData points at the limit local to DrawField, which outlives the ImGui call. With a limit
    // of 3, "héros" keeps 4 bytes, since é takes two, and loses the last 2.
    const auto limit = *static_cast<const std::size_t*>(data->UserData);
    const std::string_view text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    const std::size_t keep = Utf8::PrefixBytes(text, limit);
    if (keep < text.size()) {
        data->DeleteChars(static_cast<int>(keep), data->BufTextLen - static_cast<int>(keep));
    }
    return 0;
}

}  // namespace

// The order counts: widgets are sized before controls_ is taken from them, and drawn in list
// order, so a later one lies over an earlier one. With interactive false the controls are drawn
// but do not answer; with watching true, widgets that ReplayView does not show are skipped.
void UiPresenter::Build(World& world, float windowWidth, float windowHeight, bool interactive,
                        bool watching) {
    shownTexts_.clear();
    shownButtons_.clear();
    coversWindow_ = false;
    const CanvasLayout::Fit fit = CanvasLayout::FitWindow(windowWidth, windowHeight);
    std::vector<WidgetView> widgets = WidgetWalk::Views(world, fit.canvasWidth, fit.canvasHeight);
    // Labels wrap by the widths ImGui draws them at, outline included.
    TextWidth measure = TextWrap::Estimate;
    if (theme_ != nullptr) {
        measure = [theme = theme_, scale = fit.scale](std::string_view text, float pixels) {
            // Measured in window pixels and returned in canvas units. At 20 canvas pixels and a
            // scale of 2 the text is measured at 40, the outline adds 2 * 40 / 18, about 4.4, and
            // the sum is halved.
            const float px = pixels * scale;
            const float outline = 2.0f * std::max(1.0f, px / 18.0f);
            const ImVec2 size = theme->FontFor(px)->CalcTextSizeA(px, 1.0e9f, 0.0f, text.data(),
                                                                  text.data() + text.size());
            return (size.x + outline) / scale;
        };
    }
    const ScreenSizing sizing({fit.canvasWidth, fit.canvasHeight, fit.scale}, {}, measure);
    sizing.Apply(widgets);
    // Where the controls are drawn, sized for the screen.
    controls_ = ScreenControls::Of(widgets, fit.canvasHeight, fit.scale, 0.0f, 0.0f, windowWidth,
                                   windowHeight);

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    if (!interactive) ImGui::BeginDisabled();

    modalShown_ = false;
    for (const WidgetView& w : widgets) {
        // Skipped before its cover flag is read, so a hidden dialog does not set modalShown_.
        if (watching && w.object != nullptr && !ReplayView::Shown(*w.object)) continue;
        modalShown_ = modalShown_ || w.cover;
        const Box box{w.rect.x * fit.scale, w.rect.y * fit.scale, w.rect.width * fit.scale,
                      w.rect.height * fit.scale};
        const std::string id = "##w" + std::to_string(w.key);
        if (w.image) {
            // A widget that covers the canvas covers the whole window
            // (backgrounds, a dialog's backdrop, the fade).
            const Box area = w.fullCanvas ? Box{0.0f, 0.0f, windowWidth, windowHeight} : box;
            // The amount fills from the left: 0.25 of an area 200 pixels wide draws 50.
            OpaqueFill::Add(draw, ImVec2(area.x, area.y),
                            ImVec2(area.x + area.width * w.image->amount, area.y + area.height),
                            ToImColor(w.image->colour));
            // A see-through backdrop or a partly filled image does not count as covering the
            // window.
            if (w.fullCanvas && w.image->colour.a >= 1.0f && w.image->amount >= 1.0f)
                coversWindow_ = true;
        }
        if (w.mark != RosterMark::None) {
            const float side = sizing.MarkSide(widgets, w) * fit.scale;
            // The box is cut to the mark's side in height but keeps its width, since
            // DrawRosterMark places the mark from the right edge.
            DrawRosterMark(draw, w.mark, Box{box.x, box.y, box.width, side});
        }
        if (w.button != nullptr) DrawButton(*w.button, box, id, w.underCover);
        if (w.field != nullptr) DrawField(*w.field, box, id, w.underCover);
        if (w.label != nullptr)
            DrawLabel(draw, *w.label, sizing.Lines(w), box,
                      sizing.TextPixels(*w.label) * fit.scale);
    }
    if (!interactive) ImGui::EndDisabled();
    pointerOverControl_ = ImGui::IsAnyItemHovered();
    ImGui::End();
    ImGui::PopStyleVar(2);
}

// The label's words at the body size, smaller only when they would not fit,
// and shortened with an ellipsis below that.
void UiPresenter::DrawButton(UIButton& button, const Box& box, const std::string& id,
                             bool underCover) {
    const float scale = theme_->Scale();
    const float padding = 12.0f * scale;
    float pixels = std::min(UiTheme::kBodyPixels * scale, box.height * 0.55f);
    ImFont* font = theme_->FontFor(pixels);
    const float natural = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, button.label.c_str()).x;
    const float room = std::max(1.0f, box.width - 2.0f * padding);
    // With 120 pixels of room and text at 20, a natural width of 150 gives 16; a width of 200
    // would need 12 but stops at 15, three quarters, and the label is then shortened.
    if (natural > room) pixels = std::max(pixels * 0.75f, pixels * room / natural);
    const std::string shown = TextFit::Shorten(button.label, *font, pixels, room);

    ImGui::SetCursorScreenPos(ImVec2(box.x, box.y));
    ImGui::PushFont(font);
    // The window font scale makes ImGui draw the pushed font at the chosen pixels; it is set back
    // to 1 below so that later widgets are not scaled too.
    ImGui::SetWindowFontScale(pixels / font->FontSize);
    if (underCover) ImGui::BeginDisabled();
    if (ImGui::Button((shown + id).c_str(), ImVec2(box.width, box.height))) presses_.Press(&button);
    if (underCover) ImGui::EndDisabled();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
    // The full label is noted, not the shortened one, so a lookup works however narrow the button
    // is. A button under a cover counts as shown text but is not found by ShownButton.
    shownTexts_.push_back(button.label);
    if (!underCover) shownButtons_.emplace_back(&button);
}

void UiPresenter::DrawField(UIInputField& field, const Box& box, const std::string& id,
                            bool underCover) {
    const float scale = theme_->Scale();
    // While the field is being edited ImGui keeps its own copy of the text.
    char text[256] = {};
    // copy adds no terminator; the zeroed array and the byte held back supply it, so at most 255
    // bytes go in.
    field.Text().copy(text, sizeof text - 1);
    const float pixels = std::min(UiTheme::kBodyPixels * scale, box.height * 0.55f);
    ImFont* font = theme_->FontFor(pixels);
    ImGui::SetCursorScreenPos(ImVec2(box.x, box.y));
    ImGui::SetNextItemWidth(box.width);
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(pixels / font->FontSize);
    // The frame's height follows the font: pad it out to the widget's height.
    const float pad = std::max(0.0f, 0.5f * (box.height - pixels));
    // A box 40 high with text at 20 gets 10 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f * scale, pad));
    if (underCover) ImGui::BeginDisabled();
    // A characterLimit of 0 or less means no limit: neither flag nor callback is passed.
    std::size_t limit =
        field.characterLimit > 0 ? static_cast<std::size_t>(field.characterLimit) : 0;
    const ImGuiInputTextFlags flags = limit > 0 ? ImGuiInputTextFlags_CallbackEdit : 0;
    if (ImGui::InputTextWithHint(id.c_str(), field.placeholder.c_str(), text, sizeof text, flags,
                                 limit > 0 ? LimitCharacters : nullptr, &limit)) {
        field.SetText(text);
    }
    // Enter, or a click elsewhere (Play) after typing: the player is done.
    if (ImGui::IsItemDeactivatedAfterEdit()) presses_.EndEdit(&field);
    if (underCover) ImGui::EndDisabled();
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
    // Read after SetText, so it follows an edit made in this call.
    shownTexts_.push_back(field.Text());
}

// Labels sit on whatever is behind them, the sky included: a dark outline
// keeps every letter's edge at high contrast on any colour. Wrapped lines
// stand one under the other in the middle of the label's height.
void UiPresenter::DrawLabel(ImDrawList& draw, const UILabel& label,
                            const std::vector<std::string>& lines, const Box& box, float pixels) {
    ImFont* font = theme_->FontFor(pixels);
    const float step = pixels * ScreenSizing::kLineHeight;
    // The outline is an eighteenth of the text size, at least one pixel, and fades with the label:
    // alpha 0.5 gives 100 instead of 200.
    const float o = std::max(1.0f, pixels / 18.0f);
    const ImU32 outline =
        IM_COL32(8, 10, 20, static_cast<int>(200 * std::clamp(label.color.a, 0.0f, 1.0f)));
    // The first line's top: the lines' block in the middle of the box.
    float y = box.y + 0.5f * (box.height - ScreenSizing::LinesHeight(lines.size(), pixels));
    for (const std::string& line : lines) {
        // One line that does not fit (a long name in its row) ends in an ellipsis.
        const std::string text = TextFit::Shorten(line, *font, pixels, box.width);
        const ImVec2 extent = font->CalcTextSizeA(pixels, 1.0e9f, 0.0f, text.c_str());
        // Left alignment keeps the box's left edge; a text 60 wide in a box of 100 moves 20 when
        // centred and 40 when right aligned.
        float x = box.x;
        if (label.alignment == UILabel::Alignment::Center) x += 0.5f * (box.width - extent.x);
        if (label.alignment == UILabel::Alignment::Right) x += box.width - extent.x;
        const float top = y + 0.5f * (pixels - extent.y);
        // Four shifted copies go down first and the coloured text last, so the outline shows just
        // around the letters.
        for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o)}) {
            draw.AddText(font, pixels, ImVec2(x + d.x, top + d.y), outline, text.c_str());
        }
        draw.AddText(font, pixels, ImVec2(x, top), ToImColor(label.color), text.c_str());
        y += step;
    }
    // Noted as one whole text, though it may be drawn wrapped or shortened.
    shownTexts_.push_back(label.Text());
}

void UiPresenter::DrawRosterMark(ImDrawList& draw, RosterMark mark, const Box& box) {
    // The mark sits in a square at the box's right end: at a height of 40 its centre is 20 from
    // the right edge and its size 24.
    const float size = box.height * 0.6f;
    const ImVec2 c(box.x + box.width - box.height * 0.5f, box.y + box.height * 0.5f);
    const ImU32 ink = IM_COL32(255, 255, 255, 235);
    if (mark == RosterMark::Cross) {
        const float r = size * 0.5f;
        const float thick = std::max(2.0f, box.height * 0.1f);
        draw.AddLine(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), ink, thick);
        draw.AddLine(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, c.y - r), ink, thick);
    } else if (mark == RosterMark::Star) {
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            const float radius = (i % 2 == 0) ? size * 0.55f : size * 0.23f;
            // Starts straight up, since y grows downwards, and steps by 36 degrees; even points
            // are tips, odd ones the notches between.
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            points[i] = ImVec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        }
        const ImVec2 inner[5] = {points[1], points[3], points[5], points[7], points[9]};
        // A star is not convex, so it is filled as the pentagon of its notches plus one triangle
        // per tip; for tip 0, (i + 9) % 10 picks point 9, the notch before it.
        draw.AddConvexPolyFilled(inner, 5, ink);
        for (int i = 0; i < 10; i += 2) {
            draw.AddTriangleFilled(points[i], points[(i + 9) % 10], points[(i + 1) % 10], ink);
        }
    }
}

void UiPresenter::ApplyClicks(const WidgetPresses::Divert& divert) {
    presses_.Apply(divert);
}

// Compares whole texts, so a part of a label does not match.
bool UiPresenter::TextShown(const std::string& text) const {
    return std::find(shownTexts_.begin(), shownTexts_.end(), text) != shownTexts_.end();
}

UIButton* UiPresenter::ShownButton(const std::string& label) const {
    // A button may have gone since Build, hence the null check; of several with the same label,
    // the first one drawn is returned.
    for (const Ref<UIButton>& b : shownButtons_) {
        if (UIButton* button = b.Get(); button != nullptr && button->label == label) return button;
    }
    return nullptr;
}

}  // namespace lapout
