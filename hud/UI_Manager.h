#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

struct TemplateAsset;

// The race HUD's root: the leaderboard, which fills in from the bottom up as
// runners fall (the newest row always on top, so a finished race reads from
// first place down), and the game-over panel.
class UI_Manager : public Component {
  public:
    // The last HUD created; reads as absent once its object is gone.
    static Ref<UI_Manager> instance;

    ObjectRef leaderBoard;
    const TemplateAsset* leaderPanelTemplate = nullptr;
    // Both optional: GameOver switches whichever is there.
    ObjectRef gameOverPanel;
    ObjectRef playersInfo;

    void OnCreate() override;

    // Adds one row on top of the board.
    void AddPlayerIntoLeaderBoard(std::int32_t place, const std::string& name);
    // Shows the game-over panel and hides the roster; safe to call again.
    void GameOver();
};

}  // namespace lapout
