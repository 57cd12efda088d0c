#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

struct RaceResult;
class UIImage;
class UILabel;

// Tells the player on the game-over panel what happened: "You win!" or
// "Out: 5th of 6", who won, and how the level progress moved, with the bar
// filling up to where the win took it and "Level 2 unlocked!" on a level-up.
// It sits on the panel object and reads the match's published result and the
// saved progress whenever the panel is shown and while it stays up, so a
// winner named after the player went out still appears. It only writes
// labels and the bar; the race never waits for it.
class ResultPanel : public Component {
  public:
    // All optional: a missing one is left out.
    Ref<UILabel> title;
    Ref<UILabel> detail;
    Ref<UILabel> progressCaption;
    Ref<UIImage> progressBar;
    Ref<UILabel> unlocked;
    // While the player is out and the others race on: that only a race's
    // end moves the progress, so leaving early is a choice, not a loss.
    Ref<UILabel> stayNote;
    static constexpr const char* kStayNote = "Stay to the end: the race's end moves you on";
    // How fast the bar fills toward the new progress, in fill per second of game time.
    float fillSpeed = 0.5f;

    // What the panel says about a race of `runners` runners.
    struct Summary {
        std::string title;
        std::string detail;
    };
    static Summary Describe(const RaceResult& race, std::size_t runners);
    // 1 -> "1st", 12 -> "12th", 22 -> "22nd".
    static std::string Ordinal(std::int32_t place);

    void OnCreate() override;
    void OnActiveChanged(bool activeInHierarchy) override;
    void OnFrame() override;

  private:
    void Refresh();
    void ShowProgress();

    bool created = false;
    bool shown = false;
    // The saved progress as it stood when the race scene was loaded.
    std::int32_t currentLevelBefore = 0;
    std::int32_t nextLevelBefore = 0;
    float progressBefore = 0.0f;
    float barTarget = 0.0f;
};

}  // namespace lapout
