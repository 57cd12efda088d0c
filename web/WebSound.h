#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "desktop/VolumeSettings.h"

namespace lapout {

class AssetLibrary;
class Log;
class World;

// Plays every emitter's new plays through the page's Web Audio graph
// (lapout-ui.js): each at the emitter's volume, under its group's level
// times the master level, which follow the sliders while a sound plays. Each
// emitter has a cursor into its plays, so a play sounds once; a play older
// than a moment (an emitter seen late, a clip still decoding) is skipped.
// Browsers start audio only after the player's first click, tap or key.
class WebSound {
  public:
    WebSound(AssetLibrary& assets, Log& log) : assets_(assets), log_(log) {}

    void Update(const World& world);
    void SetLevels(const VolumeSettings& levels);
    void Pause(bool paused);

  private:
    AssetLibrary& assets_;
    Log& log_;
    VolumeSettings levels_;
    std::unordered_map<std::uint64_t, std::size_t> cursors_;
};

}  // namespace lapout
