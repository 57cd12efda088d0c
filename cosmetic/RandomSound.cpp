/*
 * Draws one index from the world's shared random engine as the component is created and plays that
 * clip once through the AudioSource on the same object.
 */
#include "cosmetic/RandomSound.h"

#include <cstdint>
#include <string>

#include "cosmetic/PickFromList.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void RandomSound::OnCreate() {
    audioSource = gameObject().GetComponent<AudioSource>();
    // Drawn before either early return, so an empty list or an absent AudioSource still uses up
    // one draw and later draws do not shift.
    const std::int32_t pick = DrawIndex(world().random(), clips);
    const SoundClip* const* clip = EntryAt(clips, pick);
    const std::string who = "RandomSound on \"" + gameObject().Name() + "\": ";
    if (clip == nullptr) {
        world().diagnostics().Info(who + "clips is empty; nothing is played");
        return;
    }
    if (!audioSource) {
        world().diagnostics().Info(who + "no AudioSource on the object; nothing is played");
        return;
    }
    audioSource->PlayOneShot(*clip);
    if (world().trace().Enabled()) {
        world().trace().Emit("random_clip", {{"object", gameObject().Name()},
                                             {"clip", *clip != nullptr ? (*clip)->path : ""},
                                             {"pick", pick}});
    }
}

}  // namespace lapout
