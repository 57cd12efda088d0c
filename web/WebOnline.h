#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/OnlineSession.h"
#include "frontend/FixedStep.h"
#include "frontend/FriendsForm.h"

namespace lapout {

class GameRuntime;
class PlaySession;
class RoomLink;
class UIButton;

// The page's Race friends: the form (a name on first use, "Create a room",
// "Join with a code", the server under "More"), then the online room from
// its lobby to the race's result, over the browser's WebSocket to the
// relay. What the page shows of it is State(); what the player does comes
// back through the exported lapout_friends_* functions and waits for the
// next frame. While the room's race runs, its frames are the room's (they
// wait for every player's input) and the play session only follows them.
class WebOnline {
  public:
    WebOnline(GameRuntime& runtime, PlaySession& play);
    ~WebOnline();

    // From the page, acted on at the next frame.
    void OpenForm() { pending_.open = true; }
    void CloseForm() { pending_.close = true; }
    // "create" or "join" with what the form holds.
    void Submit(const std::string& action, const std::string& name, const std::string& server,
                int players, const std::string& code);
    // The Leave control: the lobby leaves at once; a race asks first.
    void PressLeave() { pending_.leave = true; }
    void Stay() { leaveOffered_ = false; }
    // The page was opened with a fragment (a room's link, "#room=K7M2QX").
    void TakeInvite(const std::string& fragment);

    // Once per frame, before the logic.
    void Update();
    bool Open() const { return session_ != nullptr; }
    bool FormOpen() const { return formOpen_; }
    bool Racing() const { return session_ && session_->status().localSlot >= 0; }
    // Runs the race frames `realSeconds` owe, as far as every player's input allows.
    int Step(double realSeconds);
    // How far the drawn moment lies past the last race frame.
    float Alpha() const;
    void PressJump(bool adOnScreen);
    // Esc: no pause online; it offers leaving (the lobby just leaves).
    void Escape();
    // A press of a scene control that an online race handles otherwise.
    bool DivertedPress(UIButton& button);

    // What the page draws: the menu's button, the form, the room.
    nlohmann::json State() const;

  private:
    struct Pending {
        bool open = false;
        bool close = false;
        bool leave = false;
        std::optional<FriendsForm::Action> action;
    };
    std::string DefaultServer() const;
    void Act(FriendsForm::Action action);
    bool Join(const FriendsForm::Request& request, std::string& error);
    void ConsiderInvite();
    void Leave();
    void End();
    bool NameNeeded() const;

    GameRuntime& runtime_;
    PlaySession& play_;
    FriendsForm form_;
    std::string name_;
    std::string error_;
    bool formOpen_ = false;
    Pending pending_;
    std::optional<std::string> invite_;  // a link's fragment, until it can be acted on
    std::unique_ptr<RoomLink> link_;
    std::unique_ptr<OnlineSession> session_;
    std::string roomLink_;  // the room's link for friends, once the room has a code
    // The relay the room is on, for the room's link.
    std::string relayHost_;
    std::uint16_t relayPort_ = 0;
    bool leaveOffered_ = false;
    FixedStep clock_;
    int owed_ = 0;
    std::optional<std::uint64_t> raceLoad_;
};

}  // namespace lapout
