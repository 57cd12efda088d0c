#include "desktop/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "glrender/MotionHistory.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"

namespace lapout {

namespace {

constexpr int kChannels = 32;
// A play older than this, in game seconds, is news nobody should hear now.
constexpr float kStaleSeconds = 0.5f;

}  // namespace

SoundPlayer::SoundPlayer(AssetLibrary& assets, Log& log) : assets_(assets), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Info(std::string("sound is off: ") + SDL_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    voices_.resize(kChannels);
}

SoundPlayer::~SoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundPlayer::Chunk(const SoundClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    try {
        chunk = Mix_LoadWAV(assets_.Resolve(clip.path).string().c_str());
        if (chunk == nullptr) log_.Info("sound " + clip.path + " does not play: " + Mix_GetError());
    } catch (const std::exception& e) {
        log_.Info(std::string("sound does not play: ") + e.what());
    }
    chunks_[&clip] = chunk;  // a failed clip is not tried again every play
    return chunk;
}

void SoundPlayer::ApplyVolume(int channel) {
    const Voice& v = voices_[static_cast<std::size_t>(channel)];
    const float level = std::clamp(v.volume * levels_.Gain(v.group), 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SoundPlayer::Update(const World& world) {
    std::unordered_map<std::uint64_t, std::size_t> kept;
    for (const AudioSource* source : world.FindAll<AudioSource>(true)) {
        const std::uint64_t key = MotionHistory::Key(source->gameObject());
        const auto it = cursors_.find(key);
        std::size_t cursor = it == cursors_.end() ? 0 : it->second;
        const auto& plays = source->Plays();
        for (; cursor < plays.size(); ++cursor) {
            const AudioSource::Play& play = plays[cursor];
            if (!open_ || play.clip == nullptr || world.Time() - play.time > kStaleSeconds) continue;
            Mix_Chunk* chunk = Chunk(*play.clip);
            if (chunk == nullptr) continue;
            const int channel = Mix_PlayChannel(-1, chunk, 0);
            if (channel < 0 || channel >= kChannels) continue;  // every channel busy: drop it
            voices_[static_cast<std::size_t>(channel)] = {source->group, play.volume};
            ApplyVolume(channel);
        }
        kept[key] = cursor;
    }
    cursors_.swap(kept);
}

void SoundPlayer::SetLevels(const VolumeSettings& levels) {
    levels_ = levels;
    if (!open_) return;
    // Sounds already playing follow the sliders at once (a long ambience).
    for (int c = 0; c < kChannels; ++c) ApplyVolume(c);
}

void SoundPlayer::Pause(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace lapout
