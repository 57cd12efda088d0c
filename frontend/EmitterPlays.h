#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "frontend/SoundStage.h"

namespace lapout {

class World;

// Where the plays of the scene's sound emitters go: the desktop's mixer or
// the page's Web Audio graph. `clip` is a path under the assets folder and
// `group` the emitter's ("effects", "ambience", ...), for the player's levels.
class EmitterOutput {
  public:
    virtual ~EmitterOutput() = default;
    virtual void PlayOnce(const std::string& clip, const std::string& group, float volume,
                          Placement place) = 0;
    // A loop for emitter `key` until EndAmbience(key); a new one on the same
    // emitter takes over from the one already playing.
    virtual void StartAmbience(std::uint64_t key, const std::string& clip, const std::string& group,
                               float volume, Placement place) = 0;
    virtual void EndAmbience(std::uint64_t key) = 0;
};

// Reads what the scene's emitters played since the last call and hands it
// on, so that each play sounds exactly once. Each emitter has a cursor into
// its list of plays; plays older than a moment (an emitter first seen late)
// are skipped rather than sounding all at once. A play on an "ambience"
// emitter loops until its emitter is gone, so a course's ambience never drops
// out. Sounds of runners are placed on the stage, the player's own in full.
class EmitterPlays {
  public:
    // A play older than this, in game seconds, is news nobody should hear now.
    static constexpr float kStaleSeconds = 0.5f;

    void Update(const World& world, const SoundStage& stage, EmitterOutput& out);

  private:
    std::unordered_map<std::uint64_t, std::size_t> cursors_;  // by emitter object
    std::unordered_set<std::uint64_t> ambience_;              // emitters with a loop on
};

}  // namespace lapout
