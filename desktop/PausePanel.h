#pragma once

#include <string>

namespace lapout {

class LookSettings;
struct VolumeSettings;

// The pause panel: Resume, Restart and Menu, the keys, the sound levels and
// the screen shake switch.
class PausePanel {
  public:
    enum class Choice { None, Resume, Restart, Menu };

    // Draws the panel; `levelsChanged` turns true when a slider moved,
    // `looksChanged` when the shake switch did.
    static Choice Draw(float windowWidth, float windowHeight, float scale, VolumeSettings& levels,
                       bool& levelsChanged, LookSettings& looks, bool& looksChanged);
    // The choice a button label stands for, for scripted runs.
    static Choice FromLabel(const std::string& label);
};

}  // namespace lapout
