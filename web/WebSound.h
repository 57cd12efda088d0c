#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "frontend/EmitterPlays.h"
#include "frontend/FrontendSound.h"
#include "frontend/SoundStage.h"
#include "frontend/VolumeSettings.h"

namespace lapout {

class AssetLibrary;
class Log;
class World;

// Everything the player hears on the page, through the Web Audio graph of
// lapout-ui.js, mixed as the desktop mixes it (MixSettings, SoundStage):
// the plays of the scene's emitters (EmitterPlays), other runners quieter
// and to their side, the frontend's cues (SoundCues) and the music.
// Browsers start audio only after the player's first click, tap or key.
class WebSound : public FrontendSound, private EmitterOutput {
  public:
    WebSound(AssetLibrary& assets, Log& log) : assets_(assets), log_(log) {}

    // Starts the plays made since the last call; ends ambience whose emitter went.
    void Update(const World& world) override;
    void SetLevels(const VolumeSettings& levels) override;
    // Pausing silences effects and ambience and turns the music down.
    void Pause(bool paused) override;

    // SoundCueSink
    void PlayCue(const std::string& clip, Vec3 where, bool own) override;
    void StartLoop(std::uint64_t key, const std::string& clip, Vec3 where, bool own) override;
    void StopLoop(std::uint64_t key) override;
    void StopLoops() override;
    void SetMusic(const std::string& clip) override;

  private:
    // EmitterOutput
    void PlayOnce(const std::string& clip, const std::string& group, float volume,
                  Placement place) override;
    void StartAmbience(std::uint64_t key, const std::string& clip, const std::string& group,
                       float volume, Placement place) override;
    void EndAmbience(std::uint64_t key) override;

    // The clip's file in the page's file system; empty (and logged) when unknown.
    std::string FileOf(const std::string& clip);
    void Start(const std::string& clip, const std::string& group, float volume, Placement place,
               const std::string& loopKey);

    AssetLibrary& assets_;
    Log& log_;
    VolumeSettings levels_;
    bool paused_ = false;
    SoundStage stage_;
    EmitterPlays emitters_;
    std::unordered_set<std::uint64_t> loops_;  // cue loops on
    std::string music_;
};

}  // namespace lapout
