#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/EmitterPlays.h"
#include "frontend/FrontendSound.h"
#include "frontend/SoundStage.h"
#include "frontend/VolumeSettings.h"
#include "platform/core/Math.h"

struct Mix_Chunk;

namespace lapout {

class AssetLibrary;
class Log;
class SoundLoader;
class World;

// Everything the player hears, through SDL2_mixer: the plays of the scene's
// sound emitters (EmitterPlays), the frontend's own cues and loops, and the
// music. Sounds of runners other than the player's are placed on the stage
// (quieter with distance from what the camera follows, panned to their side).
class SoundPlayer : public FrontendSound, private EmitterOutput {
  public:
    SoundPlayer(AssetLibrary& assets, Log& log);
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool Available() const { return open_; }
    // Starts the plays made since the last call and ends loops whose
    // emitter has gone.
    void Update(const World& world) override;

    // SoundCueSink
    void PlayCue(const std::string& clip, Vec3 where, bool own) override;
    void StartLoop(std::uint64_t key, const std::string& clip, Vec3 where, bool own) override;
    void StopLoop(std::uint64_t key) override;
    void StopLoops() override;
    void SetMusic(const std::string& clip) override;

    // Loads the sounds under `folder` (a path under the assets folder) on a
    // thread of its own, in the background, so that their first play does
    // not read and convert a file in the middle of a frame (a race's sounds
    // were 5 to 9 ms of its first frame), from BeginLoading() on, so that
    // the window's first frame does not wait for them either. A clip played
    // before it is loaded waits for it; music starts once it is loaded.
    void Preload(const std::string& folder);
    void BeginLoading();

    void SetLevels(const VolumeSettings& levels) override;
    // Pausing stops effects and ambience where they are and turns the music down.
    void Pause(bool paused) override;

  private:
    // EmitterOutput
    void PlayOnce(const std::string& clip, const std::string& group, float volume,
                  Placement place) override;
    void StartAmbience(std::uint64_t key, const std::string& clip, const std::string& group,
                       float volume, Placement place) override;
    void EndAmbience(std::uint64_t key) override;

    struct Voice {
        std::string group;
        float volume = 0.0f;  // the emitter's or cue's own, 0..1
        float gain = 1.0f;    // from the stage
    };
    Mix_Chunk* Chunk(const std::string& path);
    // Starts the music chosen last, if its clip is loaded.
    void StartMusic();
    int Instances(const Mix_Chunk* chunk) const;
    int Start(Mix_Chunk* chunk, int loops, const std::string& group, float volume, Placement place);
    void ApplyVolume(int channel);
    void ApplyMusicVolume();

    AssetLibrary& assets_;
    Log& log_;
    bool open_ = false;
    bool paused_ = false;
    VolumeSettings levels_;
    SoundStage stage_;
    EmitterPlays emitters_;
    std::map<std::string, Mix_Chunk*> chunks_;         // by clip path
    std::unordered_map<std::uint64_t, int> ambience_;  // emitter object -> channel
    std::unordered_map<std::uint64_t, int> loops_;     // cue loop key -> channel
    std::vector<Voice> voices_;                        // by mixer channel
    std::unique_ptr<SoundLoader> loader_;
    std::string music_;
    bool musicWaiting_ = false;  // music_ is chosen but still loading
    int musicChannel_ = 0;
};

}  // namespace lapout
