#pragma once

#include <array>
#include <optional>
#include <string>

#include "frontend/FriendsForm.h"

namespace lapout {

// The "Race friends" panel on the menu: it leads with what a player comes
// for, creating a room or joining a friend's with its code; the server and
// hosting one on this computer (for a game on the local network) wait under
// "More". Drawn centred over the dimmed menu, above the banner strip. A
// player who never chose a name is asked for one first (NamePrompt).
class FriendsPanel {
  public:
    static constexpr const char* kTitle = "Race friends";
    static constexpr const char* kCreate = "Create a room";
    static constexpr const char* kMore = "More";
    static constexpr const char* kJoin = "Join";
    static constexpr const char* kHost = "Host on this computer";
    static constexpr const char* kClose = "Close";

    enum class Choice { None, Close, Create, Join, Host, SaveName };

    void SetForm(FriendsForm form);
    // Whether the panel asks for the player's name before the form.
    void AskName(bool ask);
    bool AskingName() const { return askingName_; }
    std::string TypedName() const { return name_.data(); }
    FriendsForm& form() { return form_; }
    // Shown under the buttons until the next choice: why the last one failed.
    void SetError(std::string error) { error_ = std::move(error); }
    const std::string& error() const { return error_; }

    // `sceneIndex`: the level the room would race on, shown by its number.
    Choice Draw(float windowWidth, float windowHeight, float scale, std::int32_t sceneIndex);
    // The choice a button label stands for, for scripted runs.
    static Choice FromLabel(const std::string& label);
    bool TextShown(const std::string& text) const;

  private:
    Choice DrawNamePrompt();

    FriendsForm form_;
    std::array<char, 128> server_{};
    std::array<char, 16> code_{};
    std::array<char, 72> name_{};  // a name's 16 characters of up to four bytes
    bool askingName_ = false;
    std::string error_;
};

}  // namespace lapout
