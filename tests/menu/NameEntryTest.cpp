#include <gtest/gtest.h>

#include <string>

#include "menu/PreferenceKeys.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/Utf8.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

struct LimitCase {
    const char* typed;
    const char* kept;
};

// 16 characters, counted as characters: a name in any script keeps whole letters.
TEST(NameEntryTest, TheFieldKeepsSixteenCharactersWithoutSplittingOne) {
    const LimitCase cases[] = {
        {"", ""},
        {"Sixteen letters!", "Sixteen letters!"},
        {"Seventeen letters", "Seventeen letter"},
        {"Ünïcödé Ünïcödé Ü+", "Ünïcödé Ünïcödé "},
        {"走る走る走る走る走る走る走る走る走る", "走る走る走る走る走る走る走る走る"},
    };
    UIInputField field;
    field.characterLimit = 16;
    for (const LimitCase& c : cases) {
        field.SetText(c.typed);
        EXPECT_EQ(field.Text(), c.kept) << c.typed;
        EXPECT_LE(Utf8::Length(field.Text()), 16u);
    }
    field.characterLimit = 0;
    field.SetText("Seventeen letters");
    EXPECT_EQ(field.Text(), "Seventeen letters") << "no limit without one set";
}

// Typing is where most names come in: what the field keeps is a name every
// trace, store and replay holds as it is, the same text the frontends draw.
TEST(NameEntryTest, TheFieldKeepsOnlyWellFormedPrintableText) {
    const LimitCase cases[] = {
        {"\xFF\xFE" "Ada", "\xEF\xBF\xBD\xEF\xBF\xBD" "Ada"},
        {"Ada\xE6\x97", "Ada\xEF\xBF\xBD"},
        {"\xE2\x80\xAE" "Ada", "Ada"},
        {"A\xE2\x81\xA7" "d\xE2\x80\x8F" "a\xD8\x9C", "Ada"},
        {"A\td\x7F" "a\r\n", "Ada"},
        {"\xE2\x80\xAE" "abcdefghijklmnopq", "abcdefghijklmnop"},
    };
    UIInputField field;
    field.characterLimit = 16;
    for (const LimitCase& c : cases) {
        field.SetText(c.typed);
        EXPECT_EQ(field.Text(), c.kept) << c.typed;
    }
}

struct ShippedMenu {
    explicit ShippedMenu(MenuFixture& f) {
        f.world().LoadSceneFileNow(std::string(LAPOUT_TEST_ASSETS) + "/scenes/menu.json");
        field = f.world().FindByName("NameField")->GetComponent<UIInputField>();
    }
    UIInputField* field = nullptr;
};

// The player is done typing on Enter, or by leaving the field for another
// control such as Play: either way the name is saved, not dropped.
TEST(NameEntryTest, FinishingTheEditSavesTheTypedName) {
    MenuFixture f;
    ShippedMenu menu(f);
    ASSERT_EQ(menu.field->characterLimit, 16);
    menu.field->SetText("Quick Brown Fox Jumps");
    EXPECT_FALSE(f.store().HasKey(prefs::kPlayerName)) << "typing alone saves nothing";
    menu.field->EndEdit();
    EXPECT_EQ(f.store().GetString(prefs::kPlayerName, ""), "Quick Brown Fox ");

    ShippedMenu again(f);
    EXPECT_EQ(again.field->Text(), "Quick Brown Fox ");
}

}  // namespace
}  // namespace lapout
