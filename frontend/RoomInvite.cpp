/*
 * Writes and reads the page link that carries a room code and, where needed, a relay address. Link
 * and FromFragment are the two directions: what the one appends after the '#', the other splits
 * back into pairs. HostOf tells Link whether the relay is at the page's own host, and ServerText
 * gives both directions the same form of address.
 */
#include "frontend/RoomInvite.h"

#include "app/ServeCommand.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/net/HostPort.h"

namespace lapout {

namespace {

std::string ServerText(std::string_view host, std::uint16_t port) {
    // A colon in the host means IPv6, which needs brackets to keep the port apart: "::1" and 8080
    // give "[::1]:8080".
    const bool v6 = host.find(':') != std::string_view::npos;
    return (v6 ? "[" + std::string(host) + "]" : std::string(host)) + ":" + std::to_string(port);
}

}  // namespace

std::string RoomInvite::HostOf(std::string_view page) {
    const std::size_t scheme = page.find("://");
    std::string_view rest = scheme == std::string_view::npos ? page : page.substr(scheme + 3);
    // The path goes first, so that an '@' or ':' inside it is not taken for the end of a user name
    // or the start of a port.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        // The opening bracket is at 0, so close - 1 is the length between the two: "[::1]:80" has
        // close at 4 and gives the 3 characters "::1".
        return std::string(rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

std::string RoomInvite::Link(std::string_view page, std::string_view roomCode,
                             std::string_view host, std::uint16_t port) {
    std::string link(page.substr(0, page.find('#')));
    link += "#room=";
    link += roomCode;
    // The hosts are compared as text, so another spelling of the same host is written out.
    if (host != HostOf(page) || port != ServeCommand::kDefaultPort)
        link += "&server=" + ServerText(host, port);
    return link;
}

std::optional<RoomInvite> RoomInvite::FromFragment(std::string_view fragment, std::string& error) {
    error.clear();
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    if (fragment.size() > kMaxFragmentBytes) {
        error = "The link is too long to be a room's link";
        return std::nullopt;
    }
    std::optional<std::string_view> room, server;
    while (!fragment.empty()) {
        const std::size_t amp = fragment.find('&');
        const std::string_view pair = fragment.substr(0, amp);
        fragment = amp == std::string_view::npos ? std::string_view{} : fragment.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, eq);
        // Other keys are passed over, and of a repeated key the last one counts.
        if (key == "room") room = pair.substr(eq + 1);
        if (key == "server") server = pair.substr(eq + 1);
    }
    if (!room) return std::nullopt;
    const std::optional<std::string> code = RoomCode::Normalize(*room);
    if (!code) {
        // At most 16 characters of the bad code are quoted, which keeps the message short.
        error = "The link's room code '" + std::string(room->substr(0, 16)) +
                "' is not a room code (" + std::to_string(RoomCode::kLength) +
                " letters and digits, like K7M2QX)";
        return std::nullopt;
    }
    RoomInvite invite;
    invite.roomCode = *code;
    if (server) {
        std::string why;
        const std::optional<HostPort> parsed =
            HostPort::Parse(*server, ServeCommand::kDefaultPort, why);
        if (!parsed) {
            error = "The link's server " + why;
            return std::nullopt;
        }
        // Rebuilt from the parsed parts, so the text carries a port even if the link gave none.
        invite.server = ServerText(parsed->host, parsed->port);
    }
    return invite;
}

}  // namespace lapout
