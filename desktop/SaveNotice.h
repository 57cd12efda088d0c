#pragma once

#include <string>

namespace lapout {

class UiTheme;

// A note at the top of the window that stays for the whole run when the
// game's progress is not being saved (another copy holds the save folder, the
// file cannot be written): the player must not find out only when the next
// start has forgotten their wins.
class SaveNotice {
  public:
    // Draws `text` over everything else; nothing when it is empty.
    static void Draw(const std::string& text, const UiTheme& theme, float windowWidth);
};

}  // namespace lapout
