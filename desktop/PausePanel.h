#pragma once

#include <functional>
#include <string>

namespace lapout {

class LookSettings;
struct VolumeSettings;

// The pause panel: Resume, Restart and Menu, the sound levels, the screen
// shake switch, and rows of other settings that the caller draws into it.
class PausePanel {
  public:
    enum class Choice { None, Resume, Restart, Menu };

    // Draws the panel; `levelsChanged` turns true when a slider moved,
    // `looksChanged` when the shake switch did. `moreRows` draws the rows
    // below them.
    static Choice Draw(float windowWidth, float windowHeight, float scale, VolumeSettings& levels,
                       bool& levelsChanged, LookSettings& looks, bool& looksChanged,
                       const std::function<void()>& moreRows = {});
    // The choice a button label stands for, for scripted runs.
    static Choice FromLabel(const std::string& label);
};

}  // namespace lapout
