#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lapout {

class CharacterMovement;
class UILabel;

// Tells the player how the race stands while it runs: which lap of how
// many ("Lap 2 of 5": with one runner out per lap, the runners still in
// give the laps still to run), the player's place, and a short call-out
// when a rival is out ("Coco is out!") or when the player is about to be
// ("You're last! Jump the wall!"). It only reads the race; the referee
// decides everything.
class RaceStatus : public Component {
  public:
    // The last one created; reads as absent once its object is gone.
    static Ref<RaceStatus> instance;

    Ref<UILabel> lapLabel;
    Ref<UILabel> callOut;
    // How long a call-out stays up, in game seconds.
    float callOutSeconds = 2.5f;

    static std::string LapText(std::int32_t lapsClosed, std::int32_t runnersIn);

    // One runner as the ranking sees it.
    struct Entry {
        std::int32_t crossings = 0;
        std::uint64_t lastCrossingFrame = 0;  // 0: not yet crossed
        bool human = false;
    };
    // 1-based places, in the order of `entries`: more finish crossings
    // first, then whoever made the last of them earlier, then list order.
    static std::vector<std::int32_t> Places(const std::vector<Entry>& entries);

    void OnCreate() override;
    void OnDetach() override;
    void OnFrame() override;

    // The player's place among the runners still in; 0 when out or not racing.
    std::int32_t HumanPlace() const { return humanPlace_; }
    std::int32_t RunnersIn() const { return runnersIn_; }

  private:
    struct Tracked {
        Ref<CharacterMovement> runner;
        std::string name;
        Entry entry;
        bool out = false;
    };
    void Track();
    void Say(const std::string& text);

    std::vector<Tracked> tracked_;
    bool started_ = false;
    std::int32_t humanPlace_ = 0;
    std::int32_t runnersIn_ = 0;
    std::int32_t warnedLap_ = -1;  // the lap whose "You're last!" has been said
    float callOutUntil_ = 0.0f;
    std::string lapText_;
};

}  // namespace lapout
