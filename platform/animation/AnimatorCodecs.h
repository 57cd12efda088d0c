#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/OperationBinding.h"

namespace lapout {

// A clip in a scene file:
//   {"name": "count", "length": 4, "loop": false, "startTrigger": "Go", "playOnStart": true}
// Only "name" is required; the length must be above zero.
template <>
struct FieldCodec<Animator::Clip> {
    static std::string TypeName() { return "clip definition"; }
    static nlohmann::json Default(const Animator::Clip& c);
    static void Read(const nlohmann::json& j, Animator::Clip& out, LoadContext& ctx,
                     const std::string& path);
};

// An event in a scene file, either on a parameter or on a clip mark:
//   {"parameter": "Air", "value": false, "call": {...}}
//   {"clip": "count", "time": 1, "call": {...}}
template <>
struct FieldCodec<Animator::Event> {
    static std::string TypeName() { return "animation event"; }
    static nlohmann::json Default(const Animator::Event& e);
    static void Read(const nlohmann::json& j, Animator::Event& out, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace lapout
