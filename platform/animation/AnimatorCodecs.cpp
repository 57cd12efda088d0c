/*
 * Converts animator clips and events to and from scene JSON. Default writes a struct out as JSON;
 * Read first resets its output, then rejects unknown keys, then checks and copies each field,
 * reporting problems to the LoadContext under the path of the offending key. An event's two forms,
 * parameter and clip, are told apart by which key is present.
 */
#include "platform/animation/AnimatorCodecs.h"

#include <set>

namespace lapout {

namespace {

// "comment" is accepted here but no Read looks at it, so scene authors can annotate entries. A new
// field must be added to its key set as well, or RejectUnknownKeys refuses it.
const std::set<std::string> kClipKeys = {"name",         "length",      "loop",
                                         "startTrigger", "playOnStart", "comment"};
const std::set<std::string> kEventKeys = {"parameter", "value", "clip", "time", "call", "comment"};

void RejectUnknownKeys(const nlohmann::json& j, const std::set<std::string>& known,
                       LoadContext& ctx, const std::string& path) {
    // The key is appended to the path: a stray "speed" in an entry at "clips/0" is reported at
    // "clips/0/speed".
    for (const auto& [key, value] : j.items()) {
        if (known.count(key) == 0) ctx.Fail(path + "/" + key, "unknown key \"" + key + "\"");
    }
}

}  // namespace

nlohmann::json FieldCodec<Animator::Clip>::Default(const Animator::Clip& c) {
    return {{"name", c.name},
            {"length", c.length},
            {"loop", c.loop},
            {"startTrigger", c.startTrigger},
            {"playOnStart", c.playOnStart}};
}

void FieldCodec<Animator::Clip>::Read(const nlohmann::json& j, Animator::Clip& out,
                                      LoadContext& ctx, const std::string& path) {
    // Starting from a fresh clip means absent optional keys give the struct's defaults (length 1,
    // loop false), not leftovers from an earlier read.
    out = Animator::Clip();
    if (!j.is_object()) ctx.Fail(path, "expected {\"name\": ..., \"length\": ...}");
    RejectUnknownKeys(j, kClipKeys, ctx, path);
    if (!j.contains("name")) ctx.Fail(path, "a clip needs \"name\"");
    // j is const, and operator[] on a const object must not be given a missing key, so the
    // contains check has to come first.
    FieldCodec<std::string>::Read(j["name"], out.name, ctx, path + "/name");
    if (out.name.empty()) ctx.Fail(path + "/name", "empty clip name");
    if (j.contains("length")) {
        FieldCodec<float>::Read(j["length"], out.length, ctx, path + "/length");
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // lengths.
        if (!(out.length > 0.0f)) ctx.Fail(path + "/length", "a clip lasts more than 0 seconds");
    }
    if (j.contains("loop")) FieldCodec<bool>::Read(j["loop"], out.loop, ctx, path + "/loop");
    if (j.contains("startTrigger")) {
        FieldCodec<std::string>::Read(j["startTrigger"], out.startTrigger, ctx,
                                      path + "/startTrigger");
    }
    if (j.contains("playOnStart")) {
        FieldCodec<bool>::Read(j["playOnStart"], out.playOnStart, ctx, path + "/playOnStart");
    }
}

nlohmann::json FieldCodec<Animator::Event>::Default(const Animator::Event& e) {
    nlohmann::json out = nlohmann::json::object();
    // A non-empty parameter decides the form, so a default-constructed event is written as a clip
    // event at time 0. A null value is still written, and Read accepts it.
    if (!e.parameter.empty()) {
        out["parameter"] = e.parameter;
        out["value"] = e.value;
    } else {
        out["clip"] = e.clip;
        out["time"] = e.time;
    }
    out["call"] = FieldCodec<OperationBinding>::Default(e.call);
    return out;
}

void FieldCodec<Animator::Event>::Read(const nlohmann::json& j, Animator::Event& out,
                                       LoadContext& ctx, const std::string& path) {
    out = Animator::Event();
    if (!j.is_object()) ctx.Fail(path, "expected {\"parameter\" or \"clip\": ..., \"call\": ...}");
    RejectUnknownKeys(j, kEventKeys, ctx, path);
    const bool onParameter = j.contains("parameter");
    const bool onClip = j.contains("clip");
    // Equal flags mean both keys are present or neither is; the two cases share one error.
    if (onParameter == onClip)
        ctx.Fail(path, "an event names either a \"parameter\" or a \"clip\"");
    if (onParameter) {
        if (j.contains("time")) ctx.Fail(path + "/time", "a parameter event has no time");
        FieldCodec<std::string>::Read(j["parameter"], out.parameter, ctx, path + "/parameter");
        if (out.parameter.empty()) ctx.Fail(path + "/parameter", "empty parameter name");
        if (j.contains("value")) {
            const nlohmann::json& v = j["value"];
            // Null is allowed and equals leaving "value" out: either way out.value stays null,
            // which matches every change of the parameter.
            if (!v.is_boolean() && !v.is_number() && !v.is_null()) {
                ctx.Fail(path + "/value", "expected true, false or a number");
            }
            out.value = v;
        }
    } else {
        if (j.contains("value")) ctx.Fail(path + "/value", "a clip event has a time, not a value");
        FieldCodec<std::string>::Read(j["clip"], out.clip, ctx, path + "/clip");
        if (out.clip.empty()) ctx.Fail(path + "/clip", "empty clip name");
        if (j.contains("time")) {
            FieldCodec<float>::Read(j["time"], out.time, ctx, path + "/time");
            if (out.time < 0.0f) ctx.Fail(path + "/time", "a mark lies at 0 seconds or later");
        }
    }
    // An explicit null counts as a missing call.
    if (!j.contains("call") || j["call"].is_null()) ctx.Fail(path, "an event needs a \"call\"");
    FieldCodec<OperationBinding>::Read(j["call"], out.call, ctx, path + "/call");
}

}  // namespace lapout
