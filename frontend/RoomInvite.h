#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lapout {

// The link that opens the web page straight into a room's lobby:
// PAGE#room=K7M2QX, and &server=HOST:PORT when the room is not on the relay
// at the page's own host and the relay's default port (the page's own
// default). A phone scans it off a desktop's lobby; the page reads it back.
struct RoomInvite {
    // The fragment's whole text is refused beyond this: a link is typed or
    // scanned, never long.
    static constexpr std::size_t kMaxFragmentBytes = 256;

    std::string roomCode;
    // The relay's address as HostPort reads it, when the link names one.
    std::optional<std::string> server;

    // `page`: the page's address ("http://192.168.1.20:8080/"); any
    // fragment it had is replaced. `host` and `port`: the relay's address.
    static std::string Link(std::string_view page, std::string_view roomCode,
                            std::string_view host, std::uint16_t port);
    // The host part of a page address ("192.168.1.20" of the one above;
    // brackets dropped from an IPv6 one).
    static std::string HostOf(std::string_view page);
    // `fragment` with or without its '#'. Nothing for a fragment that names no
    // room; nothing with `error` set when it names one wrongly (a bad code or
    // server), so the page can say why instead of ignoring the link.
    static std::optional<RoomInvite> FromFragment(std::string_view fragment, std::string& error);
};

}  // namespace lapout
