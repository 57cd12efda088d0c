/*
 * Checks how HostPort::Parse splits an address into host and port, with and without a default
 * port. A single table holds accepted and refused texts, and one loop parses each row and compares
 * either the result or a part of the error.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/HostPort.h"

namespace lapout {
namespace {

TEST(HostPort, AddressesWithAndWithoutADefaultPort) {
    constexpr std::uint16_t kDefault = 47800;
    struct Case {
        const char* text;
        // With nullopt the text must carry its own port; "lan-box" alone is then refused.
        std::optional<std::uint16_t> defaultPort;
        const char* host;  // nullptr: refused
        std::uint16_t port;
        // Compared only for refused rows, hence empty in the others.
        const char* errorPart;
    };
    // Brackets are dropped from the host, and spaces around the text are trimmed but refused
    // inside it. "::1:5000" needs brackets because its last colon could belong to the address or
    // start the port. Ports run from 1 to 65535.
    const Case cases[] = {
        {"127.0.0.1:47800", std::nullopt, "127.0.0.1", 47800, ""},
        {"relay.example:1", std::nullopt, "relay.example", 1, ""},
        {"[::1]:65535", std::nullopt, "::1", 65535, ""},
        {"[::1]:47800", kDefault, "::1", 47800, ""},
        {"  lan-box  ", kDefault, "lan-box", kDefault, ""},
        {"[fe80::1]", kDefault, "fe80::1", kDefault, ""},
        {"lan-box", std::nullopt, nullptr, 0, "is not HOST:PORT"},
        {"", kDefault, nullptr, 0, "is not HOST or HOST:PORT"},
        {":5000", kDefault, nullptr, 0, "is not HOST or HOST:PORT"},
        {"a b:5000", kDefault, nullptr, 0, "is not HOST or HOST:PORT"},
        {"[]:5000", kDefault, nullptr, 0, "is not HOST"},
        {"[::1]5000", kDefault, nullptr, 0, "is not HOST"},
        {"::1:5000", std::nullopt, nullptr, 0, "needs brackets"},
        {"host:", kDefault, nullptr, 0, "port '' is not a number"},
        {"host:0", kDefault, nullptr, 0, "port '0'"},
        {"host:65536", kDefault, nullptr, 0, "port '65536'"},
        {"host:12x", kDefault, nullptr, 0, "port '12x'"},
        {"[::1]:-1", kDefault, nullptr, 0, "port '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<HostPort> parsed = HostPort::Parse(c.text, c.defaultPort, error);
        // Stops the whole test on a mismatch, so parsed and c.host are valid wherever they are
        // used below.
        ASSERT_EQ(parsed.has_value(), c.host != nullptr) << error;
        if (parsed) {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace lapout
