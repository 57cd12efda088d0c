#pragma once

#include <cstdint>
#include <map>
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
        // a number or, for a trigger, true when it is set).
        std::string parameter;
        nlohmann::json value;
        // Clip event: fires when the clip `clip` passes `time` seconds.
        std::string clip;
        float time = 0.0f;
        OperationBinding call;
    };

    std::vector<Clip> clips;
    std::vector<Event> events;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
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
    void FireParameterEvents(const std::string& name, const nlohmann::json& value);

    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::int32_t> integers_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, std::uint32_t> triggerCounts_;
    std::map<std::string, float> playing_;  // clip name -> time into it
};

}  // namespace lapout
