#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/store/PreferenceValue.h"

namespace lapout {

class Trace;

// One key and the value to store under it.
struct PreferenceWrite {
    std::string key;
    PreferenceValue value;
};

// The engine's key-value preference store: typed get-with-default and set for
// 32-bit integers, 32-bit floats and text. Every key keeps the type it was last
// written with; reading it as another type gives the caller's default.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t GetInt(const std::string& key, std::int32_t def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    // Writes values that only make sense together (a level-up's three keys):
    // whatever happens during the call, a crash included, permanent storage
    // ends up holding either every old value or every new one. Later reads in
    // this run see the new values even when they could not be saved.
    virtual void SetGroup(std::span<const PreferenceWrite> writes) = 0;

    // True while writes reach permanent storage and so outlive the run.
    virtual bool Saves() const = 0;
    // Why writes do not outlive the run; empty while Saves() holds.
    virtual std::string NotSavingReason() const = 0;

    // Every write is reported as a "pref_write" event while a trace is set,
    // with "saved" telling whether it reached permanent storage. The trace is
    // not owned; pass nullptr to stop.
    void SetTrace(Trace* trace) { trace_ = trace; }

  protected:
    // Call once the writes have been kept in memory, with `saved` saying
    // whether they also reached permanent storage.
    void TraceWrites(std::span<const PreferenceWrite> writes, bool saved) const;

  private:
    Trace* trace_ = nullptr;
};

}  // namespace lapout
