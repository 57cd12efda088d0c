/*
 * Writes the course line and, while its saved count is below the limit, the goal line on the first
 * frame, then blanks both once game time reaches the moment set there.
 */
#include "hud/RaceBriefing.h"

#include <algorithm>

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/scene/BuildManifest.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UILabel.h"

namespace lapout {

std::string RaceBriefing::CourseText(std::int32_t course, std::int32_t nextLevel,
                                     std::int32_t courseCount) {
    // With course 2, next level 5 and 3 courses, the cap gives "Course 2 of 3"; with course 3 and
    // next level 1, the total rises to 3. A count of 0 means unknown and sets no cap.
    std::int32_t open = nextLevel;
    if (courseCount > 0) open = std::min(open, courseCount);
    open = std::max(open, course);
    return "Course " + std::to_string(course) + " of " + std::to_string(open);
}

void RaceBriefing::OnFirstFrame() {
    World& w = world();
    clearAt_ = w.Time() + showFor;
    const std::int32_t course = w.CurrentSceneIndex();
    // Level scenes follow the menu in the build.
    const std::int32_t courses = w.Build() != nullptr ? w.Build()->Count() - 1 : 0;
    // Scene 0 is the menu, so it gets no course line.
    if (UILabel* label = courseLabel.Get(); label != nullptr && course >= 1) {
        label->SetText(CourseText(
            course, ReadPrefInt(w, prefs::kNextLevel, prefs::kNextLevelDefault), courses));
    }
    const std::int32_t seen = ReadPrefInt(w, kSeenKey, 0);
    if (seen >= kRaces) return;
    if (UILabel* label = goalLabel.Get()) label->SetText(kGoal);
    if (PreferenceStore* store = w.preferences()) store->SetInt(kSeenKey, seen + 1);
}

void RaceBriefing::OnFrame() {
    if (world().Time() < clearAt_) return;
    // This runs every frame after the deadline, so the empty check keeps each label from being set
    // again.
    if (UILabel* label = courseLabel.Get(); label != nullptr && !label->Text().empty())
        label->SetText("");
    if (UILabel* label = goalLabel.Get(); label != nullptr && !label->Text().empty())
        label->SetText("");
}

}  // namespace lapout
