#include "platform/ui/UIInputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Utf8.h"

namespace lapout {

void UIInputField::SetText(std::string t) {
    if (characterLimit > 0)
        t.resize(Utf8::PrefixBytes(t, static_cast<std::size_t>(characterLimit)));
    text = std::move(t);
}

void UIInputField::EndEdit() {
    Trace& trace = world().trace();
    if (trace.Enabled()) trace.Emit("end_edit", {{"object", gameObject().Name()}, {"text", text}});
    if (onEndEdit.IsSet()) onEndEdit.Call(world(), gameObject());
}

}  // namespace lapout
