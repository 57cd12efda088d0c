#include "race/ResultPanel.h"

#include <algorithm>

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "race/GameManager.h"
#include "race/RaceResult.h"

namespace lapout {

namespace {

void SetText(const Ref<UILabel>& label, const std::string& text) {
    if (UILabel* l = label.Get(); l != nullptr && l->Text() != text) l->SetText(text);
}

}  // namespace

std::string ResultPanel::Ordinal(std::int32_t place) {
    const std::int32_t lastTwo = place % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (place % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(place) + suffix;
}

ResultPanel::Summary ResultPanel::Describe(const RaceResult& race, std::size_t runners) {
    const RaceStanding* human = nullptr;
    for (const RaceStanding& s : race.standings) {
        if (s.human) human = &s;
    }
    const std::string field = " of " + std::to_string(runners);
    if (race.humanWon) return {"You win!", Ordinal(1) + field};
    if (race.humanOut && human != nullptr) {
        // The race goes on among the others until one is left.
        return {"Out: " + Ordinal(human->place) + field,
                race.winner.empty() ? "The race goes on without you" : "Winner: " + race.winner};
    }
    if (!race.winner.empty()) return {"Winner: " + race.winner, ""};
    return {"Race over", ""};
}

void ResultPanel::OnCreate() {
    World& w = world();
    currentLevelBefore = ReadPrefInt(w, prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
    nextLevelBefore = ReadPrefInt(w, prefs::kNextLevel, prefs::kNextLevelDefault);
    progressBefore = ReadPrefFloat(w, prefs::kProgress, prefs::kProgressDefault);
    created = true;
    if (gameObject().ActiveInHierarchy()) Refresh();
}

// The panel is shown from inside the news it reports (an elimination, the
// end of the win sequence): filling it here means its first drawn frame
// already says what happened.
void ResultPanel::OnActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy && created) Refresh();
}

void ResultPanel::OnFrame() {
    Refresh();
    UIImage* bar = progressBar.Get();
    if (bar == nullptr) return;
    const float step = fillSpeed * world().DeltaTime();
    const float fill = bar->FillAmount();
    if (fill < barTarget)
        bar->SetFillAmount(std::min(barTarget, fill + step));
    else if (fill > barTarget)
        bar->SetFillAmount(barTarget);
}

void ResultPanel::Refresh() {
    const GameManager* match = GameManager::instance.Get();
    if (match == nullptr) return;  // a scene without a race: the panel keeps its own words
    const Summary summary = Describe(match->Result(), match->Runners().size());
    SetText(title, summary.title);
    SetText(detail, summary.detail);
    const RaceResult& race = match->Result();
    SetText(stayNote, race.humanOut && race.winner.empty() ? kStayNote : "");
    ShowProgress();
}

// A win anywhere in the race moves the saved progress, whoever won; the bar
// shows where it went from where it stood at the start of the race.
void ResultPanel::ShowProgress() {
    World& w = world();
    const std::int32_t nextLevel = ReadPrefInt(w, prefs::kNextLevel, prefs::kNextLevelDefault);
    const float progress = ReadPrefFloat(w, prefs::kProgress, prefs::kProgressDefault);
    const bool levelUp = nextLevel > nextLevelBefore;
    barTarget = levelUp ? 1.0f : std::clamp(progress, 0.0f, 1.0f);
    if (!shown) {
        if (UIImage* bar = progressBar.Get()) bar->SetFillAmount(progressBefore);
        shown = true;
    }
    SetText(progressCaption, "Level " + std::to_string(currentLevelBefore) + " to level " +
                                 std::to_string(nextLevelBefore));
    SetText(unlocked, levelUp ? "Level " + std::to_string(nextLevelBefore) + " unlocked!" : "");
}

}  // namespace lapout
