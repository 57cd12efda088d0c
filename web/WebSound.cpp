#include "web/WebSound.h"

#include <emscripten.h>

#include "glrender/MotionHistory.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"

// clang-format off
EM_JS(void, lapout_audio_play, (const char* path, int ambience, float volume), {
    if (window.LapoutAudio) window.LapoutAudio.play(UTF8ToString(path), ambience !== 0, volume);
});
EM_JS(void, lapout_audio_levels, (float effects, float ambience), {
    if (window.LapoutAudio) window.LapoutAudio.levels(effects, ambience);
});
EM_JS(void, lapout_audio_pause, (int paused), {
    if (window.LapoutAudio) window.LapoutAudio.pause(paused !== 0);
});
// clang-format on

namespace lapout {

namespace {

// A play older than this, in game seconds, is news nobody should hear now.
constexpr float kStaleSeconds = 0.5f;

}  // namespace

void WebSound::Update(const World& world) {
    std::unordered_map<std::uint64_t, std::size_t> kept;
    for (const AudioSource* source : world.FindAll<AudioSource>(true)) {
        const std::uint64_t key = MotionHistory::Key(source->gameObject());
        const auto it = cursors_.find(key);
        std::size_t cursor = it == cursors_.end() ? 0 : it->second;
        const auto& plays = source->Plays();
        for (; cursor < plays.size(); ++cursor) {
            const AudioSource::Play& play = plays[cursor];
            if (play.clip == nullptr || world.Time() - play.time > kStaleSeconds) continue;
            try {
                const std::string path = assets_.Resolve(play.clip->path).string();
                lapout_audio_play(path.c_str(), source->group == "ambience" ? 1 : 0, play.volume);
            } catch (const std::exception& e) {
                log_.Info(std::string("sound does not play: ") + e.what());
            }
        }
        kept[key] = cursor;
    }
    cursors_.swap(kept);
}

void WebSound::SetLevels(const VolumeSettings& levels) {
    levels_ = levels;
    lapout_audio_levels(levels_.Gain("effects"), levels_.Gain("ambience"));
}

void WebSound::Pause(bool paused) { lapout_audio_pause(paused ? 1 : 0); }

}  // namespace lapout
