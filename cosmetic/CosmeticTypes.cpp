/*
 * Ties the type and field names used in scene data to the cosmetic classes and their members, by
 * filling the registry that the caller passes in.
 */
#include "cosmetic/CosmeticTypes.h"

#include "cosmetic/RandomCharacter.h"
#include "cosmetic/RandomCharacterData.h"
#include "cosmetic/RandomMaterial.h"
#include "cosmetic/RandomMaterialManager.h"
#include "cosmetic/RandomSound.h"
#include "cosmetic/RewardLook.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

void RegisterCosmeticTypes(ComponentRegistry& registry) {
    // The enum is spelled out as name and value pairs, so the text "lines" stands for
    // RandomMaterial::lines; an enumerator without a pair here has no name in the data.
    registry.Add<RandomMaterial>("RandomMaterial")
        .EnumField("meshType", &RandomMaterial::meshType,
                   {{"platforms", RandomMaterial::platforms},
                    {"lines", RandomMaterial::lines},
                    {"background", RandomMaterial::background}});

    registry.Add<RandomMaterialManager>("RandomMaterialManager")
        .Field("platformMaterials", &RandomMaterialManager::platformMaterials)
        .Field("backgroundMaterials", &RandomMaterialManager::backgroundMaterials);

    // Registered as a data asset, unlike the other types here, which are added as components.
    registry.AddDataAsset<RandomCharacterData>("RandomCharacterData")
        .Field("names", &RandomCharacterData::names)
        .Field("skins", &RandomCharacterData::skins);

    registry.Add<RandomCharacter>("RandomCharacter")
        .Field("characterData", &RandomCharacter::characterData);

    // Declares that RandomSound depends on an AudioSource, a type this function does not itself
    // register.
    registry.Add<RandomSound>("RandomSound")
        .Field("clips", &RandomSound::clips)
        .Requires<AudioSource>("AudioSource");

    registry.Add<RewardLook>("RewardLook").Field("look", &RewardLook::look);
}

}  // namespace lapout
