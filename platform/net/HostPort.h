#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lapout {

// A server's address as a player or a command line writes it: "HOST:PORT",
// "[IPV6]:PORT" (the brackets keep the address's colons apart from the
// port's), or, where a default port is known, "HOST" or "[IPV6]" alone.
struct HostPort {
    std::string host;  // without brackets
    std::uint16_t port = 0;

    // Blanks around `text` are ignored. Nothing, with `error` saying what is
    // wrong ("address 'a b' is not HOST:PORT", "port '0' is not a number
    // from 1 to 65535"), when `text` is not an address.
    static std::optional<HostPort> Parse(std::string_view text,
                                         std::optional<std::uint16_t> defaultPort,
                                         std::string& error);
};

}  // namespace lapout
