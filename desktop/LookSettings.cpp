/*
 * Loads and saves the screen shake choice as an integer, 0 or 1.
 */
#include "desktop/LookSettings.h"

#include "platform/store/PreferenceStore.h"

namespace lapout {

LookSettings LookSettings::Load(PreferenceStore& store) {
    LookSettings s;
    s.screenShake = store.GetInt(kScreenShakeKey, 1) != 0;
    return s;
}

void LookSettings::Save(PreferenceStore& store) const {
    const int value = screenShake ? 1 : 0;
    // The fallback -1 matches neither value; a stored 5 is rewritten as 1.
    if (!store.HasKey(kScreenShakeKey) || store.GetInt(kScreenShakeKey, -1) != value) {
        store.SetInt(kScreenShakeKey, value);
    }
}

}  // namespace lapout
