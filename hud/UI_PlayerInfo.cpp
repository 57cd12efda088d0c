#include "hud/UI_PlayerInfo.h"

#include "menu/MenuPrefs.h"
#include "platform/core/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"

namespace lapout {

void UI_PlayerInfo::UpdateInfo(const std::string& name) {
    if (UILabel* label = playerName.Get()) label->SetText(name);
    // Read at the moment of use: the name may have been saved since the
    // scene was loaded. Without a store every reader sees the default.
    if (name == ReadPlayerName(world())) {
        if (UIImage* image = bg.Get()) image->SetColor(playerColor);
    }
}

void UI_PlayerInfo::MakeDead() {
    if (UIImage* image = bg.Get()) image->SetColor(deadColor);
}

std::string UI_PlayerInfo::Name() const {
    const UILabel* label = playerName.Get();
    return label != nullptr ? label->Text() : std::string();
}

}  // namespace lapout
