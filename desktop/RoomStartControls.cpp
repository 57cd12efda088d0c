/*
 * Draws the start and rematch controls from the session's status and returns whether the host's
 * button was pressed in this frame. The caller does the starting; nothing is stored here. Texts
 * drawn are also appended to `shown`, so a new text needs its own push_back to be found by a
 * script.
 */
#include "desktop/RoomStartControls.h"

#include <imgui.h>

namespace lapout {

std::string RoomStartControls::HostName(const OnlineSession::Status& status) {
    // Relies on the roster's order. The name is empty when everybody is away.
    for (const OnlineSession::Player& player : status.roster)
        if (!player.away) return player.name;
    return {};
}

bool RoomStartControls::DrawInLobby(const OnlineSession::Status& status,
                                    std::vector<std::string>& shown) {
    if (status.waitingForNextRace) {
        const std::string note = "A race is under way: you race in the next one";
        ImGui::TextUnformatted(note.c_str());
        shown.push_back(note);
        return false;
    }
    // With room for 4, the controls show at 2 or 3 in the roster: one player has nobody to race,
    // and a full room needs no button.
    if (status.roster.size() < 2 || status.roster.size() >= status.players) return false;
    if (!status.host) {
        const std::string note = HostName(status) + " can start the race now";
        // The name goes in as an argument, so a percent sign in it is not read as a format.
        ImGui::TextDisabled("%s", note.c_str());
        shown.push_back(note);
        return false;
    }
    const bool pressed = ImGui::Button(kStartNow, ImVec2(-1.0f, 0.0f));
    shown.push_back(kStartNow);
    return pressed;
}

bool RoomStartControls::DrawAfterResult(const OnlineSession::Status& status, float windowWidth,
                                        float scale, std::vector<std::string>& shown) {
    if (status.phase != OnlineSession::Phase::Finished) return false;
    const float margin = 12.0f * scale;
    // The pivot (0.5, 0) puts the middle of the box's top edge at this point, so it stays centred
    // whatever its automatic width.
    ImGui::SetNextWindowPos(ImVec2(0.5f * windowWidth, margin), ImGuiCond_Always,
                            ImVec2(0.5f, 0.0f));
    // Nearly opaque: a runner's tag behind the box must not show through its words.
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("##online-race-again", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_AlwaysAutoResize);
    bool pressed = false;
    const float width = 240.0f * scale;
    // A long refusal wraps to the button's width instead of stretching the
    // box over the standings and the roster.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    if (status.host) {
        pressed = ImGui::Button(kRaceAgain, ImVec2(width, 48.0f * scale));
        shown.push_back(kRaceAgain);
    } else {
        // The font scale belongs to the window, so for guests the message below is smaller too.
        ImGui::SetWindowFontScale(0.8f);
        const std::string note = "Waiting for " + HostName(status) + " to race again";
        ImGui::TextUnformatted(note.c_str());
        shown.push_back(note);
    }
    if (!status.message.empty()) {
        ImGui::TextDisabled("%s", status.message.c_str());
        shown.push_back(status.message);
    }
    ImGui::PopTextWrapPos();
    ImGui::End();
    return pressed;
}

}  // namespace lapout
