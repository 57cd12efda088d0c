/*
 * Plays sounds and music through SDL_mixer channels. A play goes through Chunk, which finds or
 * loads the clip, then Start, which takes a free channel, records its Voice and sets volume and
 * panning; ApplyVolume works the volume out again from that Voice when the levels change. Update
 * hands this object to the scene's emitters to play through, and starts music that was waiting for
 * its clip. If the audio device does not open, open_ stays false and Start plays nothing.
 */
#include "desktop/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "desktop/SoundLoader.h"
#include "frontend/MixSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/SoundFile.h"

namespace lapout {

namespace {

constexpr int kChannels = 32;
// Channels 0 and 1 carry the music, so that one loop can fade out while
// the next fades in; every other sound takes any of the rest.
constexpr int kMusicChannels = 2;

}  // namespace

SoundPlayer::SoundPlayer(AssetLibrary& assets, Log& log) : assets_(assets), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Info(std::string("sound is off: ") + SDL_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // Reserved channels are passed over when Mix_PlayChannel looks for a free one, which leaves 30
    // of the 32 for other sounds.
    Mix_ReserveChannels(kMusicChannels);
    voices_.resize(kChannels);
}

SoundPlayer::~SoundPlayer() {
    if (!open_) return;
    // The order matters: the loader goes first, joining its thread and freeing untaken chunks
    // while the mixer is still open, and channels are halted before the chunks they play are
    // freed.
    loader_.reset();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundPlayer::Chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // Scenes name clips by their WAV names; the file may be the Ogg beside it
    // (SDL_mixer tells the two apart by their first bytes).
    const std::string stored = SoundFile::Stored(assets_.Root(), path);
    // The loader is asked by the stored path, while chunks_ is keyed by the path the caller used.
    // Take blocks if the clip is still loading.
    if (loader_ && loader_->Has(stored)) {
        SoundLoader::Loaded loaded = loader_->Take(stored);
        chunk = loaded.chunk;
        if (chunk == nullptr) log_.Info("sound " + path + " does not play: " + loaded.error);
    } else {
        try {
            chunk = Mix_LoadWAV(assets_.Resolve(stored).string().c_str());
            if (chunk == nullptr) log_.Info("sound " + path + " does not play: " + Mix_GetError());
        } catch (const std::exception& e) {
            log_.Info(std::string("sound does not play: ") + e.what());
        }
    }
    chunks_[path] = chunk;  // a failed clip is not tried again every play
    return chunk;
}

void SoundPlayer::BeginLoading() {
    if (loader_) loader_->Begin();
}

void SoundPlayer::Preload(const std::string& folder) {
    if (!open_) return;
    if (!loader_) {
        loader_ = std::make_unique<SoundLoader>(
            [](const std::string& file) {
                SoundLoader::Loaded loaded;
                loaded.chunk = Mix_LoadWAV(file.c_str());
                // SDL keeps its error text per thread, so it has to be read here, on the loader's
                // thread.
                if (loaded.chunk == nullptr) loaded.error = Mix_GetError();
                return loaded;
            },
            [](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); });
    }
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(assets_.Resolve(folder), ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".wav" && extension != ".ogg") continue;
        const std::string clip = folder + "/" + entry.path().filename().string();
        if (chunks_.count(clip) == 0) loader_->Queue(clip, entry.path().string());
    }
}

int SoundPlayer::Instances(const Mix_Chunk* chunk) const {
    int n = 0;
    // Mix_Playing is also nonzero for a paused channel, so copies held by Pause still count.
    for (int c = kMusicChannels; c < kChannels; ++c) {
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == chunk) ++n;
    }
    return n;
}

int SoundPlayer::Start(Mix_Chunk* chunk, int loops, const std::string& group, float volume,
                       Placement place) {
    if (!open_ || chunk == nullptr) return -1;
    // Copies of one clip started together add up in phase: eight runners
    // landing on the start line would be one thump eight times as loud.
    // Past a few copies, another one adds loudness and nothing else.
    if (loops == 0 && Instances(chunk) >= MixSettings::kMostCopies) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < kMusicChannels || channel >= kChannels) return -1;  // every channel busy: drop it
    // ApplyVolume reads the Voice, so it has to be stored first.
    voices_[static_cast<std::size_t>(channel)] = {group, volume, place.gain};
    ApplyVolume(channel);
    // Constant power: a sound panned to one side is as loud as in the middle.
    const float angle = 0.25f * static_cast<float>(M_PI) * (place.pan + 1.0f);
    // Pan -1 gives 255 left and 0 right, pan 0 gives 180 on both sides, and pan 1 gives 0 and 255.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::cos(angle))),
                   static_cast<Uint8>(std::lround(255.0f * std::sin(angle))));
    // A sound started during a pause waits with the others until Pause(false) resumes them.
    if (paused_) Mix_Pause(channel);
    return channel;
}

