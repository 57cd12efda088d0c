/*
 * Gives the runner's object the saved player name, then traces the name as read back from that
 * object.
 */
#include "menu/Player.h"

#include "menu/MenuPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void Player::OnCreate() {
    gameObject().SetName(ReadPlayerName(world()));
    if (world().trace().Enabled()) {
        world().trace().Emit("player_named", {{"name", gameObject().Name()}, {"by", "runner"}});
    }
}

}  // namespace lapout
