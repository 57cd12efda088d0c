/*
 * Runs an online race for the window, from joining a room to leaving it. Open starts a relay
 * server in this process when the player hosts, connects a link to the relay and starts a session
 * over that link. Poll then moves server and session along, and Draw picks the lobby, the overlays
 * of a running race or the stopped panel from the session's phase. Whatever is drawn is also noted
 * in shown_, which lets Press work a control by its label just as a click would. Leaving is only
 * reported, as Choice::Leave; the caller acts on it.
 */
#include "desktop/OnlineRace.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <imgui.h>
#include <netinet/in.h>

#include <algorithm>
#include <exception>
#include <iostream>

#include "app/GameRuntime.h"
#include "desktop/CentredPanel.h"
#include "desktop/RoomStartControls.h"
#include "desktop/ScreenDimmer.h"
#include "desktop/UiTheme.h"
#include "frontend/RoomInvite.h"
#include "platform/lockstep/EnetRoomLink.h"
#include "platform/lockstep/RelayServer.h"
#include "race/GameManager.h"

namespace lapout {

namespace {

constexpr float kTextScale = 0.8f;
constexpr float kPanelWidth = 760.0f;
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoScrollbar;
// NoInputs lets clicks pass through to whatever lies below. The corner buttons need clicks, so
// they build their own flags.
constexpr ImGuiWindowFlags kOverlayFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoInputs;
const ImVec4 kWarning(1.0f, 0.72f, 0.45f, 1.0f);

// The addresses friends on the local network can reach this computer at.
std::string LocalAddresses() {
    // Gives the IPv4 addresses joined by ", ", or an empty string when there are none or the list
    // cannot be read. Open splits at that same separator.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string out;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can come without an address, so the null test must precede the look at its
        // family.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // The address is in network byte order; after ntohl its first number is the top byte. 127
        // there means loopback, which no other computer can reach.
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        if (!out.empty()) out += ", ";
        out += text;
    }
    freeifaddrs(list);
    return out;
}

void CentrePanel(float windowWidth, float windowHeight, float scale) {
    CentredPanel::Place(windowWidth, windowHeight, scale, kPanelWidth);
}

}  // namespace

