#include "menu/SavedProgress.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "menu/PreferenceKeys.h"
#include "platform/port/BitCast.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {
// The 32-bit float nearest 0.9 (0.89999998); a sum equal to it levels up.
constexpr float kLevelUpThreshold = BitCast<float>(std::uint32_t{0x3F666666});
static_assert(kLevelUpThreshold == 0.9f);

// The game itself never writes a "Next Level" below 2; a smaller one comes
// from a damaged or hand-edited file and would make the step negative or
// infinite, so the progress could never reach a level-up again.
std::int32_t UsableNextLevel(std::int32_t stored) {
    return stored < 2 ? 2 : stored;
}

// A stored progress the game could not have written (NaN, negative, or at or
// past the threshold) would never level up or would do so on every win.
float UsableProgress(float stored) {
    return std::isnan(stored) || stored < 0.0f || stored >= kLevelUpThreshold ? 0.0f : stored;
}
}  // namespace

void AdvanceProgress(PreferenceStore& store) {
    const std::int32_t nextLevel =
        UsableNextLevel(store.GetInt(prefs::kNextLevel, prefs::kNextLevelDefault));
    const float step = 1.0f / static_cast<float>(nextLevel);
    float progress =
        UsableProgress(store.GetFloat(prefs::kProgress, prefs::kProgressDefault)) + step;
    if (progress >= kLevelUpThreshold) {
        // At the largest level number there is no next one: stay there.
        const std::int32_t after =
            nextLevel == std::numeric_limits<std::int32_t>::max() ? nextLevel : nextLevel + 1;
        const PreferenceWrite levelUp[] = {{prefs::kCurrentLevel, nextLevel},
                                           {prefs::kNextLevel, after},
                                           {prefs::kProgress, 0.0f}};
        store.SetGroup(levelUp);
        return;
    }
    store.SetFloat(prefs::kProgress, progress);
}

}  // namespace lapout
