#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace lapout {

// The menu's privacy control: brings the consent dialog back so that an
// answer can be changed as easily as it was given. The dialog never comes
// back by itself once answered; only this control shows it again.
class UILabel;

// Reopened, the dialog says which answer stands, so the player knows what a
// press would change.
class ConsentControl : public Component {
  public:
    ObjectRef dialog;  // the object carrying gdprscene, or one above it
    Ref<UILabel> answerLabel;  // optional: where the standing answer is told

    // "Your answer now: No, thanks", or nothing when there is none.
    static std::string AnswerText(bool recorded, bool granted);

    void ShowConsentDialog();
};

}  // namespace lapout
