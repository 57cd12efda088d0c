/*
 * Checks how saved preferences reach the menu and how a typed name gets back into them. A test
 * fills the store first and then calls LoadMenu, because the labels, bar and name field take their
 * values while the scene comes up, after the consent question. Text in the name field reaches the
 * store only when the SaveName button is pressed, and a Player component later takes its object's
 * name from there. Stored names are cleaned on reading and not rewritten. The last group feeds in
 * scenes that lack a required reference and expects the load to throw.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menu/Player.h"
#include "menu/PreferenceKeys.h"
#include "menu/UI_MenuProgressBar.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UIButton.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

const std::string kMenuScene = std::string(LAPOUT_TEST_DATA) + "/menu_scene.json";

// The menu as the scene data wires it.
struct Menu {
    // These pointers are not owned. They refer to objects of the loaded scene, so after another
    // LoadMenu the struct has to be filled again, as the tests that reload do.
    UI_MenuProgressBar* bar;
    UILabel* current;
    UILabel* next;
    UIInputField* name;
    UIImage* fill;
    GameObject* dialog;
};

// Objects are looked up by name, so these strings must match the scene data: FindByName gives null
// for a name it does not find, and the results are used at once.
Menu LoadMenu(MenuFixture& f) {
    f.world().LoadSceneFileNow(kMenuScene);
    World& w = f.world();
    return {w.FindFirst<UI_MenuProgressBar>(),
            w.FindByName("CurrentLevel")->GetComponent<UILabel>(),
            w.FindByName("NextLevel")->GetComponent<UILabel>(),
            w.FindByName("NameField")->GetComponent<UIInputField>(),
            w.FindByName("ProgressBar")->GetComponent<UIImage>(),
            w.FindByName("ConsentDialog")};
}

void Press(MenuFixture& f, const std::string& button) {
    f.world().FindByName(button)->GetComponent<UIButton>()->Press();
}

struct ShownCase {
    std::string name;
    // An empty optional leaves the key unwritten, which differs from writing a zero or an empty
    // string: no playerName shows "Player1", while a saved "" shows an empty field.
    std::optional<std::int32_t> current, next;
    std::optional<float> progress;
    std::optional<std::string> playerName;
    std::string currentText, nextText;
    float fill;
    std::string nameText;
};

class MenuShowsProgressTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(MenuShowsProgressTest, LabelsBarAndNameComeFromTheStore) {
    const ShownCase& c = GetParam();
    MenuFixture f;
    if (c.current) f.store().SetInt(prefs::kCurrentLevel, *c.current);
    if (c.next) f.store().SetInt(prefs::kNextLevel, *c.next);
    if (c.progress) f.store().SetFloat(prefs::kProgress, *c.progress);
    if (c.playerName) f.store().SetString(prefs::kPlayerName, *c.playerName);
    const Menu m = LoadMenu(f);
    EXPECT_EQ(m.current->Text(), c.currentText);
    EXPECT_EQ(m.next->Text(), c.nextText);
    // Exact comparison works because the stored progress is the fill amount without any
    // arithmetic: 0.75 in the store fills 0.75 of the bar.
    EXPECT_EQ(m.fill->FillAmount(), c.fill);
    EXPECT_EQ(m.name->Text(), c.nameText);
    // What the player is shown is in the trace too.
    std::vector<std::pair<std::string, std::string>> labels;
    for (const auto& e : f.world().trace().EventsNamed("label"))
        labels.emplace_back(e["object"], e["text"]);
    // Comparing the full list also fixes the count and order: one event per label, current level
    // first.
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, std::string>>{
                          {"CurrentLevel", c.currentText}, {"NextLevel", c.nextText}}));
}

INSTANTIATE_TEST_SUITE_P(
    Store, MenuShowsProgressTest,
    ::testing::Values(ShownCase{"Fresh", {}, {}, {}, {}, "1", "2", 0.0f, "Player1"},
                      ShownCase{"OneWinTowardLevel2", 1, 2, 0.5f, {}, "1", "2", 0.5f, "Player1"},
                      ShownCase{"SecondWinReachedLevel2", 2, 3, 0.0f, "Ann", "2", "3", 0.0f, "Ann"},
                      ShownCase{"EmptySavedName", 4, 5, 0.75f, "", "4", "5", 0.75f, ""}),
    [](const ::testing::TestParamInfo<ShownCase>& param) { return param.param.name; });

TEST(MenuProgressBar, FreshStoreShowsTheConsentDialogOverTheMenu) {
    MenuFixture f;
    const Menu m = LoadMenu(f);
    // A fresh store holds no answer to the consent question, so the dialog is up as soon as the
    // menu loads.
    EXPECT_TRUE(m.dialog->ActiveSelf());
    const auto shown = f.world().trace().EventsNamed("menu_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["current"], 1);
    EXPECT_EQ(shown[0]["next"], 2);
    EXPECT_EQ(shown[0]["fill"], 0.0);
    EXPECT_EQ(shown[0]["name"], "Player1");
    EXPECT_EQ(shown[0]["dialog"], true);
}

// A store that notes every key asked about, in order, so that the order of
// the menu's creation steps shows.
class ReadOrderStore : public PreferenceStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override {
        Note(key);
        return inner.GetInt(key, def);
    }
    float GetFloat(const std::string& key, float def) override {
        Note(key);
        return inner.GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) override {
        Note(key);
        return inner.GetString(key, def);
    }
    // Writes are passed on without a note, so the list holds reads and HasKey checks only.
    void SetGroup(std::span<const PreferenceWrite> writes) override { inner.SetGroup(writes); }
    bool Saves() const override { return false; }
    std::string NotSavingReason() const override { return inner.NotSavingReason(); }
    bool HasKey(const std::string& key) const override {
        Note(key);
        return inner.HasKey(key);
    }

    // Mutable because HasKey is const and still has to record its key.
    mutable std::vector<std::string> asked;

  private:
    void Note(const std::string& key) const { asked.push_back(key); }
    MemoryPreferenceStore inner;
};

// The consent question is settled before the menu reads its own values.
TEST(MenuProgressBar, ConsentIsCheckedBeforeTheSavedValuesAreRead) {
    // The fixture is told to bring no ads, so the service built below on the recording store is
    // the one in use and its consent check lands in the same list as the menu's reads.
    MenuFixture f(1, /*withAds=*/false);
    ReadOrderStore store;
    AdMediationService ads(store, f.world().log(), &f.world().trace(), MenuFixture::QuickAds());
    f.world().services().preferences = &store;
    f.world().services().ads = &ads;
    const Menu m = LoadMenu(f);
    EXPECT_TRUE(m.dialog->ActiveSelf());
    // The list must match in full, so an extra read or a HasKey probe fails this just as a changed
    // order does.
    EXPECT_EQ(store.asked,
              (std::vector<std::string>{AdMediationService::kConsentKey, prefs::kCurrentLevel,
                                        prefs::kNextLevel, prefs::kProgress, prefs::kPlayerName}));
    // Both locals are destroyed before the fixture, which was declared first, so the world must
    // not keep pointers to them while it is torn down.
    f.world().services().ads = nullptr;
    f.world().services().preferences = nullptr;
}

