/*
 * Turns one frame's race events into calls on a sound sink: one-shot cues, slide loops keyed by
 * the event's object, and the music choice. The scene load count is compared first, so a new scene
 * clears the state kept from the old one before the events are read. The music is chosen last,
 * from whether the world holds a runner and whether the race is decided.
 */
#include "frontend/SoundCues.h"

#include "frontend/SoundCueSink.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

const char* CueClip(RaceEvent::Kind kind) {
    switch (kind) {
        case RaceEvent::Kind::DoubleJump:
            return "sounds/cue_double_jump.wav";
        case RaceEvent::Kind::WallJump:
            return "sounds/cue_wall_jump.wav";
        case RaceEvent::Kind::Launch:
            return "sounds/cue_launch.wav";
        case RaceEvent::Kind::Eliminated:
            return "sounds/cue_eliminate.wav";
        case RaceEvent::Kind::Won:
            return "sounds/cue_win.wav";
        default:
            return nullptr;  // the game's own jump and landing clips say it already
    }
}

constexpr const char* kSlideLoop = "sounds/cue_slide.wav";

}  // namespace

const char* SoundCues::MusicFor(bool raceScene, bool decided) {
    if (!raceScene) return kMenuMusic;
    return decided ? "" : kRaceMusic;
}

void SoundCues::React(const World& world, const std::vector<RaceEvent>& events,
                      SoundCueSink& sound) {
    if (world.SceneLoadCount() != sceneLoads_) {
        sceneLoads_ = world.SceneLoadCount();
        decided_ = false;
        sound.StopLoops();  // the runners sliding in the old scene are gone
    }
    for (const RaceEvent& e : events) {
        switch (e.kind) {
            case RaceEvent::Kind::SlideStart:
                sound.StartLoop(e.object, kSlideLoop, e.position, e.player);
                break;
            case RaceEvent::Kind::SlideEnd:
                sound.StopLoop(e.object);
                break;
            default:
                if (const char* clip = CueClip(e.kind)) {
                    // The winner's fanfare is the player's news wherever the winner is.
                    sound.PlayCue(clip, e.position, e.player || e.kind == RaceEvent::Kind::Won);
                }
                break;
        }
        // Another runner's elimination leaves the race undecided; a win by anyone or the player's
        // own elimination sets the flag, which holds until the scene load count changes.
        if (e.kind == RaceEvent::Kind::Won || (e.kind == RaceEvent::Kind::Eliminated && e.player))
            decided_ = true;
    }
    const bool raceScene = world.FindFirst<CharacterMovement>() != nullptr;
    // Sent on each call, changed or not, and after the loop, so a win asks for silence in the same
    // frame its fanfare starts.
    sound.SetMusic(MusicFor(raceScene, decided_));
}

}  // namespace lapout
