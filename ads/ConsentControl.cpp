/*
 * Shows the consent dialog again and, where it can, writes the standing answer on a label. The
 * answer is read from the preference store under the ad service's own key, so both look at the
 * same value.
 */
#include "ads/ConsentControl.h"

#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UILabel.h"

namespace lapout {

std::string ConsentControl::AnswerText(bool recorded, bool granted) {
    if (!recorded) return "";
    return std::string("Your answer now: ") + (granted ? "Yes, personalise" : "No, thanks");
}

void ConsentControl::ShowConsentDialog() {
    GameObject* shown = dialog.Get();
    if (shown == nullptr) return;
    shown->SetActive(true);
    PreferenceStore* store = world().preferences();
    // Label and store are both optional; without either the dialog still opens, just without the
    // text.
    if (UILabel* label = answerLabel.Get(); label != nullptr && store != nullptr) {
        // GetInt falls back to 0, which a stored refusal may also give, so HasKey alone tells "no
        // answer" from "no".
        const bool recorded = store->HasKey(AdMediationService::kConsentKey);
        // As the ad service reads it: only 1 is a yes.
        const bool granted = store->GetInt(AdMediationService::kConsentKey, 0) == 1;
        const std::string text = AnswerText(recorded, granted);
        if (!text.empty()) label->SetText(text);
    }
    if (world().trace().Enabled())
        world().trace().Emit("consent_dialog_reopened", {{"dialog", shown->Name()}});
}

}  // namespace lapout
