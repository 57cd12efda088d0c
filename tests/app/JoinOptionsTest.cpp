/*
 * Feeds command lines to ParseOptions and checks what comes back, with no game or network started.
 * Accepted lines are checked through the fields of ParseResult's options, refused ones through the
 * text of its error, and an empty error means the line was accepted. The tests share nothing but
 * the Parse helper, so each stands alone and they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace lapout {
namespace {

// Puts a program name in front, as argv[0] would hold it, so a case lists just its options. The
// vector is taken by value, so the insert does not touch the caller's table. It holds bare
// pointers, so the strings must live until ParseOptions returns; the literals used here do.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "lapout");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

// Ports 1 and 65535 are the two ends of the accepted range; 0 and 70000 are refused in the error
// table below. An IPv6 host is written in brackets, which are not part of the host: [::1]:65535
// gives ::1 and 65535.
TEST(JoinOptions, ARoomOnAServerIsNamedByHostPortCodeAndPlayers) {
    struct Case {
        const char* address;
        const char* host;
        std::uint16_t port;
    };
    for (const Case& c :
         {Case{"127.0.0.1:47800", "127.0.0.1", 47800}, Case{"relay.example:1", "relay.example", 1},
          Case{"[::1]:65535", "::1", 65535}}) {
        const ParseResult r =
            Parse({"--headless", "--join", c.address, "--room", "ab-23cd", "--players", "6"});
        // A failed parse ends the test here, so the fields below are read from an accepted line
        // only.
        ASSERT_EQ(r.error, "") << c.address;
        EXPECT_EQ(r.options.joinHost, c.host);
        EXPECT_EQ(r.options.joinPort, c.port);
        EXPECT_EQ(r.options.roomCode, "AB23CD");  // as typed, read as a code
        EXPECT_EQ(r.options.players, 6);
    }
}

TEST(JoinOptions, RoomNewCreatesARoomAndAJoinNeedsNoPlayerCount) {
    // --scene is accepted because this line creates the room; the error table has the same option
    // refused beside an existing room's code.
    ParseResult r = Parse({"--headless", "--join", "h:1", "--room", "new", "--players", "3",
                           "--scene", "2"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.newRoom);
    EXPECT_EQ(r.options.roomCode, "");
    EXPECT_EQ(r.options.players, 3);
    r = Parse({"--headless", "--join", "h:1", "--room", "AB23CD"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.newRoom);
    EXPECT_EQ(r.options.players, 0);  // any room of that code
    // Minutes may be a fraction: 0.05 is a lobby of 3 seconds.
    r = Parse({"--serve", "--lobby-minutes", "0.05", "--max-connections-per-address", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(*r.options.lobbyMinutes, 0.05);
    EXPECT_EQ(*r.options.maxConnectionsPerAddress, 3);
}

TEST(JoinOptions, WhatCannotMakeAnOnlineRaceIsAClearError) {
    const std::string hostPort = "--join needs HOST:PORT";
    // The error is the start of the expected message, not necessarily all of it.
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // Most lines are valid but for one thing, so the message shows which rule caught it. AB1OCD
    // has the right length but uses 1 and O, which the code alphabet leaves out. ::1:47800 is
    // refused because without brackets the host's colons cannot be told from the port's.
    const std::vector<Case> cases{
        {{"--headless", "--join", "localhost", "--room", "AB23CD", "--players", "2"}, hostPort},
        {{"--headless", "--join", "localhost:0", "--room", "AB23CD", "--players", "2"}, hostPort},
        {{"--headless", "--join", "localhost:70000", "--room", "AB23CD", "--players", "2"},
         hostPort},
        {{"--headless", "--join", ":47800", "--room", "AB23CD", "--players", "2"}, hostPort},
        {{"--headless", "--join", "::1:47800", "--room", "AB23CD", "--players", "2"}, hostPort},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--players", "1"},
         "--players needs a number of players from 2 to 6"},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--players", "7"},
         "--players needs a number of players from 2 to 6"},
        {{"--headless", "--join", "h:1", "--players", "2"},
         "--join needs --room CODE, or --room new to create a room"},
        {{"--headless", "--join", "h:1", "--room", "AB1OCD", "--players", "2"},
         "--room needs new or a room code: 6 characters from 23456789ABCDEFGHJKLMNPQRSTUVWXYZ"},
        {{"--headless", "--join", "h:1", "--room", "new"}, "--room new needs --players N (2 to 6)"},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--scene", "2"},
         "--scene goes with --room new"},
        {{"--headless", "--lobby-minutes", "3"}, "--lobby-minutes goes with --serve"},
        {{"--serve", "--lobby-minutes", "0"}, "--lobby-minutes needs a number of minutes above 0"},
        {{"--serve", "--max-rooms-per-address", "0"},
         "--max-rooms-per-address needs a number from 1 to 4095"},
        {{"--join", "h:1", "--room", "AB23CD", "--players", "2", "--autoplay"},
         "--autoplay and --input go with --join --headless: in a window the player plays"},
        {{"--join", "h:1", "--room", "AB23CD", "--players", "2", "--input", "f"},
         "--autoplay and --input go with --join --headless: in a window the player plays"},
        {{"--join", "h:1", "--players", "2"}, "--join needs --room CODE"},
        {{"--headless", "--room", "AB23CD"}, "--room and --players go with --join HOST:PORT"},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--players", "2", "--seed", "3"},
         "--join races the room's scene and seed: --seed cannot go with it"},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--start-when", "2"},
         "--start-when goes with --headless --room new"},
        {{"--headless", "--join", "h:1", "--room", "new", "--players", "3", "--start-when", "4"},
         "--start-when 4 is more than --players 3"},
        {{"--headless", "--join", "h:1", "--room", "new", "--players", "3", "--start-when", "1"},
         "--start-when needs a number of players from 2 to 6"},
        {{"--headless", "--join", "h:1", "--room", "AB23CD", "--players", "2", "--autoplay",
          "--input", "f"},
         "--input and --autoplay exclude each other: both would play the runner"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with the expected text and npos otherwise. An empty expected
        // text would match any message, so a new case must give one.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace lapout
