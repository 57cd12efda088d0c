#include "menu/SavedProgress.h"

#include <bit>
#include <cstdint>

#include "menu/PreferenceKeys.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {
// The 32-bit float nearest 0.9 (0.89999998); a sum equal to it levels up.
constexpr float kLevelUpThreshold = std::bit_cast<float>(std::uint32_t{0x3F666666});
static_assert(kLevelUpThreshold == 0.9f);
}  // namespace

void AdvanceProgress(PreferenceStore& store) {
    const std::int32_t nextLevel = store.GetInt(prefs::kNextLevel, prefs::kNextLevelDefault);
    const float step = 1.0f / static_cast<float>(nextLevel);
    float progress = store.GetFloat(prefs::kProgress, prefs::kProgressDefault) + step;
    if (progress >= kLevelUpThreshold) {
        store.SetInt(prefs::kCurrentLevel, nextLevel);
        store.SetInt(prefs::kNextLevel, nextLevel + 1);
        progress = 0.0f;
    }
    store.SetFloat(prefs::kProgress, progress);
}

}  // namespace lapout
