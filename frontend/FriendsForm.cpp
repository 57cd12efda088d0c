#include "frontend/FriendsForm.h"

#include <algorithm>
#include <charconv>

#include "app/ServeCommand.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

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
    if (store.GetString(kServerKey, DefaultServer()) != kept) store.SetString(kServerKey, kept);
}

bool FriendsForm::ParseServer(std::string_view text, std::string& host, std::uint16_t& port,
                              std::string& error) {
    text = Trimmed(text);
    if (text.empty()) {
        error = "Type the server's address, like " + DefaultServer();
        return false;
    }
    const std::size_t colon = text.rfind(':');
    const std::string_view name = text.substr(0, colon);
    if (name.empty() || name.find_first_of(" \t:") != std::string_view::npos) {
        error = "The server address '" + std::string(text) + "' is not HOST or HOST:PORT";
        return false;
    }
    unsigned value = ServeCommand::kDefaultPort;
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            value == 0 || value > 65535) {
            error = "The server port '" + std::string(digits) + "' is not a number from 1 to 65535";
            return false;
        }
    }
    host = std::string(name);
    port = static_cast<std::uint16_t>(value);
    return true;
}

std::optional<FriendsForm::Request> FriendsForm::Make(Action action, std::int32_t sceneIndex,
                                                      std::string& error) const {
    Request request;
    request.action = action;
    request.sceneIndex = sceneIndex;
    request.players = static_cast<std::uint8_t>(std::clamp(players, kMinPlayers, kMaxPlayers));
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
        request.roomCode = *code;
    }
    return request;
}

}  // namespace lapout
