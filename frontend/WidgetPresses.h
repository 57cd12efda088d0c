#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace lapout {

class UIButton;
class UIInputField;

// The buttons pressed and the edits finished while the UI was drawn, kept
// until the game takes them between logic frames, so nothing changes the
// scene while it is being drawn. A widget destroyed in between is skipped.
class WidgetPresses {
  public:
    void Press(Ref<UIButton> button) { pressed_.push_back(button); }
    void EndEdit(Ref<UIInputField> field) { edited_.push_back(field); }
    // Takes a press for itself when it answers true: the button's own
    // binding does not run.
    using Divert = std::function<bool(UIButton&)>;

    // Ends the edits, then presses the buttons: a name typed and then Play
    // pressed is saved first.
    void Apply(const Divert& divert = {});

  private:
    std::vector<Ref<UIButton>> pressed_;
    std::vector<Ref<UIInputField>> edited_;
};

}  // namespace lapout
