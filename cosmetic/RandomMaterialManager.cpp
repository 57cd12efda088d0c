#include "cosmetic/RandomMaterialManager.h"

#include <cstdint>
#include <string>

#include "cosmetic/PickFromList.h"
#include "cosmetic/RandomMaterial.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

namespace {

// Groups of a kind whose list turned out empty: counted, so that one log line
// per list says how many groups kept their materials.
struct Unserved {
    int platformGroups = 0;
    int backgroundGroups = 0;
};

}  // namespace

void RandomMaterialManager::OnCreate() {
    const std::vector<RandomMaterial*> groups = world().FindAll<RandomMaterial>();
    Random& random = world().random();
    // All three picks come first and always, whatever the scene holds, so a
    // seed dresses a level the same way however its groups are arranged.
    const std::int32_t platformPick = DrawIndex(random, platformMaterials);
    const std::int32_t linePick = DrawIndex(random, platformMaterials);
    const std::int32_t backgroundPick = DrawIndex(random, backgroundMaterials);

    Unserved unserved;
    for (RandomMaterial* group : groups) {
        switch (group->meshType) {
            case RandomMaterial::platforms:
            case RandomMaterial::lines: {
                const std::int32_t pick =
                    group->meshType == RandomMaterial::platforms ? platformPick : linePick;
                if (platformMaterials.empty()) {
                    ++unserved.platformGroups;
                } else {
                    group->ApplyMaterial(PickFromList(platformMaterials, pick));
                }
                break;
            }
            case RandomMaterial::background:
                if (backgroundMaterials.empty()) {
                    ++unserved.backgroundGroups;
                } else {
                    group->ApplyMaterial(PickFromList(backgroundMaterials, backgroundPick));
                }
                break;
            default:
                break;  // not one of the three kinds: left as authored
        }
    }

    const std::string who = "RandomMaterialManager on \"" + gameObject().Name() + "\": ";
    if (unserved.platformGroups > 0) {
        world().diagnostics().Info(who + "platformMaterials is empty; " +
                                   std::to_string(unserved.platformGroups) +
                                   " platforms/lines group(s) keep their materials");
    }
    if (unserved.backgroundGroups > 0) {
        world().diagnostics().Info(who + "backgroundMaterials is empty; " +
                                   std::to_string(unserved.backgroundGroups) +
                                   " background group(s) keep their materials");
    }
}

}  // namespace lapout
