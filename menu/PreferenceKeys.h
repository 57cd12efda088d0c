#pragma once

#include <cstdint>

namespace lapout {

// The saved values of the game, their keys and the default every reader
// passes. A read gets the default only when the key has never been written.
namespace prefs {
inline constexpr const char* kCurrentLevel = "Current Level";
inline constexpr std::int32_t kCurrentLevelDefault = 1;
inline constexpr const char* kNextLevel = "Next Level";
inline constexpr std::int32_t kNextLevelDefault = 2;
inline constexpr const char* kProgress = "Progress";
inline constexpr float kProgressDefault = 0.0f;
inline constexpr const char* kPlayerName = "PlayerName";
inline constexpr const char* kPlayerNameDefault = "Player1";
// Moves the player has made at least once (1), each retiring its hint for
// good; 0 until then.
inline constexpr const char* kLearnedJump = "Learned Jump";
inline constexpr const char* kLearnedDoubleJump = "Learned Double Jump";
inline constexpr const char* kLearnedWallJump = "Learned Wall Jump";
}  // namespace prefs

}  // namespace lapout
