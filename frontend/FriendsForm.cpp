/*
 * Turns the typed fields into a checked room request and keeps the server address in the store.
 * Make builds on ParseServer, which trims the text and leaves the splitting to HostPort; the first
 * field that fails ends the attempt with its error text. Loading and saving share one default
 * address.
 */
#include "frontend/FriendsForm.h"

#include <algorithm>
#include <charconv>

#include "app/ServeCommand.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/net/HostPort.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string DefaultServer() {
    return std::string(FriendsForm::kDefaultHost) + ":" +
           std::to_string(ServeCommand::kDefaultPort);
}

}  // namespace

FriendsForm FriendsForm::Load(PreferenceStore& store) {
    FriendsForm form;
    form.server = store.GetString(kServerKey, DefaultServer());
    return form;
}

void FriendsForm::SaveServer(PreferenceStore& store) const {
    const std::string kept(Trimmed(server));
    // Reading with the same fallback as Load means an untouched default is not written to a store
    // that lacks the key.
    if (store.GetString(kServerKey, DefaultServer()) != kept) store.SetString(kServerKey, kept);
}

// On failure host and port keep their old values; they are assigned only once the whole text has
// parsed.
bool FriendsForm::ParseServer(std::string_view text, std::string& host, std::uint16_t& port,
                              std::string& error) {
    text = Trimmed(text);
    if (text.empty()) {
        error = "Type the server's address, like " + DefaultServer();
        return false;
    }
    std::string why;
    const std::optional<HostPort> parsed = HostPort::Parse(text, ServeCommand::kDefaultPort, why);
    if (!parsed) {
        error = "The server " + why;
        return false;
    }
    host = parsed->host;
    port = parsed->port;
    return true;
}

std::optional<FriendsForm::Request> FriendsForm::Make(Action action, std::int32_t sceneIndex,
                                                      std::string& error) const {
    Request request;
    request.action = action;
    request.sceneIndex = sceneIndex;
    // Clamped before narrowing, since 300 cast straight to eight bits would become 44.
    request.players = static_cast<std::uint8_t>(std::clamp(players, kMinPlayers, kMaxPlayers));
    // Hosting needs a valid server field too, because its port is kept even though the host is
    // replaced below.
    if (!ParseServer(server, request.host, request.port, error)) return std::nullopt;
    // A game that hosts reaches its own server on this machine, whatever
    // name the friends use for it.
    if (action == Action::Host) request.host = kDefaultHost;
    if (action == Action::Join) {
        const std::optional<std::string> code = RoomCode::Normalize(roomCode);
        if (!code) {
            error = "A room code is " + std::to_string(RoomCode::kLength) +
                    " letters and digits, like K7M2QX";
            return std::nullopt;
        }
        // The normalized code goes into the request, not the text as typed.
        request.roomCode = *code;
    }
    return request;
}

}  // namespace lapout
