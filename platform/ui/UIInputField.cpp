#include "platform/ui/UIInputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/lockstep/PlayerName.h"

namespace lapout {

// The field holds the player's name, so typing goes through the name rule:
// the trace, the store and every frontend then see the same well-formed text.
void UIInputField::SetText(const std::string& typed) {
    text = PlayerName::Clean(typed, characterLimit > 0 ? static_cast<std::size_t>(characterLimit)
                                                       : PlayerName::kNoLimit);
}

void UIInputField::EndEdit() {
    Trace& trace = world().trace();
    if (trace.Enabled()) trace.Emit("end_edit", {{"object", gameObject().Name()}, {"text", text}});
    if (onEndEdit.IsSet()) onEndEdit.Call(world(), gameObject());
}

}  // namespace lapout
