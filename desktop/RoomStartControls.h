#pragma once

#include <string>
#include <vector>

#include "app/OnlineSession.h"

namespace lapout {

// Starting a room's race by hand: in the lobby, the host's "Start now" once
// two are in (the race starts by itself when the room is full); after the
// result, the host's "Race again", the same room with a new course draw.
// The others are told whom they wait for. ImGui, inside the caller's window
// (the lobby) or in a window of its own (over the result).
class RoomStartControls {
  public:
    static constexpr const char* kStartNow = "Start now";
    static constexpr const char* kRaceAgain = "Race again";

    // In the lobby's window: true when the host pressed "Start now".
    // `shown` collects the texts drawn, for scripted runs.
    static bool DrawInLobby(const OnlineSession::Status& status, std::vector<std::string>& shown);
    // Over the finished race, under the top edge: true when the host
    // pressed "Race again".
    static bool DrawAfterResult(const OnlineSession::Status& status, float windowWidth,
                                float scale, std::vector<std::string>& shown);
    // The room's host, as the others see it: the first player still in.
    static std::string HostName(const OnlineSession::Status& status);
};

}  // namespace lapout
