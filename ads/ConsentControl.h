#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

// The menu's privacy control: brings the consent dialog back so that an
// answer can be changed as easily as it was given. The dialog never comes
// back by itself once answered; only this control shows it again.
class ConsentControl : public Component {
  public:
    ObjectRef dialog;  // the object carrying gdprscene, or one above it

    void ShowConsentDialog();
};

}  // namespace lapout
