/*
 * Traces a press under the button's label, then calls the bound operation if one is set.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void UIButton::Press() {
    Trace& trace = world().trace();
    if (trace.Enabled()) trace.Emit("button", {{"label", label}});
    if (onClick.IsSet()) onClick.Call(world(), gameObject());
}

}  // namespace lapout
