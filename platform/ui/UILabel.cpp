/*
 * Replaces a label's text and then traces it, so the event carries the text now held.
 */
#include "platform/ui/UILabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void UILabel::SetText(std::string t) {
    text = std::move(t);
    Trace& trace = world().trace();
    if (trace.Enabled()) trace.Emit("label", {{"object", gameObject().Name()}, {"text", text}});
}

}  // namespace lapout