void SoundPlayer::ApplyVolume(int channel) {
    if (channel < kMusicChannels) return ApplyMusicVolume();
    const Voice& v = voices_[static_cast<std::size_t>(channel)];
    // A group other than ambience takes the effects trim. A clamped level of 0.5 becomes 64 of
    // SDL_mixer's 128.
    const float trim = v.group == "ambience" ? MixSettings::kAmbience : MixSettings::kEffects;
    const float level = std::clamp(v.volume * v.gain * trim * levels_.Gain(v.group), 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SoundPlayer::ApplyMusicVolume() {
    const float level =
        MixSettings::kMusic * levels_.Gain("music") * (paused_ ? MixSettings::kPausedMusic : 1.0f);
    for (int c = 0; c < kMusicChannels; ++c) {
        Mix_Volume(c,
                   static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SoundPlayer::Update(const World& world) {
    // The stage follows the world first, because the emitters are then placed against it.
    stage_.Follow(world);
    emitters_.Update(world, stage_, *this);
    StartMusic();
}

void SoundPlayer::PlayOnce(const std::string& clip, const std::string& group, float volume,
                           Placement place) {
    if (!open_) return;
    Start(Chunk(clip), 0, group, volume, place);
}

void SoundPlayer::StartAmbience(std::uint64_t key, const std::string& clip,
                                const std::string& group, float volume, Placement place) {
    if (!open_) return;
    // A second start under one key fades the old channel out while the new one begins.
    if (const auto a = ambience_.find(key); a != ambience_.end())
        Mix_FadeOutChannel(a->second, MixSettings::kLoopFadeMs);
    const int channel = Start(Chunk(clip), -1, group, volume, place);
    if (channel >= 0) ambience_[key] = channel;
}

void SoundPlayer::EndAmbience(std::uint64_t key) {
    const auto a = ambience_.find(key);
    if (a == ambience_.end()) return;
    Mix_FadeOutChannel(a->second, MixSettings::kAmbienceFadeMs);
    ambience_.erase(a);
}

void SoundPlayer::PlayCue(const std::string& clip, Vec3 where, bool own) {
    Start(Chunk(clip), 0, "effects", 1.0f, stage_.Place(where, own));
}

void SoundPlayer::StartLoop(std::uint64_t key, const std::string& clip, Vec3 where, bool own) {
    // A loop already held under this key is left as it is; its place is set once, when it starts.
    if (loops_.count(key) != 0) return;
    const int channel = Start(Chunk(clip), -1, "effects", 1.0f, stage_.Place(where, own));
    if (channel >= 0) loops_[key] = channel;
}

void SoundPlayer::StopLoop(std::uint64_t key) {
    const auto it = loops_.find(key);
    if (it == loops_.end()) return;
    Mix_FadeOutChannel(it->second, MixSettings::kLoopFadeMs);
    loops_.erase(it);
}

void SoundPlayer::StopLoops() {
    for (const auto& [key, channel] : loops_) Mix_FadeOutChannel(channel, MixSettings::kLoopFadeMs);
    loops_.clear();
}

void SoundPlayer::SetMusic(const std::string& clip) {
    // Choosing the music already set does not restart it. An empty clip fades the old music out
    // and starts none.
    if (!open_ || clip == music_) return;
    music_ = clip;
    Mix_FadeOutChannel(musicChannel_, MixSettings::kMusicFadeMs);
    musicWaiting_ = !clip.empty();
    StartMusic();
}

void SoundPlayer::StartMusic() {
    // The menu's music is chosen on the first frame: it fades in once loaded
    // rather than holding that frame up.
    if (!musicWaiting_ || (loader_ && loader_->Has(music_) && !loader_->Ready(music_))) return;
    musicWaiting_ = false;
    Mix_Chunk* chunk = Chunk(music_);
    if (chunk == nullptr) return;
    // The two music channels take turns: the first loop plays on 1, the next on 0, while the other
    // fades out. The channel is halted in case an older loop is still fading on it, and its volume
    // is set before the fade-in, which rises to that volume.
    musicChannel_ = (musicChannel_ + 1) % kMusicChannels;
    Mix_HaltChannel(musicChannel_);
    ApplyMusicVolume();
    Mix_FadeInChannel(musicChannel_, chunk, -1, MixSettings::kMusicFadeMs);
}

void SoundPlayer::SetLevels(const VolumeSettings& levels) {
    levels_ = levels;
    if (!open_) return;
    // Sounds already playing follow the sliders at once (a long ambience).
    for (int c = 0; c < kChannels; ++c) ApplyVolume(c);
}

void SoundPlayer::Pause(bool paused) {
    paused_ = paused;
    if (!open_) return;
    for (int c = kMusicChannels; c < kChannels; ++c) {
        if (paused) {
            Mix_Pause(c);
        } else {
            Mix_Resume(c);
        }
    }
    // The music channels are not paused; with paused_ set above, this turns them down or back up.
    ApplyMusicVolume();
}

}  // namespace lapout
