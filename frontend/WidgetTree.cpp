/*
 * Answers questions about a frame's widget views by climbing parent chains: MoveTree and IsPanel
 * both rely on Under to find what hangs below an object.
 */
#include "frontend/WidgetTree.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace lapout {

bool WidgetTree::IsControl(const WidgetView& view) {
    return view.button != nullptr || view.field != nullptr;
}

bool WidgetTree::Under(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Shifts only the rectangles in the list; the scene's objects keep their places.
void WidgetTree::MoveTree(std::vector<WidgetView>& views, const GameObject* root, float dx,
                          float dy) {
    for (WidgetView& v : views) {
        if (!Under(v.object, root)) continue;
        v.rect.x += dx;
        v.rect.y += dy;
    }
}

bool WidgetTree::IsPanel(const std::vector<WidgetView>& views, const WidgetView& view) {
    if (!view.image || view.fullCanvas || IsControl(view)) return false;
    // Under counts an object as under itself, so the view's own object is ruled out explicitly.
    return std::any_of(views.begin(), views.end(), [&view](const WidgetView& v) {
        return IsControl(v) && v.object != view.object && Under(v.object, view.object);
    });
}

}  // namespace lapout
