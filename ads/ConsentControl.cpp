#include "ads/ConsentControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void ConsentControl::ShowConsentDialog() {
    GameObject* shown = dialog.Get();
    if (shown == nullptr) return;
    shown->SetActive(true);
    if (world().trace().Enabled())
        world().trace().Emit("consent_dialog_reopened", {{"dialog", shown->Name()}});
}

}  // namespace lapout
