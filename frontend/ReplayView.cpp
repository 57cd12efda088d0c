/*
 * Hides a widget when it or an ancestor bears one of three names, so a hidden panel takes its
 * children with it.
 */
#include "frontend/ReplayView.h"

#include <string_view>

#include "platform/core/GameObject.h"

namespace lapout {

bool ReplayView::Shown(const GameObject& widget) {
    for (const GameObject* o = &widget; o != nullptr; o = o->Parent()) {
        const std::string_view name = o->Name();
        if (name == "GameOverPanel" || name == "JumpControl" || name == "HintPanel") return false;
    }
    return true;
}

}  // namespace lapout
