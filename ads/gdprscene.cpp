#include "ads/gdprscene.h"

#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/UrlOpener.h"

namespace lapout {

void gdprscene::PrivacyButtonPressed() {
    OpenPrivacyPolicy();
}

// The terms live on the same page as the privacy policy.
void gdprscene::TermsButtonPressed() {
    OpenPrivacyPolicy();
}

void gdprscene::YesButtonPressed() {
    Answer(true);
}

// "No" is a refusal: personalised ads need a clear yes, so it is stored as one.
void gdprscene::NoButtonPressed() {
    Answer(false);
}

void gdprscene::OpenPrivacyPolicy() {
    // What the browser does with the page is no concern of the dialog.
    if (UrlOpener* opener = world().services().urlOpener) opener->Open(privacyPolicyUrl);
}

void gdprscene::Answer(bool granted) {
    World& w = world();
    if (w.trace().Enabled()) w.trace().Emit("consent_answer", {{"granted", granted}});
    if (AdMediationService* ads = w.services().ads) {
        // Recording first means a service that is already running gets the
        // new answer at once; the initialise below then does nothing.
        ads->RecordConsent(granted);
        ads->Initialise();
    }
    gameObject().SetActive(false);
}

}  // namespace lapout
