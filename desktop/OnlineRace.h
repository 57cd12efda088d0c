#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/OnlineSession.h"
#include "desktop/LobbyInvite.h"
#include "frontend/FriendsForm.h"

namespace lapout {

class EnetRoomLink;
class GameRuntime;
class RelayServer;
class UiTheme;

// The window's online race, from the lobby to the result: the link to the
// relay server (and the server itself when this computer hosts), the
// lockstep session, and what the player sees of them: the lobby with the
// room code, who is racing and who left, waits for others, and why a race
// stopped. The race cannot pause, since the others run on: Esc offers
// leaving instead.
class OnlineRace {
  public:
    static constexpr const char* kLeave = "Leave";
    static constexpr const char* kStay = "Keep racing";
    static constexpr const char* kBackToMenu = "Back to the menu";

    // Connects (and, for Host, starts the server). A race that goes out of
    // step leaves its replay in `bugReportDir` (empty: nowhere). Nothing,
    // with `error` saying why, when the server cannot listen or ENet cannot
    // start.
    static std::unique_ptr<OnlineRace> Open(GameRuntime& runtime,
                                            const FriendsForm::Request& request,
                                            const std::filesystem::path& bugReportDir,
                                            std::string& error);
    ~OnlineRace();
    OnlineRace(const OnlineRace&) = delete;
    OnlineRace& operator=(const OnlineRace&) = delete;

    // Network work and the server's, every drawn frame. Never blocks.
    void Poll();
    // Runs up to `owed` race frames, as far as every player's input allows;
    // `afterFrame` follows each. Returns how many ran.
    template <class AfterFrame>
    int Step(int owed, AfterFrame&& afterFrame) {
        int ran = 0;
        while (ran < owed && session_->StepFrame()) {
            afterFrame();
            ++ran;
        }
        return ran;
    }
    void PressJump() { session_->PressJump(); }
    std::vector<OnlineSession::Correction> TakeCorrections() { return session_->TakeCorrections(); }
    // The race so far, with every player's presses.
    std::optional<Replay> RaceReplay() const { return session_->RaceReplay(); }

    // The race's scene is loaded: its frames are the session's, not the window's.
    bool RaceLoaded() const;
    // Still in the room and not yet racing: the menu stays behind the lobby.
    bool InLobby() const;
    OnlineSession::Phase phase() const { return session_->status().phase; }
    const OnlineSession::Status& status() const { return session_->status(); }

    // Esc: asks whether to leave (again: keeps racing).
    void ToggleLeaveOffer() { leaveOffered_ = !leaveOffered_; }

    enum class Choice { None, Leave };
    // Draws the lobby, the roster and messages over the game.
    Choice Draw(const UiTheme& theme, float windowWidth, float windowHeight, float scale);
    Choice Press(const std::string& label);
    bool TextShown(const std::string& text) const;
    // Whether the pointer was over the corner controls: such a click is not a jump.
    bool PointerOverControl() const { return hovered_; }

  private:
    OnlineRace() = default;
    void Shown(std::string text) { shown_.push_back(std::move(text)); }
    Choice DrawLobby(const UiTheme& theme, float windowWidth, float windowHeight, float scale);
    Choice DrawStopped(float windowWidth, float windowHeight, float scale);
    void DrawRoster(float scale);
    void DrawWaiting(float windowWidth, float windowHeight);
    Choice DrawCornerButtons(float windowWidth, float scale);
    bool LeaveWanted() const;

    std::unique_ptr<RelayServer> server_;
    std::unique_ptr<EnetRoomLink> link_;
    std::unique_ptr<OnlineSession> session_;
    std::string serverNote_;  // for a hosted server: where friends reach it
    // The room's link for phones: the page's address, and the relay's as a phone reaches it.
    LobbyInvite invite_;
    std::string pageAddress_;
    std::string relayHost_;
    std::uint16_t relayPort_ = 0;
    bool leaveOffered_ = false;
    bool hovered_ = false;
    std::vector<std::string> shown_;
};

}  // namespace lapout
