/*
 * Checks the links that invite friends to a room, in both directions. Link builds an address from
 * the page, room code and server, and FromFragment reads the part after the # back, so the first
 * test feeds each link it made straight into the reader. The second gives the reader fragments
 * that are empty, unrelated, oddly written or wrong, and the third covers taking the host out of a
 * page address.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/RoomInvite.h"

namespace lapout {
namespace {

TEST(RoomInvite, TheLinkNamesTheServerOnlyWhenThePageWouldNotFindItItself) {
    struct Case {
        const char* page;
        const char* host;
        std::uint16_t port;
        const char* link;
    };
    // The server is left out only when its host is the page's own and its port is 47800. Port
    // 47900 on the same host is therefore spelled out. A room already in the page's fragment is
    // replaced, and an IPv6 host gets its brackets back in the server part.
    const Case cases[] = {
        {"http://192.168.1.20:8080/", "192.168.1.20", 47800, "http://192.168.1.20:8080/#room=K7M2QX"},
        {"http://192.168.1.20:8080/#room=AAAAAA", "192.168.1.20", 47800,
         "http://192.168.1.20:8080/#room=K7M2QX"},
        {"https://play.example/lapout/", "relay.example", 47800,
         "https://play.example/lapout/#room=K7M2QX&server=relay.example:47800"},
        {"http://192.168.1.20:8080/", "192.168.1.20", 47900,
         "http://192.168.1.20:8080/#room=K7M2QX&server=192.168.1.20:47900"},
        {"http://[fe80::1]:8080/", "fe80::1", 47800, "http://[fe80::1]:8080/#room=K7M2QX"},
        {"http://pc:8080/", "fe80::1", 47800, "http://pc:8080/#room=K7M2QX&server=[fe80::1]:47800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string link = RoomInvite::Link(c.page, "K7M2QX", c.host, c.port);
        EXPECT_EQ(link, c.link);
        // And the page reads back what was meant.
        std::string error;
        const auto invite = RoomInvite::FromFragment(link.substr(link.find('#')), error);
        ASSERT_TRUE(invite) << error;
        EXPECT_EQ(invite->roomCode, "K7M2QX");
    }
}

TEST(RoomInvite, AFragmentIsReadWithoutTrustingIt) {
    struct Case {
        const char* fragment;
        bool invite;
        const char* code;
        const char* server;   // "" for none
        const char* error;    // a part of it, "" for none
    };
    // No invite does not always mean an error: an empty or unrelated fragment gives neither, while
    // a bad code or server gives a message.
    const Case cases[] = {
        {"", false, "", "", ""},
        {"#replay", false, "", "", ""},
        {"#room=k7m2qx", true, "K7M2QX", "", ""},
        {"room=K7M-2QX&x=1", true, "K7M2QX", "", ""},
        {"#room=K7M2QX&server=10.0.0.5", true, "K7M2QX", "10.0.0.5:47800", ""},
        {"#room=K0M2QX", false, "", "", "is not a room code"},
        {"#room=K7M2QX&server=a b:1", false, "", "", "The link's server"},
        {"#room=K7M2QX&server=h:99999", false, "", "", "The link's server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        std::string error;
        const auto invite = RoomInvite::FromFragment(c.fragment, error);
        EXPECT_EQ(invite.has_value(), c.invite);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Searching for an empty string succeeds in any text, so the check above proves nothing
        // for these rows; the message must be compared exactly.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "");
        }
        if (!invite) continue;
        EXPECT_EQ(invite->roomCode, c.code);
        EXPECT_EQ(invite->server.value_or(""), c.server);
    }
    std::string error;
    // The room code is good and unknown keys such as x=1 are ignored above, so it is the length
    // that gets this refused.
    EXPECT_FALSE(RoomInvite::FromFragment("#room=K7M2QX&pad=" + std::string(300, 'x'), error));
    EXPECT_NE(error.find("too long"), std::string::npos);
}

TEST(RoomInvite, TheHostOfAPageAddress) {
    // Port, path, query, fragment, user part and IPv6 brackets are all dropped; a bare name is
    // returned as it is.
    EXPECT_EQ(RoomInvite::HostOf("http://192.168.1.20:8080/x?y#z"), "192.168.1.20");
    EXPECT_EQ(RoomInvite::HostOf("https://user@play.example/"), "play.example");
    EXPECT_EQ(RoomInvite::HostOf("http://[::1]:8080/"), "::1");
    EXPECT_EQ(RoomInvite::HostOf("localhost"), "localhost");
}

}  // namespace
}  // namespace lapout
