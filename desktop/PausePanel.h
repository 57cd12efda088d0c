#pragma once

#include <string>

namespace lapout {

struct VolumeSettings;

// The pause panel: Resume, Restart and Menu, the keys, and the sound levels.
class PausePanel {
  public:
    enum class Choice { None, Resume, Restart, Menu };

    // Draws the panel; `levelsChanged` turns true when a slider moved.
    static Choice Draw(float windowWidth, float windowHeight, float scale, VolumeSettings& levels,
                       bool& levelsChanged);
    // The choice a button label stands for, for scripted runs.
    static Choice FromLabel(const std::string& label);
};

}  // namespace lapout