TEST(MenuProgressBar, WithoutANameFieldTheLabelsAndBarAreStillFilled) {
    MenuFixture f;
    f.store().SetInt(prefs::kNextLevel, 6);
    f.store().SetFloat(prefs::kProgress, 0.25f);
    GameObject& o = f.world().CreateObject("Menu");
    auto& menu = o.AddComponent<UI_MenuProgressBar>();
    auto& current = f.world().CreateObject("Current").AddComponent<UILabel>();
    auto& next = f.world().CreateObject("Next").AddComponent<UILabel>();
    auto& bar = f.world().CreateObject("Bar").AddComponent<UIImage>();
    // The references have to be set before Create, which is when the menu fills them. The name
    // field is the one left out; gdpr is set because the menu cannot do without it.
    menu.currentLevel = &current;
    menu.nextLevel = &next;
    menu.progressBar = &bar;
    menu.gdpr = f.world().CreateObject("Dialog").Handle();
    f.Create(o);
    // "Current Level" was never written, so it shows its default of 1 and is not worked out from
    // the stored next level of 6.
    EXPECT_EQ(current.Text(), "1");
    EXPECT_EQ(next.Text(), "6");
    EXPECT_EQ(bar.FillAmount(), 0.25f);
}

TEST(MenuProgressBar, TypedButUnsavedNameIsNotStored) {
    MenuFixture f;
    f.store().SetString(prefs::kPlayerName, "Ann");
    Menu m = LoadMenu(f);
    // SetText changes the field only. The frames that follow show that no per-frame step saves it
    // either.
    m.name->SetText("Bob");
    f.RunFrames(2);
    m = LoadMenu(f);  // the menu comes up again
    EXPECT_EQ(f.store().GetString(prefs::kPlayerName, "?"), "Ann");
    EXPECT_EQ(m.name->Text(), "Ann");

    MenuFixture fresh;
    m = LoadMenu(fresh);
    m.name->SetText("Bob");
    m = LoadMenu(fresh);
    // HasKey tells an unsaved name from a saved "Player1": showing the default must not write it
    // to the store.
    EXPECT_FALSE(fresh.store().HasKey(prefs::kPlayerName));
    EXPECT_EQ(m.name->Text(), "Player1");
}

class SavedNameTest : public ::testing::TestWithParam<std::string> {};

// The name is kept exactly as typed and becomes the human runner's name.
TEST_P(SavedNameTest, SavedNameIsStoredUnchangedAndNamesTheRunner) {
    const std::string& typed = GetParam();
    MenuFixture f;
    Menu m = LoadMenu(f);
    m.name->SetText(typed);
    Press(f, "SaveName");
    EXPECT_EQ(f.store().GetString(prefs::kPlayerName, "?"), typed);
    const auto named = f.world().trace().EventsNamed("player_named");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["name"], typed);

    GameObject& runner = f.world().CreateObject("Runner");
    // Player replaces the object's name "Runner" with the saved one during Create.
    runner.AddComponent<Player>();
    f.Create(runner);
    EXPECT_EQ(runner.Name(), typed);

    m = LoadMenu(f);
    EXPECT_EQ(m.name->Text(), typed);
}

