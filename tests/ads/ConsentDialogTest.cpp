/*
 * Drives the menu's consent dialog by pressing named buttons in a loaded scene, then reads the
 * outcome from the preference store, the ad service and the event trace. A stored answer outlives
 * a reload of the menu within one fixture, which is how the tests tell whether the question is
 * asked again. The last group feeds bad privacy addresses to the scene loader and expects the load
 * to fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/gdprscene.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "support/MenuFixture.h"

namespace lapout {
namespace {

using testing::MenuFixture;

const std::string kMenuScene = std::string(LAPOUT_TEST_DATA) + "/menu_scene.json";
constexpr const char* kConsent = AdMediationService::kConsentKey;

// The scene must hold a "ConsentDialog" object, since the lookup is dereferenced unchecked.
// Calling this again on the same fixture stands for coming back to the menu; use the reference
// from the latest call.
GameObject& LoadMenu(MenuFixture& f) {
    f.world().LoadSceneFileNow(kMenuScene);
    return *f.world().FindByName("ConsentDialog");
}

// Finds the button by its object name, not by its visible label. The object and its UIButton must
// both exist.
void Press(MenuFixture& f, const std::string& button) {
    f.world().FindByName(button)->GetComponent<UIButton>()->Press();
}

std::string NoteText(MenuFixture& f) {
    return f.world().FindByName("Note")->GetComponent<UILabel>()->Text();
}

struct AnswerCase {
    std::string button;
    // 1 for yes and 2 for no. Tests read the key with a default of 0, so a missing answer matches
    // neither.
    std::int32_t stored;
    bool personalised;
};

class ConsentAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsentAnswerTest, AnswerIsStoredStartsTheServiceAndClosesTheDialogForGood) {
    const AnswerCase& c = GetParam();
    MenuFixture f;
    GameObject& dialog = LoadMenu(f);
    ASSERT_TRUE(dialog.ActiveSelf());
    // The service must still be idle here, or the single "ad_init" event checked below would not
    // prove that the button started it.
    ASSERT_FALSE(f.ads()->Initialised());

    Press(f, c.button);
    EXPECT_EQ(f.store().GetInt(kConsent, 0), c.stored);
    EXPECT_TRUE(f.ads()->Initialised());
    EXPECT_EQ(f.ads()->Personalised(), c.personalised);
    EXPECT_FALSE(dialog.ActiveSelf());
    const auto answers = f.world().trace().EventsNamed("consent_answer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["granted"], c.personalised);
    // Recorded before the start, so the service starts with the answer.
    const auto recorded = f.world().trace().EventsNamed("ad_consent");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]["applied"], false);
    const auto started = f.world().trace().EventsNamed("ad_init");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["consent"], c.personalised ? "granted" : "refused");

    // The same store serves the second load, so the saved answer, yes or no, keeps the dialog
    // hidden.
    f.RunFrames(2);
    EXPECT_FALSE(LoadMenu(f).ActiveSelf());
}

// Only a clear yes allows personalised ads; No is kept as a refusal.
INSTANTIATE_TEST_SUITE_P(Buttons, ConsentAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", 1, true}, AnswerCase{"No", 2, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) {
                             return param.param.button;
                         });

TEST(ConsentDialog, LinkButtonsOpenThePrivacyPageAndLeaveTheQuestionOpen) {
    MenuFixture f;
    GameObject& dialog = LoadMenu(f);
    const std::string url = dialog.GetComponent<gdprscene>()->privacyPolicyUrl;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with the prefix.
    ASSERT_EQ(url.rfind("https://", 0), 0u);

    Press(f, "Privacy");
    Press(f, "Terms");
    Press(f, "Privacy");
    // Both buttons lead to the same address, so Privacy, Terms, Privacy gives three equal entries.
    EXPECT_EQ(f.opener().Opened(), (std::vector<std::string>{url, url, url}));
    const auto opens = f.world().trace().EventsNamed("url_open");
    ASSERT_EQ(opens.size(), 3u);
    for (const auto& e : opens) {
        EXPECT_EQ(e["url"], url);
        EXPECT_EQ(e["opened"], true);
    }
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_FALSE(f.store().HasKey(kConsent));
    EXPECT_FALSE(f.ads()->Initialised());
}

TEST(ConsentDialog, CodeDefaultPrivacyAddressIsOpenable) {
    MenuFixture f;
    GameObject& o = f.world().CreateObject("Dialog");
    // Built in code rather than loaded from a scene, so the address keeps the component's own
    // default.
    auto& dialog = o.AddComponent<gdprscene>();
    f.Create(o);
    dialog.PrivacyButtonPressed();
    ASSERT_EQ(f.opener().Opened().size(), 1u);
    EXPECT_EQ(f.opener().Opened()[0].rfind("https://", 0), 0u);
}

TEST(ConsentDialog, LeavingWithoutAnAnswerAsksAgainNextTime) {
    MenuFixture f;
    ASSERT_TRUE(LoadMenu(f).ActiveSelf());
    // The frames pass with the dialog open and no button pressed, so nothing is stored and the
    // next load has to ask again.
    f.RunFrames(3);
    EXPECT_TRUE(LoadMenu(f).ActiveSelf());
    EXPECT_FALSE(f.store().HasKey(kConsent));
}

// Withdrawing must be as easy as giving: the menu's privacy control brings
// the dialog back, and the new answer reaches a service already running.
TEST(ConsentDialog, PrivacyControlReopensTheDialogAndANewAnswerReachesTheRunningService) {
    MenuFixture f;
    LoadMenu(f);
    Press(f, "Yes");
    ASSERT_TRUE(f.ads()->Personalised());

    GameObject& dialog = LoadMenu(f);
    ASSERT_FALSE(dialog.ActiveSelf());
    Press(f, "PrivacyControl");
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_EQ(NoteText(f), "Your answer now: Yes, personalise") << "the answer that stands";
    Press(f, "No");
    EXPECT_EQ(f.store().GetInt(kConsent, 0), 2);
    EXPECT_FALSE(f.ads()->Personalised());
    EXPECT_FALSE(dialog.ActiveSelf());

    Press(f, "PrivacyControl");
    EXPECT_EQ(NoteText(f), "Your answer now: No, thanks");
    Press(f, "Yes");
    EXPECT_EQ(f.store().GetInt(kConsent, 0), 1);
    EXPECT_TRUE(f.ads()->Personalised());
    const auto applied = f.world().trace().EventsNamed("ad_consent");
    // Three answers were given: Yes, No, Yes. The first came before the service had started, so
    // only entries 1 and 2 are expected to be applied to a running service.
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[1]["applied"], true);
    EXPECT_EQ(applied[2]["applied"], true);
    // Still never by itself.
    EXPECT_FALSE(LoadMenu(f).ActiveSelf());
}

TEST(ConsentDialog, AnswerAfterAnEarlierStartOnlyRecords) {
    MenuFixture f;
    f.ads()->Initialise();  // the start-up path came first, with no answer yet
    ASSERT_FALSE(f.ads()->Personalised());
    GameObject& dialog = LoadMenu(f);
    ASSERT_TRUE(dialog.ActiveSelf());
    Press(f, "Yes");
    EXPECT_TRUE(f.ads()->Personalised());
    // The count stays at 1 because the answer changes the running service without starting it a
    // second time.
    EXPECT_EQ(f.world().trace().EventsNamed("ad_init").size(), 1u);
}

TEST(ConsentDialog, WithoutAnAdServiceTheMenuAsksNothingAndAnAnswerStillCloses) {
    MenuFixture f(1, /*withAds=*/false);
    GameObject& dialog = LoadMenu(f);
    EXPECT_FALSE(dialog.ActiveSelf());
    // The control is pressed even though the dialog did not open by itself. The No must then close
    // it while leaving the store without an answer.
    Press(f, "PrivacyControl");
    Press(f, "No");
    EXPECT_FALSE(dialog.ActiveSelf());
    EXPECT_FALSE(f.store().HasKey(kConsent));
}

class PrivacyAddressTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PrivacyAddressTest, SceneWithAnAddressTheOpenerWouldRefuseIsRefused) {
    MenuFixture f;
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Dialog"},
           {"components", {{{"type", "gdprscene"}, {"privacyPolicyUrl", GetParam()}}}}}}}};
    f.UseBuild({scene.dump()});
    try {
        f.world().LoadSceneFileNow((f.Dir() / "scene0.json").string());
        // FAIL records the failure and returns from the test, so by default the handler below does
        // not see it; that handler receives what the loader throws.
        FAIL() << "accepted " << GetParam();
    } catch (const std::exception& e) {
        // The message has to name the offending field, so that a load failing for some unrelated
        // reason does not pass.
        EXPECT_NE(std::string(e.what()).find("privacyPolicyUrl"), std::string::npos) << e.what();
    }
    // A refused scene must leave no half-built object behind.
    EXPECT_EQ(f.world().FindByName("Dialog"), nullptr);
}

// Each address breaks the rule in its own way: plain http, a script scheme, nothing at all, a
// space inside an https address, and a local file. The one with the space shows that checking the
// prefix alone is not enough.
INSTANTIATE_TEST_SUITE_P(Addresses, PrivacyAddressTest,
                         ::testing::Values("http://lapout.example/privacy", "javascript:alert(1)",
                                           "", "https://lapout.example/pri vacy",
                                           "file:///etc/passwd"));

}  // namespace
}  // namespace lapout
