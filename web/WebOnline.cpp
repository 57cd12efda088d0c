#include "web/WebOnline.h"

#include <emscripten.h>

#include <algorithm>

#include "app/GameRuntime.h"
#include "app/ServeCommand.h"
#include "frontend/NamePrompt.h"
#include "frontend/PlaySession.h"
#include "frontend/RoomInvite.h"
#include "menu/PreferenceKeys.h"
#include "platform/ads/AdMediationService.h"
#include "platform/lockstep/HostRoomLink.h"
#include "platform/lockstep/PlayerName.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UIButton.h"
#include "race/GameManager.h"

// clang-format off
EM_JS(char*, lapout_page_address, (int hostOnly), {
    // The page's address without its query (a seed asked for here is not
    // the friends' business) nor its fragment.
    const text = hostOnly ? window.location.hostname : window.location.origin + window.location.pathname;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

namespace lapout {

namespace {

// Online frames the clock owes while others' input is late are run once it
// comes, so this machine catches up; a longer wait forgets the rest rather
// than racing through a burst (as the desktop does).
constexpr int kMostOwedOnlineFrames = 12;

std::string PageAddress(bool hostOnly) {
    char* text = lapout_page_address(hostOnly ? 1 : 0);
    std::string out = text;
    std::free(text);
    return out;
}

const char* PhaseName(OnlineSession::Phase phase) {
    switch (phase) {
        case OnlineSession::Phase::Joining: return "joining";
        case OnlineSession::Phase::Lobby: return "lobby";
        case OnlineSession::Phase::Racing: return "racing";
        case OnlineSession::Phase::Finished: return "finished";
        case OnlineSession::Phase::Stopped: return "stopped";
    }
    return "stopped";
}

}  // namespace

WebOnline::WebOnline(GameRuntime& runtime, PlaySession& play) : runtime_(runtime), play_(play) {
    PreferenceStore& store = runtime_.preferences();
    // The page's relay is its own host's, on the relay's port, until the
    // player names another under "More".
    form_.server = store.GetString(FriendsForm::kServerKey, DefaultServer());
    if (!NameNeeded()) name_ = store.GetString(prefs::kPlayerName, prefs::kPlayerNameDefault);
}

WebOnline::~WebOnline() {
    session_.reset();
    link_.reset();
}

std::string WebOnline::DefaultServer() const {
    std::string host = PageAddress(true);
    if (host.empty()) host = FriendsForm::kDefaultHost;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return host + ":" + std::to_string(ServeCommand::kDefaultPort);
}

// A name is asked for until the player has chosen one: the game's default
// would make two friends "Player1" and "Player1 2".
bool WebOnline::NameNeeded() const {
    return NamePrompt::Wanted(runtime_.world());
}

void WebOnline::Submit(const std::string& action, const std::string& name,
                       const std::string& server, int players, const std::string& code) {
    name_ = name;
    form_.server = server;
    form_.players = players;
    form_.roomCode = code;
    if (action == "create") pending_.action = FriendsForm::Action::Create;
    if (action == "join") pending_.action = FriendsForm::Action::Join;
}

void WebOnline::TakeInvite(const std::string& fragment) {
    invite_ = fragment;
}

void WebOnline::Update() {
    if (pending_.open && !session_ && !play_.InRace()) formOpen_ = true;
    if (pending_.close) {
        formOpen_ = false;
        error_.clear();
    }
    if (pending_.action && formOpen_) Act(*pending_.action);
    if (pending_.leave && session_) {
        const bool lobby = !Racing() || session_->status().phase == OnlineSession::Phase::Stopped;
        if (lobby || leaveOffered_)
            Leave();
        else
            leaveOffered_ = true;
    }
    pending_ = {};
    ConsiderInvite();
    if (session_) session_->Poll();
    if (session_ && roomLink_.empty() && !session_->status().roomCode.empty())
        roomLink_ = RoomInvite::Link(PageAddress(false), session_->status().roomCode, relayHost_,
                                     relayPort_);
}

// A room's link opens its lobby once the menu is up and the consent
// question answered, and once the player has a name (else the form asks).
void WebOnline::ConsiderInvite() {
    if (!invite_ || session_ || play_.InRace() || !runtime_.ads().ConsentRecorded()) return;
    std::string error;
    const std::optional<RoomInvite> invite = RoomInvite::FromFragment(*invite_, error);
    invite_.reset();
    if (!invite) {
        if (error.empty()) return;  // the fragment was not a room's
        formOpen_ = true;
        error_ = error;
        return;
    }
    form_.roomCode = invite->roomCode;
    if (invite->server) form_.server = *invite->server;
    formOpen_ = true;
    if (!NameNeeded()) Act(FriendsForm::Action::Join);
}

void WebOnline::Act(FriendsForm::Action action) {
    std::string error;
    const std::optional<std::string> name = NamePrompt::Accept(name_, error);
    if (!name) {
        error_ = error;
        return;
    }
    const std::optional<FriendsForm::Request> request =
        form_.Make(action, play_.ReachedLevel(), error);
    if (!request) {
        error_ = error;
        return;
    }
    PreferenceStore& store = runtime_.preferences();
    if (store.GetString(prefs::kPlayerName, "") != *name) NamePrompt::Save(runtime_.world(), *name);
    name_ = *name;
    const std::string server = form_.server;
    if (store.GetString(FriendsForm::kServerKey, DefaultServer()) != server)
        store.SetString(FriendsForm::kServerKey, server);
    if (!Join(*request, error)) {
        error_ = error;
        return;
    }
    error_.clear();
    formOpen_ = false;
}

bool WebOnline::Join(const FriendsForm::Request& request, std::string& error) {
    link_ = ConnectHostRoomLink(request.host, request.port);
    if (const std::optional<std::string> failure = link_->Failure()) {
        error = *failure;
        link_.reset();
        return false;
    }
    relayHost_ = request.host;
    relayPort_ = request.port;
    roomLink_.clear();
    OnlineSession::Config config;
    config.roomCode = request.roomCode;
    config.players = request.players;
    config.sceneIndex = request.sceneIndex;
    config.playerName = PlayerName::Clean(name_);
    session_ = std::make_unique<OnlineSession>(runtime_, *link_, std::move(config));
    session_->Start();
    play_.SetOnline(true);
    play_.KeepOnlineReplay(std::nullopt);
    raceLoad_.reset();
    owed_ = 0;
    clock_.Reset();
    leaveOffered_ = false;
    return true;
}

int WebOnline::Step(double realSeconds) {
    World& world = runtime_.world();
    if (!raceLoad_) {
        raceLoad_ = world.SceneLoadCount();
        owed_ = 0;
        clock_.Reset();
    }
    owed_ = std::min(owed_ + clock_.Advance(realSeconds), kMostOwedOnlineFrames);
    int ran = 0;
    while (ran < owed_ && session_->StepFrame()) {
        // A correction slides the others' runners over instead of snapping.
        for (const OnlineSession::Correction& c : session_->TakeCorrections())
            play_.SmoothCorrection(c.object, c.drawnMinusTrue);
        play_.AfterFrameRunElsewhere();
        ++ran;
    }
    owed_ -= ran;
    // The result panel's own controls load another scene: the online race
    // is over on this machine.
    if (world.SceneLoadCount() != *raceLoad_) End();
    return ran;
}

float WebOnline::Alpha() const {
    return owed_ > 0 ? 1.0f : static_cast<float>(clock_.Alpha());
}

void WebOnline::PressJump(bool adOnScreen) {
    if (Racing() && !adOnScreen) session_->PressJump();
}

void WebOnline::Escape() {
    if (formOpen_) {
        formOpen_ = false;
        return;
    }
    if (!session_) return;
    if (Racing() && session_->status().phase != OnlineSession::Phase::Stopped)
        leaveOffered_ = !leaveOffered_;
    else
        Leave();
}

void WebOnline::End() {
    session_.reset();
    link_.reset();
    roomLink_.clear();
    leaveOffered_ = false;
    play_.SetOnline(false);
}

void WebOnline::Leave() {
    End();
    if (play_.InRace()) runtime_.world().LoadScene(0);
}

bool WebOnline::DivertedPress(UIButton& button) {
    if (!Racing()) return false;
    // Online the on-screen jump goes through the session, to land on the
    // same frame on every machine.
    if (button.onClick.component == "CharacterMovement" && button.onClick.operation == "Jump") {
        PressJump(play_.AdOnScreen());
        return true;
    }
    // Any other control is the result panel's: it ends the online race here,
    // and from then on the page runs the game on its own.
    play_.KeepOnlineReplay(session_->RaceReplay());
    End();
    return false;
}

nlohmann::json WebOnline::State() const {
    nlohmann::json state = {{"button", !session_ && !formOpen_ && !play_.InRace()}};
    if (formOpen_) {
        state["form"] = {{"name", name_},
                         {"nameNeeded", NameNeeded()},
                         {"nameQuestion", NamePrompt::kQuestion},
                         {"nameDetail", NamePrompt::kDetail},
                         {"server", form_.server},
                         {"players", form_.players},
                         {"min", FriendsForm::kMinPlayers},
                         {"max", FriendsForm::kMaxPlayers},
                         {"code", form_.roomCode},
                         {"level", play_.ReachedLevel()},
                         {"error", error_}};
    }
    if (!session_) return state;
    const OnlineSession::Status& s = session_->status();
    nlohmann::json roster = nlohmann::json::array();
    for (std::size_t slot = 0; slot < s.roster.size(); ++slot) {
        roster.push_back({{"name", s.roster[slot].name},
                          {"you", static_cast<std::int32_t>(slot) == s.localSlot},
                          {"left", s.roster[slot].left}});
    }
    const GameManager* match = session_->Match();
    const bool decided = s.phase == OnlineSession::Phase::Finished ||
                         (match != nullptr && match->Result().humanOut);
    state["room"] = {{"phase", PhaseName(s.phase)},
                     {"code", s.roomCode},
                     {"players", s.players},
                     {"roster", roster},
                     {"message", s.message},
                     {"link", roomLink_},
                     {"leaveOffered", leaveOffered_},
                     // Once the player is out or the race is over, the
                     // result panel's own controls lead on.
                     {"corner", Racing() && !decided && s.phase != OnlineSession::Phase::Stopped}};
    return state;
}

}  // namespace lapout
