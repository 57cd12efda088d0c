#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lapout {

// Seats the players of an online race on a race scene's runners, by a rule
// every machine applies alike to the scene file before it is built: slot 0
// is the scene's human runner (the object whose entry lists `Player`), slot
// k the k-th computer runner (entries listing `AICharacterController`) in
// file order. Every seated runner loses its computer controller and runs as
// the scene's human runner does (its running and jump tuning, the animator
// events that give jumps back); this machine's slot carries `Player` and the
// tag "Player", every other slot a `RemoteRunner`; all carry a `RoomRunner`
// with their room name. An `OnlineRoster` object goes first in the scene.
// Only `Player` and the tag differ between machines, and neither draws a
// random number or moves a runner, so every machine runs the same race.
struct RoomSeating {
    std::vector<std::string> names;  // by slot; their count is the players
    std::uint8_t localSlot = 0;

    // Rewrites `scene`. Returns an error, naming `file`, when the scene has
    // no human runner or fewer computer runners than other players.
    std::string Apply(nlohmann::json& scene, const std::string& file) const;

    // The room's names as runner names: each name once per race (the
    // roster finds rows by name), so a repeated one gets " 2", " 3"..., and
    // an empty one is "Player N"; a numbered one is cut to stay within the
    // name field's limit. The same on every machine.
    static std::vector<std::string> UniqueNames(const std::vector<std::string>& names);
};

}  // namespace lapout
