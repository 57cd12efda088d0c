#pragma once

namespace lapout {

class LookSettings;
struct VolumeSettings;

// The rows of settings the player can change from the pause panel and from
// the menu's settings: one labelled row each, label on the left, control on
// the right after the widest label, so no label is ever cut short. To add a
// setting: its label to kLabels, a member to Rows (what the player changed)
// and one ...Row call in DrawRows.
class SettingsPanel {
  public:
    struct Rows {
        bool levelsChanged = false;  // a sound level moved; save and apply it
        bool looksChanged = false;   // a screen choice changed; save and apply it
        bool toggleFullscreen = false;
    };

    // Draws the rows into the current ImGui window.
    static Rows DrawRows(VolumeSettings& levels, LookSettings& looks, bool fullscreen);

  private:
    static bool SliderRow(const char* label, float& value, float labelWidth);
    static bool CheckboxRow(const char* label, bool& value, float labelWidth);
};

}  // namespace lapout
