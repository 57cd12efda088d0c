/*
 * Fills the menu from the saved values on creation and writes the typed player name back when
 * asked. The labels, name field and bar are set once from a single round of reads, so a later
 * change in the store does not show until the menu is created again.
 */
#include "menu/UI_MenuProgressBar.h"

#include <string>

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

void UI_MenuProgressBar::OnCreate() {
    // The dialog goes up before anything else so that it covers a menu that
    // is already filled in the same frame.
    ShowConsentDialogWhenUnanswered();

    World& w = world();
    const std::int32_t current = ReadPrefInt(w, prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
    const std::int32_t next = ReadPrefInt(w, prefs::kNextLevel, prefs::kNextLevelDefault);
    const float progress = ReadPrefFloat(w, prefs::kProgress, prefs::kProgressDefault);

    if (UILabel* label = currentLevel.Get()) label->SetText(std::to_string(current));
    if (UILabel* label = nextLevel.Get()) label->SetText(std::to_string(next));
    if (UIInputField* field = playerName.Get()) {
        field->SetText(ReadPlayerName(w));
    }
    // The stored sum is used unscaled: from 0 with next level 4, each win adds 0.25, so two wins
    // fill half the bar.
    if (UIImage* bar = progressBar.Get()) bar->SetFillAmount(progress);

    if (w.trace().Enabled()) {
        GameObject* dialog = gdpr.Get();
        w.trace().Emit("menu_shown", {{"current", current},
                                      {"next", next},
                                      {"fill", progress},
                                      {"name", playerName ? playerName->Text() : std::string()},
                                      {"dialog", dialog != nullptr && dialog->ActiveSelf()}});
    }
}

void UI_MenuProgressBar::ShowConsentDialogWhenUnanswered() {
    // Without an ad service there are no ads to consent to.
    AdMediationService* ads = world().services().ads;
    // With an answer recorded the dialog is left as the scene set it, not hidden.
    if (ads == nullptr || ads->ConsentRecorded()) return;
    if (GameObject* dialog = gdpr.Get()) dialog->SetActive(true);
}

void UI_MenuProgressBar::SavePlayerName() {
    UIInputField* field = playerName.Get();
    PreferenceStore* store = world().preferences();
    if (field == nullptr || store == nullptr) return;
    // The raw text is stored; cleaning happens in ReadPlayerName, so the menu and the runner may
    // show a different name from the one typed.
    store->SetString(prefs::kPlayerName, field->Text());
    if (world().trace().Enabled())
        world().trace().Emit("player_named", {{"name", field->Text()}, {"by", "menu"}});
}

}  // namespace lapout
