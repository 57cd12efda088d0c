#pragma once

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
// The clips are scene data, set before the first frame: an animator without
// clips (a runner's, which only holds flags) leaves the frame loop.
class Animator : public Component {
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
    // The same name always gives the same parameter. Main thread only.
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
        if (parameter.id < internedBools_.size()) {
            const InternedBool& known = internedBools_[parameter.id];
            const bool unchanged = known.entry != nullptr
                                       ? *known.entry == value
                                       : !value && known.absentAtSize == bools_.size();
            if (unchanged) return;
        }
        SetChangedBool(parameter, value);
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
    // SetBool(parameter, value) past the inline check.
    void SetChangedBool(Parameter parameter, bool value);
    // The entry of an interned bool in bools_, or nullptr while it is absent.
    bool* FindBool(Parameter parameter);
    void FireParameterEvents(const std::string& name, const nlohmann::json& value);
    // Fires the marks of `clip` in (from, to], in time order; with
    // `includeStart` also the marks at `from` itself (a clip starting).
    void FireClipMarks(const std::string& clip, double from, double to, bool includeStart);
    void AdvanceClip(const std::string& clip, double dt);
    void ConsumeStartTriggers();
    const Clip* FindClip(const std::string& name) const;

    std::map<std::string, double> playing_;  // clip name -> time into it
    // Set by SetTrigger: until then no clip can start, and an animator with no
    // clip playing (a runner's, which only holds flags) has nothing to do.
    bool triggerSetSinceFrame_ = false;
    // Entries are never erased, so pointers to their values stay valid and
    // a name found absent stays absent while the size is the same.
    std::map<std::string, bool> bools_;
    // By interned id: the entry in bools_, or where it was last found absent.
    struct InternedBool {
        bool* entry = nullptr;
        std::size_t absentAtSize = SIZE_MAX;
    };
    std::vector<InternedBool> internedBools_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::int32_t> integers_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, std::uint32_t> triggerCounts_;
};

}  // namespace lapout
