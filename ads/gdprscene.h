#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lapout {

// The consent dialog for personalised ads. Yes and No each record their own
// answer, start the ad service and close the dialog; the two link buttons
// open the privacy policy and leave the dialog up.
class gdprscene : public Component {
  public:
    // Where both link buttons lead. Only https addresses are ever opened; a
    // scene that sets anything else is refused at load.
    std::string privacyPolicyUrl = "https://lapout.example/privacy";

    void PrivacyButtonPressed();
    void TermsButtonPressed();
    void YesButtonPressed();
    void NoButtonPressed();

  private:
    void OpenPrivacyPolicy();
    void Answer(bool granted);
};

}  // namespace lapout
