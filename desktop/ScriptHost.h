#pragma once

#include <string>

namespace lapout {

// What a scripted run may do to the window, as the player would.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Presses the shown button with this label; false when none is shown.
    virtual bool PressButton(const std::string& label) = 0;
    // Whether a shown label or button reads exactly `text`.
    virtual bool TextShown(const std::string& text) const = 0;
    virtual void PressJump() = 0;
    virtual void PressKey(const std::string& name) = 0;
    // False, with `error`, when the picture could not be saved.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual void Quit() = 0;
};

}  // namespace lapout
