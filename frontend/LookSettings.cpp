/*
 * Keeps the two look switches in the preference store as integers.
 */
#include "frontend/LookSettings.h"

#include <utility>

#include "frontend/ChangedSetting.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

LookSettings LookSettings::Load(PreferenceStore& store) {
    LookSettings s;
    s.screenShake = store.GetInt(kScreenShakeKey, 1) != 0;
    s.ghost = store.GetInt(kGhostKey, 1) != 0;
    return s;
}

void LookSettings::Save(PreferenceStore& store) const {
    for (const auto& [key, on] :
         {std::pair{kScreenShakeKey, screenShake}, std::pair{kGhostKey, ghost}}) {
        // Save goes by the switch, not the number it was loaded from: a stored 5 loads as on and
        // is handed back as 1.
        ChangedSetting::SetInt(store, key, on ? 1 : 0);
    }
}

}  // namespace lapout
