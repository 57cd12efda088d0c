#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lapout {

class UIImage;
class UILabel;

// One roster row. The text of `playerName` is the row's key: the roster finds
// an eliminated runner's row by it.
class UI_PlayerInfo : public Component {
  public:
    Ref<UILabel> playerName;
    Ref<UIImage> bg;
    Color deadColor{0.55f, 0.1f, 0.1f, 0.9f};
    Color playerColor{0.95f, 0.75f, 0.15f, 0.9f};

    // Shows the name; the row of the saved player name gets `playerColor`
    // (whoever carries that name, computer runners included).
    void UpdateInfo(const std::string& name);
    void MakeDead();

    // The row's key, empty when the label is missing.
    std::string Name() const;
};

}  // namespace lapout
