#include "frontend/CanvasLayout.h"

#include <algorithm>

#include "frontend/ScreenSizing.h"
#include "frontend/WidgetCover.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UIList.h"

namespace lapout {

CanvasLayout::Fit CanvasLayout::FitWindow(float windowWidth, float windowHeight) {
    const ScreenSizing::Canvas canvas = ScreenSizing::CanvasFor(windowWidth, windowHeight);
    return {canvas.scale, canvas.width, canvas.height};
}

std::vector<PlacedWidget> CanvasLayout::Place(const World& world, float canvasWidth,
                                              float canvasHeight) {
    std::vector<PlacedWidget> out;
    const CanvasRect canvas{0.0f, 0.0f, canvasWidth, canvasHeight};
    for (GameObject* root : world.RootObjects()) PlaceTree(*root, canvas, canvas, nullptr, out);
    // Controls under a cover (the menu behind a dialog's backdrop) take no
    // presses: what lies over the cover keeps clear of the controls over it
    // only, and what lies under it of its own, as it would with no cover.
    const auto covered =
        static_cast<std::ptrdiff_t>(WidgetCover::CoveredCount(out, canvasWidth, canvasHeight));
    std::vector<PlacedWidget> under(out.begin(), out.begin() + covered);
    std::vector<PlacedWidget> over(out.begin() + covered, out.end());
    KeepControlsClear(under);
    KeepControlsClear(over);
    std::copy(under.begin(), under.end(), out.begin());
    std::copy(over.begin(), over.end(), out.begin() + covered);
    return out;
}

namespace {

bool IsControl(const GameObject& object) {
    return object.GetComponent<UIButton>() != nullptr ||
           object.GetComponent<UIInputField>() != nullptr;
}

bool Overlap(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Holds(const CanvasRect& outer, const CanvasRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y &&
           outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

bool Inside(const GameObject* object, const GameObject& ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

}  // namespace

void CanvasLayout::KeepControlsClear(std::vector<PlacedWidget>& widgets) {
    for (PlacedWidget& w : widgets) {
        if (IsControl(*w.object)) continue;
        // A panel is the frame of its own controls and stays with them; a
        // control's label is part of the control.
        const bool frame = std::any_of(widgets.begin(), widgets.end(), [&w](const PlacedWidget& c) {
            return c.object != w.object && IsControl(*c.object) &&
                   (Inside(c.object, *w.object) || Inside(w.object, *c.object));
        });
        if (frame) continue;
        // The lowest top edge among the controls it lies partly over.
        float top = w.rect.y + w.rect.height + kControlGap;
        for (const PlacedWidget& c : widgets) {
            if (!IsControl(*c.object)) continue;
            if (Overlap(w.rect, c.rect) && !Holds(w.rect, c.rect)) top = std::min(top, c.rect.y);
        }
        const float shift = top - kControlGap - (w.rect.y + w.rect.height);
        if (shift >= 0.0f) continue;
        for (PlacedWidget& inner : widgets) {
            if (Inside(inner.object, *w.object)) inner.rect.y += shift;
        }
    }
}

// `fixed` is the rectangle a list chose for this object, overriding its own
// anchor and offset.
void CanvasLayout::PlaceTree(GameObject& object, const CanvasRect& canvas, const CanvasRect& parent,
                             const CanvasRect* fixed, std::vector<PlacedWidget>& out) {
    if (!object.ActiveSelf()) return;
    const auto* element = object.GetComponent<UIElement>();
    CanvasRect rect = parent;
    if (element != nullptr) {
        if (fixed != nullptr) {
            rect = *fixed;
        } else {
            rect.x = parent.x + element->anchorX * parent.width + element->offsetX;
            rect.y = parent.y + element->anchorY * parent.height + element->offsetY;
            rect.width = element->width;
            rect.height = element->height;
            const bool otherCanvas = canvas.width != kWidth || canvas.height != kHeight;
            const bool coversDesign = rect.x <= 0.0f && rect.y <= 0.0f &&
                                      rect.x + rect.width >= kWidth &&
                                      rect.y + rect.height >= kHeight;
            if (otherCanvas && coversDesign) rect = canvas;
        }
        out.push_back({&object, rect});
    }
    const auto* list = object.GetComponent<UIList>();
    float nextY = rect.y;
    for (const ObjectRef& childRef : object.Children()) {
        GameObject* child = childRef.Get();
        if (child == nullptr) continue;
        if (list == nullptr) {
            PlaceTree(*child, canvas, rect, nullptr, out);
            continue;
        }
        if (!child->ActiveSelf()) continue;
        const auto* childElement = child->GetComponent<UIElement>();
        if (childElement == nullptr) continue;  // takes no room in the stack
        const CanvasRect slot{rect.x, nextY, childElement->width, childElement->height};
        PlaceTree(*child, canvas, rect, &slot, out);
        nextY += childElement->height + list->spacing;
    }
}

}  // namespace lapout