// Gives null with the reason in error when the server, the link or the page address throws. On
// success the session is already started and the race is ready for Poll.
std::unique_ptr<OnlineRace> OnlineRace::Open(GameRuntime& runtime,
                                             const FriendsForm::Request& request,
                                             const std::filesystem::path& bugReportDir,
                                             std::string& error) {
    std::unique_ptr<OnlineRace> race(new OnlineRace());
    try {
        if (request.action == FriendsForm::Action::Host) {
            RelaySettings settings;
            settings.port = request.port;
            // Phones on the network join through the web page, by WebSocket.
            settings.webSocketPort = request.port;
            // The server is made before the link, since a host's own link may connect to it. Its
            // log lines go to stderr.
            race->server_ = std::make_unique<RelayServer>(
                settings, [](const std::string& line) { std::cerr << "lapout: " << line << "\n"; });
            const std::string addresses = LocalAddresses();
            const std::string port = std::to_string(race->server_->port());
            race->serverNote_ = addresses.empty()
                                    ? "Friends join this computer's server on port " + port
                                    : "Friends join this computer's server at " + addresses +
                                          " (port " + port + ")";
        }
        race->link_ = std::make_unique<EnetRoomLink>(request.host, request.port);
        const std::string addresses = LocalAddresses();
        // Takes the first address only. With a single one, find gives npos and substr keeps the
        // whole string; an empty list stays empty.
        const std::string lan = addresses.substr(0, addresses.find(", "));
        race->pageAddress_ = LobbyInvite::PageAddress(runtime.preferences(), request.host, lan);
        // The invite is opened on other devices, where a loopback host would mean the device
        // itself. The local network address takes its place, if there is one.
        const bool loopback = request.host == "localhost" || request.host.rfind("127.", 0) == 0;
        race->relayHost_ = loopback && !lan.empty() ? lan : request.host;
        race->relayPort_ = request.port;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    OnlineSession::Config config;
    config.roomCode = request.roomCode;
    config.players = request.players;
    config.sceneIndex = request.sceneIndex;
    config.bugReportDir = bugReportDir;
    // The session works over *link_, so the link has to exist first and outlive it.
    race->session_ = std::make_unique<OnlineSession>(runtime, *race->link_, std::move(config));
    race->session_->Start();
    return race;
}

OnlineRace::~OnlineRace() {
    // The session and the link go before the server they talk to.
    session_.reset();
    link_.reset();
    server_.reset();
}

void OnlineRace::Poll() {
    // A hosted server gets a turn on both sides of the session's: once before the session polls,
    // and again so that what the session has just sent need not wait for the next Poll.
    if (server_) server_->Poll(0);
    session_->Poll();
    if (server_) server_->Poll(0);
    const std::string& code = session_->status().roomCode;
    // The code is empty until the room is known. Once set, the link is not built again.
    if (invite_.link().empty() && !code.empty())
        invite_.SetLink(RoomInvite::Link(pageAddress_, code, relayHost_, relayPort_));
}

bool OnlineRace::RaceLoaded() const {
    // The slot is negative until this player has a runner.
    return session_->status().localSlot >= 0;
}

bool OnlineRace::InLobby() const {
    const OnlineSession::Phase p = phase();
    return p == OnlineSession::Phase::Joining || p == OnlineSession::Phase::Lobby;
}

bool OnlineRace::LeaveWanted() const {
    // Also true while the player is being asked whether to leave.
    return phase() == OnlineSession::Phase::Stopped || leaveOffered_;
}

OnlineRace::Choice OnlineRace::Draw(const UiTheme& theme, float windowWidth, float windowHeight,
                                    float scale) {
    // Cleared on each Draw, so Press and TextShown answer for the latest frame only. hovered_ is
    // set again just by the corner buttons; the lobby and the stopped panel leave it false.
    shown_.clear();
    hovered_ = false;
    // Stopped is tested first, then the lobby phases; the overlays below are for a race that is
    // running or finished.
    if (phase() == OnlineSession::Phase::Stopped)
        return DrawStopped(windowWidth, windowHeight, scale);
    if (InLobby()) return DrawLobby(theme, windowWidth, windowHeight, scale);
    DrawRoster(scale);
    if (RoomStartControls::DrawAfterResult(status(), windowWidth, scale, shown_))
        session_->RequestStart();
    if (phase() != OnlineSession::Phase::Finished) DrawWaiting(windowWidth, windowHeight);
    return DrawCornerButtons(windowWidth, scale);
}

OnlineRace::Choice OnlineRace::DrawLobby(const UiTheme& theme, float windowWidth,
                                         float windowHeight, float scale) {
    const OnlineSession::Status& s = status();
    ScreenDimmer::Draw(windowWidth, windowHeight);
    CentrePanel(windowWidth, windowHeight, scale);
    ImGui::Begin("Online room", nullptr, kPanelFlags);
    ImGui::SetWindowFontScale(kTextScale);
    Choice choice = Choice::None;
    // The code can still be missing once the phase is Lobby, so both are tested.
    if (s.phase == OnlineSession::Phase::Joining || s.roomCode.empty()) {
        // Rejoining a race says so; a first connection just waits.
        const std::string text = s.message.empty() ? "Connecting to the server..." : s.message;
        ImGui::TextUnformatted(text.c_str());
        Shown(text);
    } else {
        ImGui::TextUnformatted("Room code");
        Shown("Room code");
        // Large, so a friend can read it off the screen and type it.
        const float pixels = 2.2f * UiTheme::kBodyPixels * scale;
        ImFont* large = theme.FontFor(pixels);
        ImGui::PushFont(large);
        // Scales the font found to exactly the wanted size: for 88 pixels and a font of 80, by
        // 1.1. The scale belongs to the window and not to the font stack, so PopFont does not undo
        // it and it is set back by hand.
        ImGui::SetWindowFontScale(pixels / large->FontSize);
        ImGui::TextUnformatted(s.roomCode.c_str());
        ImGui::PopFont();
        ImGui::SetWindowFontScale(kTextScale);
        Shown(s.roomCode);
        ImGui::SameLine();
        if (ImGui::Button("Copy")) ImGui::SetClipboardText(s.roomCode.c_str());
        const std::size_t joined = s.roster.size();
        // The sizes are unsigned, so without the test a fifth player in a room for four would wrap
        // to a huge number. Three of four gives "waiting for 1 more"; four of four gives
        // "starting".
        const std::size_t awaited = s.players > joined ? s.players - joined : 0;
        const std::string count =
            std::to_string(joined) + " of " + std::to_string(s.players) + " players here" +
            (awaited > 0 ? ", waiting for " + std::to_string(awaited) + " more" : ", starting");
        ImGui::TextUnformatted(count.c_str());
        Shown(count);
        for (const OnlineSession::Player& player : s.roster) {
            // The name goes in through "%s", so a percent sign in it is not read as a format.
            ImGui::BulletText("%s", player.name.c_str());
            Shown(player.name);
        }
        if (RoomStartControls::DrawInLobby(s, shown_)) session_->RequestStart();
        if (!invite_.link().empty()) {
            ImGui::Separator();
            // The button inside copies the link itself, so the result is not needed here.
            invite_.Draw(scale);
            Shown(invite_.link());
            Shown(LobbyInvite::kCopy);
        }
    }
    if (!serverNote_.empty()) {
        ImGui::Separator();
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextDisabled("%s", serverNote_.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::Separator();
    // Leaves at once, without the question a running race asks. The width of -1 stretches the
    // button to the panel's right edge.
    if (ImGui::Button(kLeave, ImVec2(-1.0f, 0.0f))) choice = Choice::Leave;
    Shown(kLeave);
    ImGui::End();
    return choice;
}

OnlineRace::Choice OnlineRace::DrawStopped(float windowWidth, float windowHeight, float scale) {
    ScreenDimmer::Draw(windowWidth, windowHeight);
    CentrePanel(windowWidth, windowHeight, scale);
    ImGui::Begin("The online race stopped", nullptr, kPanelFlags);
    ImGui::SetWindowFontScale(kTextScale);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(kWarning, "%s", status().message.c_str());
    ImGui::PopTextWrapPos();
    Shown(status().message);
    ImGui::Separator();
    Choice choice = Choice::None;
    if (ImGui::Button(kBackToMenu, ImVec2(-1.0f, 0.0f))) choice = Choice::Leave;
    Shown(kBackToMenu);
    ImGui::End();
    return choice;
}

// Who races, which runner is this player's, and who has gone.
void OnlineRace::DrawRoster(float scale) {
    const OnlineSession::Status& s = status();
    // Beside the game's standings column, which holds the top-left corner.
    ImGui::SetNextWindowPos(ImVec2(204.0f * scale, 12.0f * scale));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##online-roster", nullptr, kOverlayFlags);
    ImGui::SetWindowFontScale(0.6f);
    ImGui::TextUnformatted("Online race");
    Shown("Online race");
    ImGui::TextDisabled("Room %s", s.roomCode.c_str());
    for (std::size_t slot = 0; slot < s.roster.size(); ++slot) {
        const OnlineSession::Player& player = s.roster[slot];
        std::string line = player.name;
        // Compared as signed numbers, so a negative localSlot matches nobody.
        if (static_cast<std::int32_t>(slot) == s.localSlot) line += " (you)";
        // Away wins over left. A player marked left reads "back" if any absences are recorded and
        // "left" if none are.
        if (player.away) {
            line += " - away";
        } else if (player.left) {
            line += player.absences.empty() ? " - left" : " - back";
        }
        // The colour follows left alone: someone away but not marked left keeps the plain colour.
        if (player.left) {
            ImGui::TextColored(kWarning, "%s", line.c_str());
        } else {
            ImGui::TextUnformatted(line.c_str());
        }
        Shown(line);
    }
    ImGui::End();
}

// "Waiting for NAME" in the middle of the screen, where the player looks.
void OnlineRace::DrawWaiting(float windowWidth, float windowHeight) {
    const std::string& message = status().message;
    if (message.empty()) return;
    // The pivot of one half centres the window on the point: in a window of 1000 by 500 that is
    // (500, 150).
    ImGui::SetNextWindowPos(ImVec2(0.5f * windowWidth, 0.3f * windowHeight), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("##online-wait", nullptr, kOverlayFlags);
    ImGui::SetWindowFontScale(kTextScale);
    ImGui::TextUnformatted(message.c_str());
    Shown(message);
    ImGui::End();
}

// The corner control of an offline race pauses; online it leaves, after
// asking. Once this player is out or the race is over, the result panel's
// own controls lead on.
OnlineRace::Choice OnlineRace::DrawCornerButtons(float windowWidth, float scale) {
    const GameManager* match = session_->Match();
    // Match() may be null, and the buttons are drawn then too. Returning here also keeps their
    // labels out of shown_, so Press cannot reach them.
    if (phase() == OnlineSession::Phase::Finished || (match != nullptr && match->Result().humanOut))
        return Choice::None;
    const float w = (leaveOffered_ ? 240.0f : 150.0f) * scale;
    const float h = 48.0f * scale;
    const float margin = 12.0f * scale;
    // The pivot (1, 0) pins the top right corner, so the wider question grows to the left.
    ImGui::SetNextWindowPos(ImVec2(windowWidth - margin, margin), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_AlwaysAutoResize;
    // Begin reads the padding, so it is pushed before it. Each branch pushes exactly one value,
    // matching the single PopStyleVar at the end.
    if (!leaveOffered_) {
        flags |= ImGuiWindowFlags_NoBackground;
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    } else {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
    }
    ImGui::Begin("##online-corner", nullptr, flags);
    Choice choice = Choice::None;
    if (!leaveOffered_) {
        // The first press only opens the question, which shows from the next Draw on, as size and
        // padding are already chosen for this one.
        if (ImGui::Button(kLeave, ImVec2(w, h))) leaveOffered_ = true;
        Shown(kLeave);
    } else {
        // Asked, since the others race on and there is no coming back.
        ImGui::SetWindowFontScale(kTextScale);
        ImGui::TextColored(kWarning, "Leave the race?");
        ImGui::TextUnformatted("The others race on.");
        ImGui::SetWindowFontScale(1.0f);
        Shown("Leave the race?");
        if (ImGui::Button(kLeave, ImVec2(w, h))) choice = Choice::Leave;
        if (ImGui::Button(kStay, ImVec2(w, h))) leaveOffered_ = false;
        Shown(kLeave);
        Shown(kStay);
    }
    // Asks about the current window, so it has to come before End.
    hovered_ = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    ImGui::End();
    ImGui::PopStyleVar();
    return choice;
}

OnlineRace::Choice OnlineRace::Press(const std::string& label) {
    // A label that the latest Draw did not show does nothing, as a player could not have clicked
    // it.
    if (!TextShown(label)) return Choice::None;
    if (label == kBackToMenu) return Choice::Leave;
    if (label == RoomStartControls::kStartNow || label == RoomStartControls::kRaceAgain) {
        session_->RequestStart();
        return Choice::None;
    }
    if (label == kStay) {
        leaveOffered_ = false;
        return Choice::None;
    }
    if (label == kLeave) {
        // In the lobby one press leaves. In a race the first opens the question and the second,
        // with it open, leaves.
        if (InLobby() || leaveOffered_) return Choice::Leave;
        leaveOffered_ = true;
    }
    return Choice::None;
}

bool OnlineRace::TextShown(const std::string& text) const {
    // Matches whole entries only: part of a shown line is not found.
    return std::find(shown_.begin(), shown_.end(), text) != shown_.end();
}

}  // namespace lapout
