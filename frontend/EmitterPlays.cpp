/*
 * Goes through the world's audio sources, hands the plays past each one's cursor to the output,
 * then ends the loops whose emitter was not met. Cursors and the set of looping emitters are
 * rebuilt on each call and swapped in at the end, so entries of vanished emitters drop out.
 */
#include "frontend/EmitterPlays.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"
#include "view/MotionHistory.h"

namespace lapout {

void EmitterPlays::Update(const World& world, const SoundStage& stage, EmitterOutput& out) {
    std::unordered_map<std::uint64_t, std::size_t> kept;
    std::unordered_set<std::uint64_t> ambience;
    for (const AudioSource* source : world.FindAll<AudioSource>(true)) {
        const GameObject& object = source->gameObject();
        const std::uint64_t key = MotionHistory::Key(object);
        const auto it = cursors_.find(key);
        std::size_t cursor = it == cursors_.end() ? 0 : it->second;
        const bool looping = source->group == "ambience";
        // Carries a running loop over when its emitter has no new play; otherwise the last loop
        // would end it.
        if (ambience_.count(key) != 0) ambience.insert(key);
        const auto& plays = source->Plays();
        for (; cursor < plays.size(); ++cursor) {
            const AudioSource::Play& play = plays[cursor];
            // The cursor still moves past a skipped play, so it is not looked at again next time.
            if (play.clip == nullptr || world.Time() - play.time > kStaleSeconds) continue;
            const bool onRunner = object.GetComponent<CharacterMovement>() != nullptr;
            const Placement place =
                onRunner ? stage.Place(object.Position(), object.CompareTag("Player"))
                         : Placement{};
            if (looping) {
                out.StartAmbience(key, play.clip->path, source->group, play.volume, place);
                ambience.insert(key);
            } else {
                out.PlayOnce(play.clip->path, source->group, play.volume, place);
            }
        }
        kept[key] = cursor;
    }
    // An emitter that is gone (its scene was replaced) takes its ambience with it.
    for (const std::uint64_t key : ambience_) {
        if (ambience.count(key) == 0) out.EndAmbience(key);
    }
    cursors_.swap(kept);
    ambience_.swap(ambience);
}

}  // namespace lapout