// Each of these is already clean and at most 16 characters long, so cleaning on read changes
// nothing: spaces stay and sixteen x's just fit. The escape in the fourth needs no split literal,
// as m is not a hex digit.
INSTANTIATE_TEST_SUITE_P(Names, SavedNameTest,
                         ::testing::Values(std::string("Zoe"), std::string(""),
                                           std::string("  two  spaces "),
                                           std::string("N\xC3\xA4me"), std::string(16, 'x')));

struct StoredNameCase {
    const char* what;
    std::string stored;
    std::string read;
};

// A store written by another build, a tool or by hand may hold any bytes
// under the name's key. Every reader sees the name cleaned, the same name
// everywhere, every trace can write it, and the store keeps what it holds.
TEST(Player, AStoredNameIsReadCleanedAndTheStoreKeepsIt) {
    // Each invalid byte gets its own U+FFFD, so FF FE gives two. Control characters vanish without
    // leaving a space, which turns "A", tab, "d", newline, "a" into "Ada".
    const StoredNameCase cases[] = {
        {"bytes that are not UTF-8", "\xFF\xFE" "Ada", "\xEF\xBF\xBD\xEF\xBF\xBD" "Ada"},
        {"a right-to-left override", "\xE2\x80\xAE" "Ada", "Ada"},
        {"controls", "A\td\na", "Ada"},
        {"a huge name", std::string(100000, 'x'), std::string(16, 'x')},
    };
    for (const StoredNameCase& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f;
        f.store().SetString(prefs::kPlayerName, c.stored);
        const Menu m = LoadMenu(f);
        EXPECT_EQ(m.name->Text(), c.read);
        GameObject& runner = f.world().CreateObject("Runner");
        runner.AddComponent<Player>();
        f.Create(runner);
        EXPECT_EQ(runner.Name(), c.read);
        // By default dump() throws on text that is not valid UTF-8, so a raw name in any event
        // would show up here.
        for (const auto& event : f.world().trace().Events()) EXPECT_NO_THROW(event.dump());
        EXPECT_EQ(f.store().GetString(prefs::kPlayerName, "?"), c.stored);
    }
}

TEST(Player, NeverSavedNameGivesPlayer1) {
    MenuFixture f;
    GameObject& runner = f.world().CreateObject("Runner");
    runner.AddComponent<Player>();
    f.Create(runner);
    // No menu is loaded in this test, so the default comes from Player's own reading of the store.
    EXPECT_EQ(runner.Name(), "Player1");
}

// A scene that leaves out what the menu or the fade cannot do without is
// refused at load, naming the missing reference, and the current scene stays.
struct WiringCase {
    std::string name;
    // JSON for the inside of the object's components array; expected is text that the error
    // message must contain.
    std::string components;
    std::string expected;
};

class MenuWiringTest : public ::testing::TestWithParam<WiringCase> {};

TEST_P(MenuWiringTest, SceneMissingAReferenceIsRefused) {
    const WiringCase& c = GetParam();
    MenuFixture f;
    f.world().CreateObject("Before");
    // The scene has a single object with id "a", so a reference to "a" in a case points back to
    // the object that carries the components.
    f.UseBuild({R"({"objects":[{"id":"a","name":"Bad","components":[)" + c.components + "]}]}"});
    try {
        f.world().LoadSceneFileNow(f.Dir() / "scene0.json");
        // FAIL records the failure and returns, so an accepted scene skips the checks below.
        FAIL() << "scene was accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    // The refusal has to come before the old scene is given up: "Before" is still there, and
    // nothing of "Bad" is left half built.
    EXPECT_NE(f.world().FindByName("Before"), nullptr);
    EXPECT_EQ(f.world().FindByName("Bad"), nullptr);
}

// In MenuWithoutGdpr the labels and the bar all point to "a", which carries a UILabel and a
// UIImage, so the error has to be about gdpr. MenuWithoutLabels wires nothing, and the message
// must mention currentLevel.
INSTANTIATE_TEST_SUITE_P(
    Scenes, MenuWiringTest,
    ::testing::Values(WiringCase{"FadeWithoutAnimator", R"({"type":"UI_Transition"})", "anim"},
                      WiringCase{"MenuWithoutGdpr",
                                 R"({"type":"UILabel"},{"type":"UIImage"},
                                    {"type":"UI_MenuProgressBar","currentLevel":"a","nextLevel":"a","progressBar":"a"})",
                                 "gdpr"},
                      WiringCase{"MenuWithoutLabels", R"({"type":"UI_MenuProgressBar"})",
                                 "currentLevel"}),
    [](const ::testing::TestParamInfo<WiringCase>& param) { return param.param.name; });

}  // namespace
}  // namespace lapout
