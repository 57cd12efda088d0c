#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"

namespace lapout {

// The menu's view of the saved progress and name, filled once when the menu
// is created; it also brings up the consent dialog while no answer exists.
class UI_MenuProgressBar : public Component {
  public:
    Ref<UILabel> currentLevel;
    Ref<UILabel> nextLevel;
    Ref<UIInputField> playerName;  // optional on creation; SavePlayerName needs it
    Ref<UIImage> progressBar;
    ObjectRef gdpr;  // the consent dialog; starts hidden, only ever shown here

    void OnCreate() override;
    // Stores the field's text exactly as typed, empty text included.
    void SavePlayerName();

  private:
    void ShowConsentDialogWhenUnanswered();
};

}  // namespace lapout
