#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace lapout {

class Random;

// The display names handed out in one race. The roster and the leaderboard
// find rows by name, so two runners with one name would mark the wrong row
// dead; every runner gets a name nobody else in the race has.
class RaceNames {
  public:
    struct Drawn {
        std::string name;
        std::int32_t pick = 0;  // the index drawn among the names still free
    };

    // A name is taken once handed out, and the player's own from the start.
    void Take(const std::string& name) { taken_.insert(name); }
    // An online race names every human runner from the room before any
    // computer runner draws: those names are taken, and the saved name of
    // this machine's player is not, since it differs from machine to machine
    // and every machine must draw the same names.
    void SeatHumans(const std::vector<std::string>& names) {
        humansSeated_ = true;
        taken_.insert(names.begin(), names.end());
    }
    bool HumansSeated() const { return humansSeated_; }
    // The names the scene itself gives runners that draw none (a computer
    // runner without a list of names): taken before the first draw, since
    // such a runner may be created after the ones that draw.
    void TakeSceneNames(const std::vector<std::string>& names) {
        sceneNamesTaken_ = true;
        taken_.insert(names.begin(), names.end());
    }
    bool SceneNamesTaken() const { return sceneNamesTaken_; }
    bool Taken(const std::string& name) const { return taken_.count(name) != 0; }

    // Draws evenly from the entries of `names` that nobody has yet. Only when
    // every entry is in use does a name come back, with the lowest number
    // that makes it unique ("Olly 2"). Takes what it returns. An empty list
    // still gets its draw and returns an empty name.
    Drawn Draw(Random& random, const std::vector<std::string>& names);

  private:
    std::unordered_set<std::string> taken_;
    bool humansSeated_ = false;
    bool sceneNamesTaken_ = false;
};

}  // namespace lapout
