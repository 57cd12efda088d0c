#include "frontend/ChangedSetting.h"

#include <limits>

#include "platform/store/PreferenceStore.h"

namespace lapout {

// The fallbacks can never equal `value`, so a key of another type reads as a difference.
void ChangedSetting::SetInt(PreferenceStore& store, const char* key, int value) {
    if (!store.HasKey(key) || store.GetInt(key, ~value) != value) store.SetInt(key, value);
}

void ChangedSetting::SetFloat(PreferenceStore& store, const char* key, float value) {
    const float unreadable = std::numeric_limits<float>::quiet_NaN();
    if (!store.HasKey(key) || store.GetFloat(key, unreadable) != value) store.SetFloat(key, value);
}

}  // namespace lapout
