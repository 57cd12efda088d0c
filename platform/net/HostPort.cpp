/*
 * Parses an address typed as text into a host and a port. Parse trims blanks, splits off the port
 * by the bracketed or the plain form, then checks both parts. On failure it returns nullopt and
 * puts a message quoting the trimmed text or the port into error; on success error is left
 * untouched.
 */
#include "platform/net/HostPort.h"

#include <charconv>

namespace lapout {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<HostPort> HostPort::Parse(std::string_view text,
                                        std::optional<std::uint16_t> defaultPort,
                                        std::string& error) {
    text = Trimmed(text);
    const std::string form = defaultPort ? "HOST or HOST:PORT" : "HOST:PORT";
    const auto refuse = [&] {
        error = "address '" + std::string(text) + "' is not " + form;
        return std::nullopt;
    };
    std::string_view host;
    std::optional<std::string_view> port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        // A close of 1 means "[]", an empty host.
        if (close == std::string_view::npos || close < 2) return refuse();
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return refuse();
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = text.find(':');
        // A second colon, as in "::1", makes the split between host and port ambiguous, so
        // brackets are required.
        if (colon != std::string_view::npos &&
            text.find(':', colon + 1) != std::string_view::npos) {
            error = "address '" + std::string(text) + "' needs brackets around an IPv6 address: [" +
                    std::string(text) + "]" + (defaultPort ? "" : ":PORT");
            return std::nullopt;
        }
        host = text.substr(0, colon);
        // "host:" gives a port that is present but empty, so it is refused below even when there
        // is a default.
        if (colon != std::string_view::npos) port = text.substr(colon + 1);
    }
    if (host.empty() || host.find_first_of(" \t[]") != std::string_view::npos) return refuse();
    HostPort out;
    out.host = std::string(host);
    if (!port) {
        if (!defaultPort) return refuse();
        out.port = *defaultPort;
        return out;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
    // "80x" stops before the end, "99999999999" sets ec for overflow, and 70000 fits unsigned but
    // not a port.
    if (port->empty() || ec != std::errc() || end != port->data() + port->size() || value == 0 ||
        value > 65535) {
        error = "port '" + std::string(*port) + "' is not a number from 1 to 65535";
        return std::nullopt;
    }
    out.port = static_cast<std::uint16_t>(value);
    return out;
}

}  // namespace lapout
