/*
 * Builds one frame's widget views from the world. Views places the widgets, asks WidgetCover how
 * many are covered, then fills in one view per widget in the placed order. MarkOf reads a roster
 * row's state back from its background colour.
 */
#include "frontend/WidgetWalk.h"

#include <cmath>

#include "frontend/WidgetCover.h"
#include "hud/UI_PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

// The roster paints its row colours from the same settings it is compared
// with here, through float maths: near enough is the same.
bool SameColor(Color a, Color b) {
    // Alpha counts too: channels at 0.500 and 0.505 match, 0.50 and 0.52 do not.
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f &&
           std::fabs(a.b - b.b) < 0.01f && std::fabs(a.a - b.a) < 0.01f;
}

RosterMark MarkOf(const GameObject& object) {
    const auto* info = object.GetComponent<UI_PlayerInfo>();
    const UIImage* bg = info != nullptr ? info->bg.Get() : nullptr;
    if (bg == nullptr) return RosterMark::None;
    // Tested first, so a row matching both colours gets the cross.
    if (SameColor(bg->GetColor(), info->deadColor)) return RosterMark::Cross;
    if (SameColor(bg->GetColor(), info->playerColor)) return RosterMark::Star;
    return RosterMark::None;
}

}  // namespace

std::vector<WidgetView> WidgetWalk::Views(const World& world, float canvasWidth,
                                          float canvasHeight) {
    const std::vector<PlacedWidget> widgets = CanvasLayout::Place(world, canvasWidth, canvasHeight);
    const std::size_t covered = WidgetCover::CoveredCount(widgets, canvasWidth, canvasHeight);
    std::vector<WidgetView> views;
    views.reserve(widgets.size());
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        GameObject& object = *widgets[index].object;
        WidgetView view;
        view.object = &object;
        view.key = MotionHistory::Key(object);
        view.rect = widgets[index].rect;
        view.fullCanvas = WidgetCover::CoversCanvas(view.rect, canvasWidth, canvasHeight);
        view.underCover = index < covered;
        // With covered at 3, widgets 0 to 2 are under and widget 3 is the cover. Zero means no
        // covering image or one with nothing beneath it, so a backdrop drawn first is not marked.
        view.cover = covered > 0 && index == covered;
        if (const auto* image = object.GetComponent<UIImage>()) {
            const float opacity = WidgetCover::Opacity(object, *image);
            if (opacity > 0.0f && image->FillAmount() > 0.0f) {
                Color colour = image->GetColor();
                // A fade's own colour may be clear while it covers, so the computed opacity
                // replaces its alpha.
                colour.a = opacity;
                view.image = WidgetView::Fill{colour, image->FillAmount()};
            }
            // Set even when the image draws nothing, but only for an object that has an image
            // itself.
            view.mark = MarkOf(object);
        }
        view.button = object.GetComponent<UIButton>();
        view.field = object.GetComponent<UIInputField>();
        if (const auto* label = object.GetComponent<UILabel>(); label && !label->Text().empty())
            view.label = label;
        views.push_back(view);
    }
    return views;
}

}  // namespace lapout
