#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lapout {

class RandomCharacterData;

// Gives a runner a display name and a skin on creation, each drawn on its
// own from the shared lists: a name does not come with a skin, and two
// runners may draw the same name.
class RandomCharacter : public Component {
public:
    RandomCharacterData* characterData = nullptr;

    void OnCreate() override;

private:
    void GiveName();
    void GiveSkin();
    void Complain(const std::string& what) const;
};

}  // namespace lapout
