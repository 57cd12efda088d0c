#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace lapout {

// Buttons that change scene at once, without a fade.
class LevelLoader : public Component {
  public:
    void LoadLevel(std::int32_t sceneIndex);
    // Back to scene 0, the menu.
    void Reload();
};

}  // namespace lapout
