/*
 * Keeps the lap line, the human's place and a short call-out current by reading the referee and
 * the match controller every frame. The runners are copied once from the referee's list and
 * followed here, so one that disappears can still be announced by name. OnFrame first refreshes
 * the crossings, then ranks the runners still in, and bases the lap line and the last-place
 * warning on the outcome.
 */
#include "race/RaceStatus.h"

#include <algorithm>
#include <numeric>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UILabel.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"
#include "race/PlaceTracker.h"
#include "runner/CharacterMovement.h"

namespace lapout {

Ref<RaceStatus> RaceStatus::instance;

void RaceStatus::OnCreate() {
    instance = Ref<RaceStatus>(this);
}

void RaceStatus::OnDetach() {
    // Cleared only while it still refers to this object, so a newer RaceStatus that has taken over
    // stays reachable.
    if (instance == Ref<RaceStatus>(this)) instance = Ref<RaceStatus>();
}

// The total assumes one runner out per close: four runners at the start read "Lap 1 of 3". If two
// go out at that close, two are left and the line becomes "Lap 2 of 2".
std::string RaceStatus::LapText(std::int32_t lapsClosed, std::int32_t runnersIn) {
    // The last runner left has no lap to run: the count stays on the last one.
    const std::int32_t total = std::max(lapsClosed + std::max(runnersIn - 1, 0), 1);
    return "Lap " + std::to_string(std::min(lapsClosed + 1, total)) + " of " +
           std::to_string(total);
}

// Sorts indices rather than entries, so the places come back in the order of the input. Crossings
// of 1, 2 and 1, last made at frames 50, 90 and 40, give places 3, 1 and 2. Full ties keep their
// input order and still get different places.
std::vector<std::int32_t> RaceStatus::Places(const std::vector<Entry>& entries) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Entry& x = entries[a];
        const Entry& y = entries[b];
        if (x.crossings != y.crossings) return x.crossings > y.crossings;
        return x.lastCrossingFrame < y.lastCrossingFrame;
    });
    std::vector<std::int32_t> places(entries.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        places[order[rank]] = static_cast<std::int32_t>(rank + 1);
    return places;
}

void RaceStatus::Say(const std::string& text) {
    if (UILabel* label = callOut.Get()) label->SetText(text);
    // A new message replaces the one showing and starts its time afresh.
    callOutUntil_ = world().Time() + callOutSeconds;
}

// The referee's list is complete after its first frame: the runners are
// read from it once, in its order, and then followed.
void RaceStatus::Track() {
    const PlaceManager* referee = PlaceManager::instance.Get();
    if (referee == nullptr) return;
    for (const Ref<CharacterMovement>& runner : referee->playersList) {
        const CharacterMovement* m = runner.Get();
        if (m == nullptr) continue;
        Tracked t;
        t.runner = runner;
        t.name = m->gameObject().Name();
        t.entry.human = m->gameObject().CompareTag("Player");
        tracked_.push_back(std::move(t));
    }
    // Stays false while no runner is found, so OnFrame tries again on the next frame.
    started_ = !tracked_.empty();
}

void RaceStatus::OnFrame() {
    if (!started_) Track();
    const PlaceManager* referee = PlaceManager::instance.Get();
    if (!started_ || referee == nullptr) return;
    World& w = world();

    std::vector<Entry> in;
    std::vector<Tracked*> inTracked;
    for (Tracked& t : tracked_) {
        const CharacterMovement* m = t.runner.Get();
        if (m == nullptr || t.out) {
            if (!t.out) {
                // Set on the first frame the runner is gone, so its exit is called out once.
                t.out = true;
                if (!t.entry.human) Say(t.name + " is out!");
            }
            continue;
        }
        if (const PlaceTracker* tracker = m->gameObject().GetComponent<PlaceTracker>();
            tracker != nullptr && tracker->lapLife != t.entry.crossings) {
            t.entry.crossings = tracker->lapLife;
            // Stamped only when the count changes, since Places uses this frame to separate
            // runners with equal crossings.
            t.entry.lastCrossingFrame = w.FrameCount();
        }
        in.push_back(t.entry);
        inTracked.push_back(&t);
    }
    runnersIn_ = static_cast<std::int32_t>(in.size());

    const GameManager* match = GameManager::instance.Get();
    const bool racing = match != nullptr && match->Result().phase == RacePhase::Racing;
    const std::vector<std::int32_t> places = Places(in);
    // Remains 0 outside the Racing phase and once the human is out.
    humanPlace_ = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].human && racing) humanPlace_ = places[i];
    }

    const std::string lap = LapText(referee->CurrentLap(), runnersIn_);
    // UILabel traces its SetText calls, so an unchanged line is not sent again.
    if (lap != lapText_) {
        lapText_ = lap;
        if (UILabel* label = lapLabel.Get()) label->SetText(lap);
    }

    // One more crossing closes the lap, the player has not made theirs and
    // is behind at the line: of the last two, whoever gets there first stays in.
    const std::int32_t lapNow = referee->CurrentLap();
    for (const Entry& e : in) {
        if (!e.human || !racing || warnedLap_ == lapNow || runnersIn_ < 2) continue;
        // With three runners in, the second crossing closes the lap, so the warning is due from
        // the first, while the human ranks third.
        if (e.crossings <= lapNow && referee->numPass >= runnersIn_ - 2 &&
            humanPlace_ == runnersIn_) {
            warnedLap_ = lapNow;
            Say("You're last! Jump the wall!");
        }
    }

    // Zero means no message is pending, which keeps the label from being cleared again every
    // frame.
    if (callOutUntil_ > 0.0f && w.Time() >= callOutUntil_) {
        callOutUntil_ = 0.0f;
        if (UILabel* label = callOut.Get()) label->SetText("");
    }
}

}  // namespace lapout
