#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/OperationBinding.h"
#include "platform/ui/UIElement.h"

namespace lapout {

// A text field the player types into. The frontend keeps `text` up to date
// while the player types and calls EndEdit when the player is done with it:
// Enter, or leaving the field after changing it (a click on another control).
class UIInputField : public UIElement {
  public:
    std::string text;
    std::string placeholder;
    // The most characters (Unicode code points) the field holds; 0 for no limit.
    std::int32_t characterLimit = 0;
    // Called by EndEdit; a binding without a target calls on this field's object.
    OperationBinding onEndEdit;

    const std::string& Text() const { return text; }
    // Keeps the typed text as a name is kept (PlayerName::Clean): ill-formed
    // bytes replaced, controls and direction marks left out, at most
    // `characterLimit` characters, never splitting one.
    void SetText(const std::string& typed);
    // Traces "end_edit" {object, text}, then calls onEndEdit.
    void EndEdit();
};

}  // namespace lapout
