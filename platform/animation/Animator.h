#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/OperationBinding.h"

namespace lapout {

// An animation controller: named trigger, bool, float and integer parameters,
// clips that a trigger starts, and data-defined events that call a public
// operation by name when a parameter changes to a value or when a playing
// clip's time passes a mark. Scene data wires the countdown sounds and the
// human runner's jump refill through these events.
//
// A trigger stays set until the controller consumes it: a clip whose
// startTrigger it is consumes it on the controller's next frame.
//
// Parameters start false / 0; setting a parameter to the value it already
// holds is no change and fires nothing, while every SetTrigger is a change to
// true. Clip time advances by the frame time in OnFrame; a mark fires when the
// clip's time passes it (a mark at 0 fires when the clip starts, a looping
// clip fires its marks again on every lap). Events call their operation on
// their target, or on this object when the binding names none.
//
// The clips are scene data, set before the first frame. An animator with no
// clip playing and no clip's trigger set sleeps through the frame loop until
// SetTrigger or Play.
class Animator : public Component {
    // By interned id, what the parameter reads as, so that the per-frame
    // check reads these few bytes and not the map. `known` means bools_ holds
    // `value` for the name, or lacks it and `value` is false (an absent bool
    // reads false, and setting it false is no change). Every write to bools_
    // goes through SetBoolSlow or SyncBoolSlot, which keep the copy.
    // They come first, beside the component's own fields: a runner sets two
    // flags every frame and nothing else of its animator, and with thousands
    // of runners any other line of it (a list elsewhere on the heap, the
    // map's size) was one more cache miss each.
    struct BoolSlot {
        bool known = false;
        bool value = false;
    };
    static constexpr std::size_t kBoolSlots = 4;
    std::array<BoolSlot, kBoolSlots> boolSlots_{};

  public:
    struct Clip {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        std::string startTrigger;  // empty: started only by playOnStart or Play
        bool playOnStart = false;
    };
    struct Event {
        // Parameter event: fires when `parameter` changes to `value` (a bool,
        // a number or, for a trigger, true when it is set). A null value fires
        // on every change.
        std::string parameter;
        nlohmann::json value;
        // Clip event: fires when the clip `clip` passes `time` seconds.
        std::string clip;
        float time = 0.0f;
        OperationBinding call;
    };

    // A parameter name looked up once, for parameters set every frame (a
    // runner's "Air" and "Slide" flags): setting one by name searched a map of
    // strings each time. Take it once, in a static:
    //   static const Animator::Parameter kAir = Animator::Intern("Air");
    // The same name always gives the same parameter. Main thread only. The
    // first kBoolSlots names interned are fast; later ones work the same
    // but look their name up.
    struct Parameter {
        std::uint32_t id = 0;
    };
    static Parameter Intern(const std::string& name);

    std::vector<Clip> clips;
    std::vector<Event> events;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    // The same as SetBool(name, value) for the interned name. Inline for the
    // common case, a flag set to the value it already holds.
    void SetBool(Parameter parameter, bool value) {
        if (parameter.id < kBoolSlots) {
            const BoolSlot& slot = boolSlots_[parameter.id];
            if (slot.known && slot.value == value) return;
        }
        SetBoolSlow(parameter, value);
    }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, std::int32_t value);
    std::int32_t GetInteger(const std::string& name) const;
    // How many times a trigger has been set since creation (for renderers and tests).
    std::uint32_t TriggerCount(const std::string& name) const;

    void Play(const std::string& clip);
    bool IsPlaying(const std::string& clip) const;
    // Seconds into the clip, or a negative number when it is not playing.
    float ClipTime(const std::string& clip) const;

    void OnCreate() override;
    void OnFrame() override;

    // Parameters as they stand (the frontend poses runners from them).
    const std::map<std::string, bool>& Bools() const { return bools_; }
    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, std::int32_t>& Integers() const { return integers_; }

  private:
    void SetBoolSlow(Parameter parameter, bool value);
    // Brings the interned copy of `name`, if it has one, up to date.
    void SyncBoolSlot(const std::string& name, bool value);
    void FireParameterEvents(const std::string& name, const nlohmann::json& value);
    // Fires the marks of `clip` in (from, to], in time order; with
    // `includeStart` also the marks at `from` itself (a clip starting).
    void FireClipMarks(const std::string& clip, double from, double to, bool includeStart);
    void AdvanceClip(const std::string& clip, double dt);
    void ConsumeStartTriggers();
    bool AnyStartTriggerSet() const;
    const Clip* FindClip(const std::string& name) const;

    std::map<std::string, double> playing_;  // clip name -> time into it
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::int32_t> integers_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, std::uint32_t> triggerCounts_;
};

}  // namespace lapout
