#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class UILabel;

// One leaderboard row: a place number and a runner's name.
class UI_LeaderPanel : public Component {
  public:
    Ref<UILabel> place;
    Ref<UILabel> playerName;

    // Shows the place as "3." and the name as given.
    void UpdateStatus(std::int32_t placeNumber, const std::string& name);
};

}  // namespace lapout
