/*
 * Links the player's runner, the saved progress and the hint label. The first frame loads the
 * learned moves into the coach; each later frame samples the runner, lets the coach choose a hint,
 * shows it, and saves what was newly learned.
 */
#include "hud/RaceHints.h"

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UILabel.h"
#include "runner/CharacterMovement.h"

namespace lapout {

void RaceHints::OnFirstFrame() {
    World& w = world();
    if (GameObject* human = w.FindWithTag("Player"))
        runner = human->GetComponent<CharacterMovement>();
    HintCoach::Learned learned;
    learned.jump = ReadPrefInt(w, prefs::kLearnedJump, 0) != 0;
    learned.doubleJump = ReadPrefInt(w, prefs::kLearnedDoubleJump, 0) != 0;
    learned.wallJump = ReadPrefInt(w, prefs::kLearnedWallJump, 0) != 0;
    coach = HintCoach(learned);
    // Show ignores a hint equal to the current one, and that starts as None, so the label and
    // panel must be cleared here.
    if (UILabel* l = label.Get()) l->SetText("");
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void RaceHints::OnFrame() {
    HintCoach::Moment now;
    // Without a runner the moment keeps its defaults, and since it is then not racing, the coach
    // returns no hint.
    if (const CharacterMovement* m = runner.Get()) {
        now.racing = !m->IsFrozen();
        now.grounded = m->IsGrounded();
        now.sliding = m->isSliding;
        now.jumpsLeft = m->JumpsLeft();
        now.jumpsMade = m->JumpsMade();
        now.wallJumpsMade = m->WallJumpsMade();
    }
    // Must be a copy taken before Update: learned() returns a reference to the state Update
    // changes, and Remember needs the old values to compare.
    const HintCoach::Learned before = coach.learned();
    Show(coach.Update(now, world().DeltaTime()));
    Remember(before);
}

// Written once per move, the moment it is first made.
void RaceHints::Remember(const HintCoach::Learned& before) {
    PreferenceStore* store = world().preferences();
    if (store == nullptr) return;
    const HintCoach::Learned& now = coach.learned();
    if (now.jump && !before.jump) store->SetInt(prefs::kLearnedJump, 1);
    if (now.doubleJump && !before.doubleJump) store->SetInt(prefs::kLearnedDoubleJump, 1);
    if (now.wallJump && !before.wallJump) store->SetInt(prefs::kLearnedWallJump, 1);
}

void RaceHints::Show(HintCoach::Hint hint) {
    if (hint == shown) return;
    shown = hint;
    if (UILabel* l = label.Get()) l->SetText(HintCoach::Text(hint));
    if (GameObject* p = panel.Get()) p->SetActive(hint != HintCoach::Hint::None);
}

}  // namespace lapout
