#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace lapout {
class CameraController;
class GameManager;
class PlaceManager;
class UI_Manager;
class UI_PlayerInfo;
class UI_PlayersInfo;
}  // namespace lapout

namespace lapout::test {

struct RaceRunner {
    std::string name;
    bool human = false;  // tagged "Player"
};

// A complete little race scene, loaded from a scene file so that it goes
// through the same registration and race-scene rule as a shipped level:
// runners from templates/runner.json standing still (moveSpeed 0) on one long
// floor, a finish trigger far from them, the referee and match controller,
// the camera rig, and the HUD with the shipped row templates (the leaderboard
// inside the hidden game-over panel, the roster beside it).
//
// Crossings are delivered with Cross(), exactly as the frame loop delivers a
// trigger entry to the runner's components, so a test decides when each one
// happens relative to the 0.2 s referee checks. Frame 1 is at time 0 and runs
// the first check; at 60 fps the next ones fall on frames 13, 25, ...
class RaceFixture {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit RaceFixture(const std::vector<RaceRunner>& runners, std::uint64_t seed = 1);
    // Loads a race scene file instead of the built-in scene.
    struct FromFile {};
    RaceFixture(FromFile, const std::string& sceneFile, std::uint64_t seed = 1);

    static std::string SceneJson(const std::vector<RaceRunner>& runners);

    World& world() { return test_.world(); }
    MemoryPreferenceStore& prefs() { return test_.prefs(); }

    // Frame 1 fills the list and runs the first referee check; checks follow
    // every 0.2 s. Runners eliminated by a crossing go at the end of the next
    // frame; a batch of this many frames always holds a check after that.
    static constexpr int kFramesSpanningACheck = 15;

    void Frames(int n = 1);
    // Frames until game time has advanced by at least `seconds`.
    void RunFor(float seconds);
    // One finish entry for the named runner (it must still be in the scene).
    void Cross(const std::string& runner);

    GameObject* Runner(const std::string& name) const;
    PlaceManager& referee() const;
    GameManager& match() const;
    CameraController& camera() const;
    UI_Manager& hud() const;
    UI_PlayersInfo& roster() const;
    GameObject& gameOverPanel() const;
    GameObject& rosterPanel() const;

    // The leaderboard, top row first, as "<place> <name>", e.g. "1. C".
    std::vector<std::string> Board() const;
    // How often the log holds exactly `line`.
    int LogCount(const std::string& line) const;
    // Names carried by the recorded trace events named `event`.
    std::vector<std::string> TracedNames(const std::string& event) const;

  private:
    GameObject& Named(const std::string& name) const;

    mutable TestWorld test_;
};

}  // namespace lapout::test
