#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lapout {

class RaceNames;
class RandomCharacterData;

// Gives a runner a display name and a skin on creation, each drawn on its
// own from the shared lists: a name does not come with a skin. Names are
// drawn without repetition within a race and never match the player's saved
// name nor one a computer runner keeps from the scene, since the roster and
// the leaderboard tell runners apart by name.
class RandomCharacter : public Component {
  public:
    RandomCharacterData* characterData = nullptr;

    void OnCreate() override;

  private:
    RaceNames& NamesOfThisRace();
    void GiveName();
    void GiveSkin();
    void Complain(const std::string& what) const;
};

}  // namespace lapout
