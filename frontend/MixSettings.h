#pragma once

namespace lapout {

// Mix levels under the player's sliders, shared by the desktop's mixer and
// the web page's. Effects peak at -6 dBFS in their files and the music at
// -9; with these trims a race's loudest moments (a win fanfare over the
// music and a field of landings) stay below full scale, which the desktop
// smoke test checks on the mixed output.
struct MixSettings {
    static constexpr float kEffects = 0.8f;
    static constexpr float kAmbience = 0.9f;
    static constexpr float kMusic = 0.55f;
    // How far the music drops while the game is paused.
    static constexpr float kPausedMusic = 0.4f;
    // How many copies of one clip may sound at once: copies started together
    // add up in phase, and past a few another adds loudness and nothing else.
    static constexpr int kMostCopies = 2;
    // Fades, in milliseconds: between music loops, out of a cue's loop, out
    // of an ambience whose emitter is gone.
    static constexpr int kMusicFadeMs = 900;
    static constexpr int kLoopFadeMs = 250;
    static constexpr int kAmbienceFadeMs = 600;
};

}  // namespace lapout
