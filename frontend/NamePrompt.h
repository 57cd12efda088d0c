#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lapout {

class World;

// Race friends asks a player who never chose a name for one before the
// form. In a room every player's runner carries its player's name, over the
// runner and in the standings; a player who never chose one is "Player1",
// as is everyone else who never did, and two of them race as "Player1" and
// "Player1 2". No window code: each frontend draws the question its own way
// and hands the typed text here.
class NamePrompt {
  public:
    static constexpr const char* kQuestion = "First, your name";
    static constexpr const char* kDetail = "Your friends see it over your runner and in the standings.";
    static constexpr const char* kContinue = "Continue";
    static constexpr const char* kPlaceholder = "Your name";

    // Whether opening Race friends asks first: the saved name is still the
    // default one, or blank.
    static bool Wanted(World& world);
    // The typed text as the menu's name field keeps a name (PlayerName::Clean);
    // nothing, with `error` saying what to type, when it is blank or the
    // default name again.
    static std::optional<std::string> Accept(std::string_view typed, std::string& error);
    // Saves `name` as the menu's Save does and shows it in the menu's name
    // field, which would otherwise save the old name over it.
    static void Save(World& world, const std::string& name);
};

}  // namespace lapout
