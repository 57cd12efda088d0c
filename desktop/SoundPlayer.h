#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/VolumeSettings.h"

struct Mix_Chunk;

namespace lapout {

class AssetLibrary;
class Log;
struct SoundClip;
class World;

// Plays every emitter's new plays through SDL2_mixer, each at the emitter's
// volume times its group's level times the master level. Each emitter has a
// cursor into its list of plays, so a play sounds exactly once; plays older
// than a moment (an emitter first seen late) are skipped rather than
// sounding all at once.
class SoundPlayer {
  public:
    SoundPlayer(AssetLibrary& assets, Log& log);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool Available() const { return open_; }
    // Starts the plays made since the last call.
    void Update(const World& world);
    void SetLevels(const VolumeSettings& levels);
    void Pause(bool paused);

  private:
    struct Voice {
        std::string group;
        float volume = 0.0f;
    };
    Mix_Chunk* Chunk(const SoundClip& clip);
    void ApplyVolume(int channel);

    AssetLibrary& assets_;
    Log& log_;
    bool open_ = false;
    VolumeSettings levels_;
    std::map<const SoundClip*, Mix_Chunk*> chunks_;
    std::unordered_map<std::uint64_t, std::size_t> cursors_;
    std::vector<Voice> voices_;  // by mixer channel
};

}  // namespace lapout
