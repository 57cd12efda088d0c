/*
 * Passes the game's sounds to the page's LapoutAudio object through small script calls. One-shot
 * sounds, ambience and cue loops all go through Start, which finds the file, applies the placement
 * and hands over a loop key, empty for a sound that is not looped. Loops are ended later by that
 * key or by a prefix of it. Music and group levels have their own calls, and without a LapoutAudio
 * object each call does nothing.
 */
#include "web/WebSound.h"

#include <emscripten.h>

#include "frontend/MixSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/SoundFile.h"

// clang-format off
EM_JS(void, lapout_audio_play, (const char* file, const char* group, float gain, float pan,
                                const char* loopKey, int mostCopies), {
    if (window.LapoutAudio) window.LapoutAudio.play(UTF8ToString(file), UTF8ToString(group), gain, pan,
                                                    UTF8ToString(loopKey), mostCopies);
});
// The text is copied into a script string during the call, because callers pass pointers into
// temporaries that end with the statement.
EM_JS(void, lapout_audio_stop, (const char* loopKeyPrefix, int fadeMs), {
    if (window.LapoutAudio) window.LapoutAudio.stop(UTF8ToString(loopKeyPrefix), fadeMs);
});
EM_JS(void, lapout_audio_music, (const char* file, int fadeMs), {
    if (window.LapoutAudio) window.LapoutAudio.music(UTF8ToString(file), fadeMs);
});
EM_JS(void, lapout_audio_levels, (float effects, float ambience, float music), {
    if (window.LapoutAudio) window.LapoutAudio.levels(effects, ambience, music);
});
// clang-format on

namespace lapout {

namespace {

// Loop keys end in a colon, so that one key is never the prefix of another.
std::string AmbienceKey(std::uint64_t emitter) {
    // Stopping works by prefix: without the last colon, ending emitter 1 would also end emitter
    // 12, whereas "ambience:1:" doesn't match "ambience:12:".
    return "ambience:" + std::to_string(emitter) + ":";
}
std::string CueLoopKey(std::uint64_t key) {
    return "cue:" + std::to_string(key) + ":";
}

}  // namespace

std::string WebSound::FileOf(const std::string& clip) {
    try {
        // A clip that can't be found throws here. It is logged and becomes an empty name, so one
        // bad sound is skipped and the frame goes on.
        return assets_.Resolve(SoundFile::Stored(assets_.Root(), clip)).string();
    } catch (const std::exception& e) {
        log_.Info(std::string("sound does not play: ") + e.what());
        return "";
    }
}

void WebSound::Start(const std::string& clip, const std::string& group, float volume,
                     Placement place, const std::string& loopKey) {
    const std::string file = FileOf(clip);
    if (file.empty()) return;
    // The placement scales the volume: 0.5 at a gain of 0.4 is sent as 0.2. The player's levels
    // are not part of it, as they go separately through SetLevels.
    lapout_audio_play(file.c_str(), group.c_str(), volume * place.gain, place.pan, loopKey.c_str(),
                      MixSettings::kMostCopies);
}

void WebSound::Update(const World& world) {
    // The stage is brought up to date first, because the emitters are given it for this same
    // frame.
    stage_.Follow(world);
    emitters_.Update(world, stage_, *this);
}

void WebSound::PlayOnce(const std::string& clip, const std::string& group, float volume,
                        Placement place) {
    Start(clip, group, volume, place, "");
}

void WebSound::StartAmbience(std::uint64_t key, const std::string& clip, const std::string& group,
                             float volume, Placement place) {
    // The old loop is stopped before the new one starts, as both carry the same key and a later
    // stop would name the new one too.
    lapout_audio_stop(AmbienceKey(key).c_str(), MixSettings::kLoopFadeMs);
    Start(clip, group, volume, place, AmbienceKey(key));
}

void WebSound::EndAmbience(std::uint64_t key) {
    lapout_audio_stop(AmbienceKey(key).c_str(), MixSettings::kAmbienceFadeMs);
}

void WebSound::PlayCue(const std::string& clip, Vec3 where, bool own) {
    Start(clip, "effects", 1.0f, stage_.Place(where, own), "");
}

void WebSound::StartLoop(std::uint64_t key, const std::string& clip, Vec3 where, bool own) {
    // A key already in the set leaves its loop as it is, so this can be called repeatedly without
    // stacking copies.
    if (!loops_.insert(key).second) return;
    Start(clip, "effects", 1.0f, stage_.Place(where, own), CueLoopKey(key));
}

void WebSound::StopLoop(std::uint64_t key) {
    if (loops_.erase(key) == 0) return;
    lapout_audio_stop(CueLoopKey(key).c_str(), MixSettings::kLoopFadeMs);
}

void WebSound::StopLoops() {
    loops_.clear();
    // The bare prefix covers every cue loop at once and leaves ambience alone, whose keys begin
    // differently.
    lapout_audio_stop("cue:", MixSettings::kLoopFadeMs);
}

void WebSound::SetMusic(const std::string& clip) {
    if (clip == music_) return;
    // Remembered before the file is looked up, so a clip that fails is not looked up and logged
    // again on each call with the same name.
    music_ = clip;
    const std::string file = clip.empty() ? "" : FileOf(clip);
    lapout_audio_music(file.c_str(), MixSettings::kMusicFadeMs);
}

void WebSound::SetLevels(const VolumeSettings& levels) {
    // Kept so that Pause can send the levels again with the other factors. While paused, effects
    // and ambience are multiplied by 0, and music by kPausedMusic.
    levels_ = levels;
    // Silence under a pause, as the desktop stops its channels there.
    const float game = paused_ ? 0.0f : 1.0f;
    const float music = paused_ ? MixSettings::kPausedMusic : 1.0f;
    lapout_audio_levels(game * MixSettings::kEffects * levels_.Gain("effects"),
                        game * MixSettings::kAmbience * levels_.Gain("ambience"),
                        music * MixSettings::kMusic * levels_.Gain("music"));
}

void WebSound::Pause(bool paused) {
    paused_ = paused;
    SetLevels(levels_);
}

}  // namespace lapout
