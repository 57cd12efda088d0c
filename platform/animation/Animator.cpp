#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/memory/ArenaPause.h"

namespace lapout {

namespace {

// Frame times are floats; summed over a second they may fall a hair short of
// a mark that lies exactly on a frame boundary.
constexpr double kMarkSlack = 1e-5;

bool ValueMatches(const nlohmann::json& wanted, const nlohmann::json& actual) {
    if (wanted.is_null()) return true;
    if (wanted.is_boolean() || actual.is_boolean()) {
        return wanted.is_boolean() && actual.is_boolean() && wanted == actual;
    }
    return wanted.is_number() && actual.is_number() && wanted.get<double>() == actual.get<double>();
}

std::vector<std::string>& InternedNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

Animator::Parameter Animator::Intern(const std::string& name) {
    // The names are the whole program's, never one world's.
    const ArenaPause outside;
    std::vector<std::string>& names = InternedNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) it = names.insert(names.end(), name);
    return {static_cast<std::uint32_t>(it - names.begin())};
}

bool* Animator::FindBool(Parameter parameter) {
    if (parameter.id >= internedBools_.size()) internedBools_.resize(parameter.id + 1);
    InternedBool& interned = internedBools_[parameter.id];
    if (interned.entry == nullptr && interned.absentAtSize != bools_.size()) {
        auto it = bools_.find(InternedNames()[parameter.id]);
        if (it != bools_.end()) {
            interned.entry = &it->second;
        } else {
            interned.absentAtSize = bools_.size();
        }
    }
    return interned.entry;
}

void Animator::SetChangedBool(Parameter parameter, bool value) {
    bool* entry = FindBool(parameter);
    // An absent bool reads false, so setting it false is no change.
    if (entry == nullptr ? !value : *entry == value) return;
    const std::string& name = InternedNames()[parameter.id];
    if (entry == nullptr) {
        entry = &bools_.emplace(name, false).first->second;
        internedBools_[parameter.id].entry = entry;
    }
    *entry = value;
    FireParameterEvents(name, value);
}

void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
    triggerSetSinceFrame_ = true;  // a clip may start on it
    ++triggerCounts_[name];
    FireParameterEvents(name, true);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_[name] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (GetBool(name) == value) return;
    bools_[name] = value;
    FireParameterEvents(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (GetFloat(name) == value) return;
    floats_[name] = value;
    FireParameterEvents(name, value);
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetInteger(const std::string& name, std::int32_t value) {
    if (GetInteger(name) == value) return;
    integers_[name] = value;
    FireParameterEvents(name, value);
}

std::int32_t Animator::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

std::uint32_t Animator::TriggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0u : it->second;
}

const Animator::Clip* Animator::FindClip(const std::string& name) const {
    for (const Clip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

void Animator::Play(const std::string& clip) {
    if (FindClip(clip) == nullptr) {
        world().diagnostics().Info("Animator on \"" + gameObject().Name() + "\" has no clip \"" +
                                   clip + "\"");
        return;
    }
    playing_[clip] = 0.0;
    FireClipMarks(clip, 0.0, 0.0, true);
}

bool Animator::IsPlaying(const std::string& clip) const {
    return playing_.count(clip) != 0;
}

float Animator::ClipTime(const std::string& clip) const {
    auto it = playing_.find(clip);
    return it == playing_.end() ? -1.0f : static_cast<float>(it->second);
}

void Animator::OnCreate() {
    for (const Clip& c : clips) {
        if (c.playOnStart) Play(c.name);
    }
}

void Animator::OnFrame() {
    if (clips.empty()) {
        StopFrames();  // nothing can ever play
        return;
    }
    // Clips already playing advance first; a clip a trigger starts now begins
    // at 0 and advances from the next frame on.
    if (!playing_.empty()) {
        std::vector<std::string> running;
        running.reserve(playing_.size());
        for (const auto& [name, time] : playing_) running.push_back(name);
        const double dt = world().DeltaTime();
        for (const std::string& name : running) AdvanceClip(name, dt);
    }
    if (triggerSetSinceFrame_) ConsumeStartTriggers();
}

// Every start trigger set so far is consumed here, so until the next
// SetTrigger a later frame would find none. A trigger set by a call this pass
// makes for one more pass next frame, where a clip earlier in the list that
// it starts begins.
void Animator::ConsumeStartTriggers() {
    triggerSetSinceFrame_ = false;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string& trigger = clips[i].startTrigger;
        if (trigger.empty() || !IsTriggerSet(trigger)) continue;
        triggers_[trigger] = false;
        Play(clips[i].name);
    }
}

void Animator::AdvanceClip(const std::string& name, double dt) {
    const Clip* clip = FindClip(name);
    auto it = playing_.find(name);
    if (it == playing_.end()) return;
    if (clip == nullptr) {  // the clip list was edited while it played
        playing_.erase(it);
        return;
    }
    const double length = clip->length;
    double from = it->second;
    double to = from + dt;
    if (!clip->loop || length <= 0.0) {
        if (to + kMarkSlack >= length) {
            playing_.erase(it);
            FireClipMarks(name, from, length, false);
        } else {
            it->second = to;
            FireClipMarks(name, from, to, false);
        }
        return;
    }
    // A looping clip fires the rest of this lap, then each new lap from its start.
    if (to + kMarkSlack < length) {
        it->second = to;
        FireClipMarks(name, from, to, false);
        return;
    }
    double remaining = to;
    bool lapStart = false;
    while (remaining + kMarkSlack >= length) {
        FireClipMarks(name, lapStart ? 0.0 : from, length, lapStart);
        remaining -= length;
        lapStart = true;
        if (!IsPlaying(name)) return;  // a call stopped or restarted it
    }
    remaining = std::max(remaining, 0.0);
    playing_[name] = remaining;
    FireClipMarks(name, 0.0, remaining, true);
}

void Animator::FireClipMarks(const std::string& clip, double from, double to, bool includeStart) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (!e.parameter.empty() || e.clip != clip) continue;
        const double mark = e.time;
        const bool passed = mark > from + kMarkSlack && mark <= to + kMarkSlack;
        const bool atStart = includeStart && mark <= from + kMarkSlack && mark + kMarkSlack >= from;
        if (passed || atStart) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return events[a].time < events[b].time;
    });
    // Copies: a call may edit this animator's events.
    std::vector<OperationBinding> calls;
    for (std::size_t i : due) calls.push_back(events[i].call);
    for (const OperationBinding& call : calls) call.Call(world(), gameObject());
}

void Animator::FireParameterEvents(const std::string& name, const nlohmann::json& value) {
    std::vector<OperationBinding> calls;
    for (const Event& e : events) {
        if (e.parameter == name && ValueMatches(e.value, value)) calls.push_back(e.call);
    }
    for (const OperationBinding& call : calls) call.Call(world(), gameObject());
}

}  // namespace lapout
