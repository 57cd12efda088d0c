#include "menu/Player.h"

#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void Player::OnCreate() {
    gameObject().SetName(ReadPrefString(world(), prefs::kPlayerName, prefs::kPlayerNameDefault));
    if (world().trace().Enabled()) {
        world().trace().Emit("player_named", {{"name", gameObject().Name()}, {"by", "runner"}});
    }
}

}  // namespace lapout
