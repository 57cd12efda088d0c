#include <gtest/gtest.h>

#include "frontend/NamePrompt.h"
#include "menu/UI_MenuProgressBar.h"
#include "platform/ui/UIButton.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

TEST(NamePrompt, AsksWhileTheNameIsStillTheDefault) {
    struct Case {
        const char* saved;  // nullptr: never saved
        bool asks;
    };
    const Case cases[] = {
        {nullptr, true}, {"Player1", true}, {"", true},       {"   ", true},
        {"Ada", false},  {"player1", false}, {"Player1 2", false},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        if (c.saved != nullptr) t.prefs().SetString("PlayerName", c.saved);
        EXPECT_EQ(NamePrompt::Wanted(t.world()), c.asks) << (c.saved ? c.saved : "(never saved)");
    }
}

// What is typed is kept as the menu's name field keeps it; a blank name or
// the default one again is refused with what to type instead.
TEST(NamePrompt, TakesTheTypedNameAsTheFieldDoes) {
    struct Case {
        const char* typed;
        const char* name;  // nullptr: refused
        const char* errorPart;
    };
    const Case cases[] = {
        {"Ada", "Ada", ""},
        {"Zo\xc3\xab", "Zo\xc3\xab", ""},
        {"A\x01" "da\n", "Ada", ""},                                  // controls dropped
        {"Bob\xff", "Bob\xef\xbf\xbd", ""},                          // a stray byte
        {"Abcdefghijklmnopqrstu", "Abcdefghijklmnop", ""},            // the field's 16
        {"", nullptr, "Type the name"},
        {"  \t ", nullptr, "Type the name"},
        {"\x01\x02", nullptr, "Type the name"},
        {"Player1", nullptr, "choose one your friends will know"},
    };
    for (const Case& c : cases) {
        std::string error = "stale";
        const auto name = NamePrompt::Accept(c.typed, error);
        ASSERT_EQ(name.has_value(), c.name != nullptr) << c.typed;
        if (name) {
            EXPECT_EQ(*name, c.name);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

// The name is saved as the menu saves it, and the menu's field shows it: a
// Save pressed on the menu afterwards keeps it instead of writing the old
// default back.
TEST(NamePrompt, SavesAsTheMenuDoesAndTheMenuShowsIt) {
    test::TestWorld t;
    t.LoadScene(R"({"objects": [
      {"id": "menu", "name": "Menu", "components": [
         {"type": "UI_MenuProgressBar", "currentLevel": "cur", "nextLevel": "next",
          "playerName": "name", "progressBar": "bar", "gdpr": "dialog"}],
       "children": [
         {"id": "cur", "name": "CurrentLevel", "components": [{"type": "UILabel"}]},
         {"id": "next", "name": "NextLevel", "components": [{"type": "UILabel"}]},
         {"id": "name", "name": "NameField", "components": [{"type": "UIInputField"}]},
         {"id": "bar", "name": "ProgressBar", "components": [{"type": "UIImage"}]},
         {"name": "SaveName", "components": [{"type": "UIButton", "onClick": {"target": "menu",
            "component": "UI_MenuProgressBar", "operation": "SavePlayerName"}}]}]},
      {"id": "dialog", "name": "ConsentDialog", "active": false}
    ]})");
    t.Frames(1);
    ASSERT_TRUE(NamePrompt::Wanted(t.world()));

    NamePrompt::Save(t.world(), "Ada");
    EXPECT_EQ(t.prefs().GetString("PlayerName", ""), "Ada");
    EXPECT_FALSE(NamePrompt::Wanted(t.world()));
    t.world().FindByName("SaveName")->GetComponent<UIButton>()->Press();
    EXPECT_EQ(t.prefs().GetString("PlayerName", ""), "Ada");

    bool traced = false;
    for (const nlohmann::json& e : t.world().trace().Events()) {
        if (e.value("ev", "") == "player_named" && e.value("by", "") == "friends")
            traced = e.value("name", "") == "Ada";
    }
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace lapout
