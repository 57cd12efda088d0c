#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class UILabel;

// What the countdown tells the player before the start: which of the open
// courses this is ("Course 2 of 3", since the menu's level is the highest
// course Play may pick, not the one raced) and, in the first races, the
// rule in one line. The rule retires as the move hints do, once it has been
// shown in kRaces races; the count is kept with the saved progress.
class RaceBriefing : public Component {
  public:
    static constexpr const char* kSeenKey = "Goal Seen";
    static constexpr std::int32_t kRaces = 3;
    static constexpr const char* kGoal = "Last over the line each lap is out";

    Ref<UILabel> courseLabel;
    Ref<UILabel> goalLabel;
    // Game seconds from the scene's first frame until both are cleared: the start.
    float showFor = 4.0f;

    // "Course 2 of 3": this course among those open, at least as many as
    // this course's own number.
    static std::string CourseText(std::int32_t course, std::int32_t nextLevel,
                                  std::int32_t courseCount);

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    float clearAt_ = 0.0f;
};

}  // namespace lapout
