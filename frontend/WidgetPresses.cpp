#include "frontend/WidgetPresses.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"

namespace lapout {

void WidgetPresses::Apply(const Divert& divert) {
    // Taken out first: ending an edit or a press may lead to more presses.
    std::vector<Ref<UIInputField>> edits;
    edits.swap(edited_);
    for (Ref<UIInputField>& f : edits) {
        if (UIInputField* field = f.Get()) field->EndEdit();
    }
    std::vector<Ref<UIButton>> presses;
    presses.swap(pressed_);
    for (Ref<UIButton>& b : presses) {
        UIButton* button = b.Get();
        if (button != nullptr && !(divert && divert(*button))) button->Press();
    }
}

}  // namespace lapout
