/*
 * Checks how computer runners get a name and a skin from shared lists. The fixture builds
 * runner-like objects, queues their RandomCharacter components and runs their creation handlers on
 * demand. A copy of the generator, taken just before creation, foretells the picks and shows
 * whether the expected number of draws was made. The tests cover the draw order, names staying
 * distinct within a race, names fixed by the scene, and empty or absent data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CosmeticFixture.h"
#include "cosmetic/RandomCharacter.h"
#include "cosmetic/RandomCharacterData.h"
#include "menu/PreferenceKeys.h"
#include "runner/AICharacterController.h"

namespace lapout::test {
namespace {

// Adds a second queue to the base fixture, so that renderers and characters can be created in two
// steps. Characters are built first and do nothing until CreateCharacters runs.
class RandomCharacterTest : public CosmeticFixture {
  protected:
    // Pointers into objects the world owns; they are of no use once the object has been destroyed.
    struct Dressed {
        GameObject* object = nullptr;
        MeshRenderer* body = nullptr;
        MeshRenderer* hiddenPart = nullptr;
    };

    // A runner-like object: a body renderer on a child, and a hidden part.
    Dressed AddCharacter(RandomCharacterData* data, const std::string& name = "Bot") {
        Dressed d;
        d.object = &tw->CreateObject(name);
        GameObject& body = tw->CreateObject("Body");
        body.SetParent(d.object);
        d.body = &Renderer(body);
        GameObject& hidden = tw->CreateObject("Hat");
        hidden.SetParent(d.object);
        d.hiddenPart = &Renderer(hidden);
        // Switched off before any creation handler runs, so the character finds this part hidden
        // when it hands out its skin.
        hidden.SetActive(false);
        auto& character = d.object->AddComponent<RandomCharacter>();
        character.characterData = data;
        Track(character);
        return d;
    }

    // A queue of its own is needed because the base fixture's pending list is private.
    void Track(Component& c) { tracked_.push_back(&c); }
    // Renderers go first: Create empties the base queue before the characters run, so their
    // creation handlers meet renderers that are already set up. The swap empties the queue, so a
    // later call does not create the same character twice.
    void CreateCharacters() {
        Create();
        std::vector<Component*> batch;
        batch.swap(tracked_);
        tw->RunCreation(batch);
    }

    // Runners hold a pointer to this object, not a copy, so the lists may be filled after
    // AddCharacter but must be ready before CreateCharacters.
    RandomCharacterData data;

  private:
    std::vector<Component*> tracked_;
};

// Each runner draws its name among the names nobody in the race has yet,
// then its skin from the whole list.
TEST_F(RandomCharacterTest, NameAndSkinAreDrawnOneAfterTheOther) {
    data.names = {"Zip", "Bolt", "Pip", "Dash", "Nova"};
    data.skins = {Mat("skin_red"), Mat("skin_green"), Mat("skin_cyan")};
    // Mirrors the names still unclaimed, in list order. If the first pick is 1 ("Bolt"), the list
    // becomes Zip, Pip, Dash, Nova, and a second pick of 1 means "Pip".
    std::vector<std::string> free = data.names;
    for (int i = 0; i < 5; ++i) {
        Dressed d = AddCharacter(&data, "Bot " + std::to_string(i));
        // Copied afresh for each runner, because InStep also takes one draw from the world's
        // generator and an older copy would lag behind.
        Random foreseen = Foresee();
        const auto name =
            static_cast<std::size_t>(foreseen.Range(0, static_cast<std::int32_t>(free.size())));
        // The skin range stays at three for every runner: skins are not used up, so two runners
        // may look alike.
        const auto skin = static_cast<std::size_t>(foreseen.Range(0, 3));
        tw->trace().Clear();
        CreateCharacters();
        // Equal next values show that creation took exactly these two draws; one more or one fewer
        // would shift the sequence.
        EXPECT_TRUE(InStep(foreseen));
        EXPECT_EQ(d.object->Name(), free[name]);
        EXPECT_EQ(d.body->GetMaterial(), data.skins[skin]);
        EXPECT_EQ(d.hiddenPart->GetMaterial(), Authored());
        const auto given = tw->trace().EventsNamed("name_given");
        ASSERT_EQ(given.size(), 1u);
        // The event carries the name from before the renaming, which ties it to the scene object.
        EXPECT_EQ(given[0]["object"], "Bot " + std::to_string(i));
        EXPECT_EQ(given[0]["name"], free[name]);
        // The traced pick is an index into the names still free, not into the full list.
        EXPECT_EQ(given[0]["pick"], name);
        const auto skinned = tw->trace().EventsNamed("skin_given");
        ASSERT_EQ(skinned.size(), 1u);
        EXPECT_EQ(skinned[0]["skin"], data.skins[skin]->path);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(name));
    }
}

// The name before any number: "Zip 2" is a "Zip".
std::string BaseName(const std::string& name) {
    // Without a space, find returns npos and substr yields the whole name. Listed names must
    // therefore be single words, or they would be cut short here.
    return name.substr(0, name.find(' '));
}

// A name does not come with a skin: with two of each, every pairing turns up.
TEST_F(RandomCharacterTest, NamesAndSkinsPairFreely) {
    data.names = {"Zip", "Bolt"};
    data.skins = {Mat("skin_red"), Mat("skin_green")};
    std::vector<Dressed> runners;
    // With two names for a hundred runners, later ones get numbered names, so the pairs below are
    // collected by base name.
    for (int i = 0; i < 100; ++i) runners.push_back(AddCharacter(&data));
    CreateCharacters();
    std::set<std::pair<std::string, const Material*>> pairs;
    for (const Dressed& d : runners)
        pairs.emplace(BaseName(d.object->Name()), d.body->GetMaterial());
    EXPECT_EQ(pairs.size(), 4u);
}

// The roster and the leaderboard find rows by name: no two runners of a race
// may share one, and none may carry the player's. Only once every listed name
// is in use does one come back, numbered.
TEST_F(RandomCharacterTest, NamesAreNotRepeatedWithinARaceNorTheSavedOne) {
    auto* shipped =
        dynamic_cast<RandomCharacterData*>(tw.assets().LoadData("data/characters.json"));
    ASSERT_NE(shipped, nullptr);
    EXPECT_GE(shipped->names.size(), 30u);
    // A set drops duplicates, so equal sizes mean that no shipped name is listed twice.
    EXPECT_EQ(std::set<std::string>(shipped->names.begin(), shipped->names.end()).size(),
              shipped->names.size());
    EXPECT_EQ(shipped->skins.size(), 8u);

    data.names = shipped->names;
    data.names.push_back(prefs::kPlayerNameDefault);  // the player's name, never handed out
    std::vector<Dressed> runners;
    // The bound is inclusive, which gives one runner more than there are shipped names. The added
    // player name does not count as free, so 30 shipped names would mean 31 runners, the last of
    // them numbered.
    for (std::size_t i = 0; i <= shipped->names.size(); ++i) runners.push_back(AddCharacter(&data));
    CreateCharacters();
    std::set<std::string> distinct;
    std::vector<std::string> numbered;
    for (const Dressed& d : runners) {
        const std::string& name = d.object->Name();
        EXPECT_NE(name, prefs::kPlayerNameDefault);
        // Each name must come from the shipped list once its number is removed, so an invented
        // name fails too.
        EXPECT_NE(std::find(shipped->names.begin(), shipped->names.end(), BaseName(name)),
                  shipped->names.end())
            << name;
        if (name != BaseName(name)) numbered.push_back(name);
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), runners.size());
    ASSERT_EQ(numbered.size(), 1u) << "one runner more than there are free names";
    EXPECT_EQ(numbered[0], BaseName(numbered[0]) + " 2");
}

// Why the fixed runner draws no name: it lacks the component, the component has no data, or its
// data lists no names.
enum class Keeps { NoRandomCharacter, NoData, NoNames };
struct FixedCase {
    const char* what;
    Keeps keeps;
    // Decides whether the fixed runner is built, and queued if it has a RandomCharacter, before
    // the two that draw.
    bool fixedFirst;
};

// GoogleTest finds this overload through the argument's namespace and prints the case text instead
// of the raw bytes of the struct.
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SceneFixedNameTest : public RandomCharacterTest,
                           public ::testing::WithParamInterface<FixedCase> {};

// A computer runner that draws no name races under the one the scene gave
// it; nobody else may draw that name, whether the runner is created before
// or after the ones that draw.
TEST_P(SceneFixedNameTest, IsNotDrawnAgain) {
    const FixedCase& c = GetParam();
    data.names = {"Zip", "Bolt"};
    data.skins = {Mat("skin_red")};
    // Has skins but no names, so the NoNames case lacks nothing else. It must outlive
    // CreateCharacters, since the character points to it.
    RandomCharacterData noNames;
    noNames.skins = data.skins;
    auto addFixed = [&] {
        GameObject& fixed = tw->CreateObject("Zip");
        // The controller is what all three runners share, even when the fixed one has no
        // RandomCharacter to be recognised by.
        fixed.AddComponent<AICharacterController>();
        if (c.keeps == Keeps::NoRandomCharacter) return &fixed;
        auto& character = fixed.AddComponent<RandomCharacter>();
        character.characterData = c.keeps == Keeps::NoData ? nullptr : &noNames;
        Track(character);
        return &fixed;
    };
    GameObject* fixed = c.fixedFirst ? addFixed() : nullptr;
    std::vector<Dressed> drawing;
    for (int i = 0; i < 2; ++i) {
        drawing.push_back(AddCharacter(&data, "Bot " + std::to_string(i)));
        drawing.back().object->AddComponent<AICharacterController>();
    }
    if (fixed == nullptr) fixed = addFixed();
    CreateCharacters();
    EXPECT_EQ(fixed->Name(), "Zip");
    // "Zip" is held by the fixed runner, which leaves one candidate for the first draw whatever
    // the generator yields.
    EXPECT_EQ(drawing[0].object->Name(), "Bolt") << "the one free name";
    const std::set<std::string> names{fixed->Name(), drawing[0].object->Name(),
                                      drawing[1].object->Name()};
    // The second drawing runner finds no free name left, so three distinct names also prove that
    // its repeat was numbered.
    EXPECT_EQ(names.size(), 3u) << "every runner of the race has a name of its own";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFixedNameTest,
    ::testing::Values(FixedCase{"no RandomCharacter, created first", Keeps::NoRandomCharacter, true},
                      FixedCase{"no RandomCharacter, created last", Keeps::NoRandomCharacter, false},
                      FixedCase{"RandomCharacter without data", Keeps::NoData, false},
                      FixedCase{"RandomCharacter with no names", Keeps::NoNames, false}),
    [](const auto& info) { return std::to_string(info.index); });

// An empty list leaves its part as authored, says so once naming the runner,
// and still takes its draw so the other part gets the same pick as usual.
TEST_F(RandomCharacterTest, EmptyListsLeaveTheirPartAndSaySo) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool skins;
        bool nameGiven;
        bool skinGiven;
    };
    const Case cases[] = {
        {"no names", {}, true, false, true},
        {"no skins", {"Zip", "Bolt"}, false, true, false},
        {"neither", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw->diagnostics().Clear();
        data.names = c.names;
        data.skins = c.skins ? std::vector<const Material*>{Mat("skin_red"), Mat("skin_pink")}
                             : std::vector<const Material*>{};
        Dressed d = AddCharacter(&data, "Bot");
        Random foreseen = Foresee();
        // For an empty list this is Range(0, 0), which still advances the generator. The result is
        // then not used as an index, because the expectations below choose the authored value
        // instead.
        const auto name = static_cast<std::size_t>(
            foreseen.Range(0, static_cast<std::int32_t>(data.names.size())));
        const auto skin = static_cast<std::size_t>(
            foreseen.Range(0, static_cast<std::int32_t>(data.skins.size())));
        CreateCharacters();
        EXPECT_TRUE(InStep(foreseen));
        EXPECT_EQ(d.object->Name(), c.nameGiven ? data.names[name] : "Bot");
        EXPECT_EQ(d.body->GetMaterial(), c.skinGiven ? data.skins[skin] : Authored());
        // One line per empty list: 1 for "no names", 1 for "no skins", 2 for "neither". Both
        // searches must find the same number, so each line names the runner and the reason.
        const std::size_t complaints = (c.nameGiven ? 0u : 1u) + (c.skinGiven ? 0u : 1u);
        EXPECT_EQ(LinesWith("RandomCharacter on \"").size(), complaints);
        EXPECT_EQ(LinesWith("are empty").size(), complaints);
        // The runner is removed before the next case, so that its name cannot influence what the
        // next one is given.
        tw->Destroy(*d.object);
        tw.Frames(1);
    }
}

TEST_F(RandomCharacterTest, MissingDataLeavesTheRunnerAsAuthored) {
    Dressed d = AddCharacter(nullptr, "Bot");
    // Unlike an empty list, missing data takes no draw at all, so the untouched copy must still be
    // in step.
    const Random foreseen = Foresee();
    CreateCharacters();
    EXPECT_TRUE(InStep(foreseen));
    EXPECT_EQ(d.object->Name(), "Bot");
    EXPECT_EQ(d.body->GetMaterial(), Authored());
    EXPECT_EQ(LinesWith("RandomCharacter on \"Bot\": characterData is not set").size(), 1u);
}

}  // namespace
}  // namespace lapout::test
