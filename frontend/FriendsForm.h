#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lockstep/RoomLimits.h"

namespace lapout {

class PreferenceStore;

// What the "Race friends" panel holds while the player fills it in, and the
// room request it turns into. No window code: the panel only draws it.
class FriendsForm {
  public:
    // The relay server's address, kept between runs.
    static constexpr const char* kServerKey = "Online Server";
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr int kMinPlayers = RoomLimits::kMinPlayers;
    static constexpr int kMaxPlayers = RoomLimits::kMaxPlayers;

    enum class Action {
        Create,  // a new room on the server; the server draws its code
        Join,    // the room whose code was typed
        Host,    // a relay server inside this game, and a new room on it
    };
    struct Request {
        Action action = Action::Create;
        std::string host;
        std::uint16_t port = 0;
        std::string roomCode;  // empty: the server draws one
        std::uint8_t players = 2;
        std::int32_t sceneIndex = -1;
    };

    std::string server;    // "HOST" or "HOST:PORT", as typed
    std::string roomCode;  // as typed: spaces, dashes and lower case are fine
    int players = kMinPlayers;

    // The saved server address, or the default one.
    static FriendsForm Load(PreferenceStore& store);
    // Keeps the server address for the next run (only when it changed).
    void SaveServer(PreferenceStore& store) const;

    // "HOST" (the server's default port), "HOST:PORT" or "[IPV6]:PORT"
    // (see HostPort); false with `error`.
    static bool ParseServer(std::string_view text, std::string& host, std::uint16_t& port,
                            std::string& error);
    // The request `action` makes of the form, racing on `sceneIndex`;
    // nothing, with `error` saying what to correct, when a field is wrong.
    std::optional<Request> Make(Action action, std::int32_t sceneIndex, std::string& error) const;
};

}  // namespace lapout
