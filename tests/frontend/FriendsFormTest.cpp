/*
 * Checks how text typed into a friends form becomes a server address, then a request, and how that
 * address is kept between runs. ParseServer is tried alone on accepted and refused addresses. Make
 * is then called for Create, Join and Host on one form whose fields change between calls, so those
 * steps depend on their order. The last test sends the address through an in-memory preference
 * store and back.
 */
#include <gtest/gtest.h>

#include "frontend/FriendsForm.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

TEST(FriendsForm, ServerAddresses) {
    struct Case {
        const char* typed;
        const char* host;  // nullptr: refused
        std::uint16_t port;
        const char* errorPart;
    };
    const Case cases[] = {
        {"127.0.0.1:47800", "127.0.0.1", 47800, ""},
        {"  lan-box  ", "lan-box", 47800, ""},  // no port: the server's default
        {"example.org:5000", "example.org", 5000, ""},
        {"[::1]:47800", "::1", 47800, ""},  // as --join takes it
        {"", nullptr, 0, "Type the server's address"},
        {":5000", nullptr, 0, "is not HOST or HOST:PORT"},
        {"a b:5000", nullptr, 0, "is not HOST or HOST:PORT"},
        {"host:", nullptr, 0, "port '' is not a number"},
        {"host:0", nullptr, 0, "port '0'"},
        {"host:65536", nullptr, 0, "port '65536'"},
        {"host:12x", nullptr, 0, "port '12x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string host, error;
        std::uint16_t port = 0;
        const bool ok = FriendsForm::ParseServer(c.typed, host, port, error);
        // A null host in the table marks a refusal. ASSERT leaves the test on a mismatch, so an
        // address accepted by mistake never has its host compared with a null pointer below.
        ASSERT_EQ(ok, c.host != nullptr) << error;
        if (ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(FriendsForm, RequestsFromTheForm) {
    FriendsForm form;
    form.server = "lan-box:5000";
    form.players = 9;  // beyond the slider's reach: a room holds six
    form.roomCode = "k7m2-qx";
    std::string error;

    const auto create = form.Make(FriendsForm::Action::Create, 3, error);
    ASSERT_TRUE(create) << error;
    EXPECT_EQ(create->host, "lan-box");
    EXPECT_EQ(create->port, 5000);
    EXPECT_EQ(create->players, 6);
    EXPECT_EQ(create->sceneIndex, 3);
    EXPECT_TRUE(create->roomCode.empty());  // the server draws the code

    const auto join = form.Make(FriendsForm::Action::Join, 3, error);
    ASSERT_TRUE(join) << error;
    // Upper-cased and without its dash: k7m2-qx is sent as K7M2QX.
    EXPECT_EQ(join->roomCode, "K7M2QX");  // as a friend read it out

    // The hosting game reaches its own server here, on the port it listens on.
    const auto host = form.Make(FriendsForm::Action::Host, 3, error);
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(host->host, FriendsForm::kDefaultHost);
    EXPECT_EQ(host->port, 5000);

    form.roomCode = "K7M2Q0";  // 0 is not in the codes' alphabet
    EXPECT_FALSE(form.Make(FriendsForm::Action::Join, 3, error));
    EXPECT_NE(error.find("room code"), std::string::npos) << error;
    // roomCode still holds the refused K7M2Q0, yet Create complains of the address, not the code.
    form.server = "";
    EXPECT_FALSE(form.Make(FriendsForm::Action::Create, 3, error));
    EXPECT_NE(error.find("server's address"), std::string::npos) << error;
}

TEST(FriendsForm, ServerAddressIsKept) {
    MemoryPreferenceStore store;
    FriendsForm form = FriendsForm::Load(store);
    EXPECT_EQ(form.server, "127.0.0.1:47800");
    form.SaveServer(store);
    EXPECT_FALSE(store.HasKey(FriendsForm::kServerKey));  // unchanged: nothing written

    form.server = " lan-box:5000 ";
    form.SaveServer(store);
    // A fresh Load shows what the store holds: the address without the spaces typed around it.
    EXPECT_EQ(FriendsForm::Load(store).server, "lan-box:5000");
}

}  // namespace
}  // namespace lapout
