/*
 * Loads one JSON scene repeatedly and compares what the random dressing chose. Components are
 * built by the scene loader rather than by hand, and the outcome is read back from renderers,
 * object names and the audio source. Two loads in one world must differ because the generator runs
 * on between them, while a second world with the same seed must repeat the first load. The trace
 * is kept across loads, so its event counts add up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cosmetic/RandomMaterial.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

// A dressed course as a scene file: groups of each kind, three computer
// runners sharing the shipped names and skins, and an ambience clip.
const char* const kScene = R"({"objects": [
  {"id": "m", "name": "Dresser", "components": [{"type": "RandomMaterialManager",
    "platformMaterials": ["materials/platform_sand.json", "materials/platform_mint.json",
                          "materials/platform_coral.json", "materials/platform_slate.json"],
    "backgroundMaterials": ["materials/background_sky.json", "materials/background_dusk.json",
                            "materials/background_lilac.json", "materials/background_meadow.json"]}]},
  {"id": "p", "name": "Platforms", "components": [{"type": "RandomMaterial", "meshType": "platforms"},
    {"type": "MeshRenderer"}]},
  {"id": "l", "name": "Lines", "components": [{"type": "RandomMaterial", "meshType": 1}, {"type": "MeshRenderer"}]},
  {"id": "b", "name": "Backdrop", "components": [{"type": "RandomMaterial", "meshType": "background"},
    {"type": "MeshRenderer", "mesh": "background"}]},
  {"id": "r1", "name": "Bot 1", "components": [{"type": "RandomCharacter", "characterData": "data/characters.json"},
    {"type": "MeshRenderer", "mesh": "runner"}]},
  {"id": "r2", "name": "Bot 2", "components": [{"type": "RandomCharacter", "characterData": "data/characters.json"},
    {"type": "MeshRenderer", "mesh": "runner"}]},
  {"id": "r3", "name": "Bot 3", "components": [{"type": "RandomCharacter", "characterData": "data/characters.json"},
    {"type": "MeshRenderer", "mesh": "runner"}]},
  {"id": "s", "name": "Ambience", "components": [{"type": "AudioSource", "group": "ambience"},
    {"type": "RandomSound", "clips": ["sounds/ambience1.wav", "sounds/ambience2.wav", "sounds/ambience3.wav"]}]}
]})";

// Everything a load chose, in one comparable line.
std::string Dressing(World& world) {
    // The order is fixed: group materials, then runners, then the clip. Every group needs a
    // renderer on its own object and the scene needs an AudioSource, as kScene provides.
    std::string out;
    for (const RandomMaterial* g : world.FindAll<RandomMaterial>()) {
        out += g->gameObject().GetComponent<MeshRenderer>()->GetMaterial()->path + " ";
    }
    // The mesh filter leaves out the group renderers, which are already listed, and adds a
    // runner's drawn name together with its skin.
    for (const MeshRenderer* r : world.FindAll<MeshRenderer>()) {
        if (r->mesh == "runner") out += r->gameObject().Name() + "/" + r->GetMaterial()->path + " ";
    }
    const AudioSource* ambience = world.FindFirst<AudioSource>();
    // A source that played nothing, or more than once, yields a fixed text in place of a path.
    out += ambience->Plays().size() == 1 ? ambience->Plays()[0].clip->path : "no single clip";
    return out;
}

TEST(CosmeticSceneTest, EachLoadDrawsEverythingAnew) {
    TestWorld tw(7);
    tw.LoadScene(kScene);
    const std::string first = Dressing(tw.world());
    EXPECT_EQ(tw->trace().EventsNamed("name_given").size(), 3u);
    EXPECT_EQ(tw->trace().EventsNamed("skin_given").size(), 3u);
    EXPECT_EQ(tw->trace().EventsNamed("random_clip").size(), 1u);
    EXPECT_EQ(tw->FindByName("Bot 1"), nullptr) << "renamed from the shared list";

    tw.LoadScene(kScene);
    const std::string second = Dressing(tw.world());
    EXPECT_NE(second, first);
    // Three runners per load, and the second load adds to the first: 3 + 3 = 6 names, and 1 + 1 =
    // 2 clips below.
    EXPECT_EQ(tw->trace().EventsNamed("name_given").size(), 6u);
    EXPECT_EQ(tw->trace().EventsNamed("random_clip").size(), 2u);

    // The first load depends on the seed only: a fresh world repeats it.
    TestWorld again(7);
    again.LoadScene(kScene);
    EXPECT_EQ(Dressing(again.world()), first);
}

}  // namespace
}  // namespace lapout::test
