#pragma once

#include <cstdint>
#include <string>

#include "platform/store/PreferenceValue.h"

namespace lapout {

class Trace;

// The engine's key-value preference store: typed get-with-default and set for
// 32-bit integers, 32-bit floats and text. Every key keeps the type it was last
// written with; reading it as another type gives the caller's default.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t GetInt(const std::string& key, std::int32_t def) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // Successful writes are reported as "pref_write" events while a trace is
    // set. The trace is not owned; pass nullptr to stop.
    void SetTrace(Trace* trace) { trace_ = trace; }

  protected:
    // Call after a write has really been kept (in memory for the memory store,
    // on disk for a persistent one), never for a write that failed.
    void TraceWrite(const std::string& key, const PreferenceValue& value) const;

  private:
    Trace* trace_ = nullptr;
};

}  // namespace lapout
