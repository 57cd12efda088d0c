/*
 * Makes the ad components known to a component registry, each under a string name with the fields
 * and operations it offers, and adds one rule that checks how they are wired on an object. The
 * rule looks at an object's components and returns either the text of the first mistake or
 * nothing.
 */
#include "ads/AdsTypes.h"

#include <optional>
#include <string>

#include "ads/AdsInitializer.h"
#include "ads/ConsentControl.h"
#include "ads/ServicesManager.h"
#include "ads/gdprscene.h"
#include "platform/net/UrlPolicy.h"
#include "platform/ui/UILabel.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

namespace {

// The opener would refuse a bad privacy address only when a player presses
// the button; refusing the scene names the mistake while it is being made.
std::optional<std::string> CheckAdsWiring(const GameObject& object) {
    if (const auto* dialog = object.GetComponent<gdprscene>()) {
        // The address comes from scene data, so the message quotes it only after SanitiseForLog.
        // An object with both mistakes reports this one alone, because the function returns at
        // once.
        if (!IsOpenableUrl(dialog->privacyPolicyUrl)) {
            return "gdprscene.privacyPolicyUrl must be a plain https address, not \"" +
                   SanitiseForLog(dialog->privacyPolicyUrl) + "\"";
        }
    }
    if (const auto* control = object.GetComponent<ConsentControl>()) {
        // Only the dialog is required; answerLabel may stay unset, since ShowConsentDialog copes
        // without it.
        if (!control->dialog) return "ConsentControl needs \"dialog\" (the consent dialog object)";
    }
    return std::nullopt;
}

}  // namespace

void RegisterAdsTypes(ComponentRegistry& registry) {
    // The strings are separate from the C++ identifiers: renaming a member leaves its registered
    // name as it was.
    registry.Add<ServicesManager>("ServicesManager")
        .Operation("ShowInterstitial", &ServicesManager::ShowInterstitial)
        .Operation("ShowRewardedVideoAd", &ServicesManager::ShowRewardedVideoAd);
    registry.Add<AdsInitializer>("AdsInitializer");
    registry.Add<gdprscene>("gdprscene")
        .Field("privacyPolicyUrl", &gdprscene::privacyPolicyUrl)
        .Operation("PrivacyButtonPressed", &gdprscene::PrivacyButtonPressed)
        .Operation("TermsButtonPressed", &gdprscene::TermsButtonPressed)
        .Operation("YesButtonPressed", &gdprscene::YesButtonPressed)
        .Operation("NoButtonPressed", &gdprscene::NoButtonPressed);
    registry.Add<ConsentControl>("ConsentControl")
        .Field("dialog", &ConsentControl::dialog)
        .Field("answerLabel", &ConsentControl::answerLabel)
        .Operation("ShowConsentDialog", &ConsentControl::ShowConsentDialog);
    registry.AddObjectRule(CheckAdsWiring);
}

}  // namespace lapout
