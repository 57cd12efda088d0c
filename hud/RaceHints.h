#pragma once

#include "hud/HintCoach.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class CharacterMovement;
class UILabel;

// Shows the move hints of the player's first races over the course: the
// human runner's state goes to a HintCoach every frame, its hint goes to
// `label`, and `panel` (the label's backdrop) is shown only while a hint is
// up. A move the player has made is remembered in the preference store, so
// its hint never comes back, in this race or a later one.
class RaceHints : public Component {
  public:
    Ref<UILabel> label;
    // Optional: shown while a hint is up, hidden otherwise.
    ObjectRef panel;

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void Remember(const HintCoach::Learned& before);
    void Show(HintCoach::Hint hint);

    HintCoach coach;
    Ref<CharacterMovement> runner;
    HintCoach::Hint shown = HintCoach::Hint::None;
};

}  // namespace lapout
