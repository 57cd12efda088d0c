#include "platform/store/PreferenceStore.h"

#include "platform/core/Trace.h"

namespace lapout {

void PreferenceStore::TraceWrite(const std::string& key, const PreferenceValue& value) const {
    if (trace_ == nullptr || !trace_->Enabled()) return;
    nlohmann::json v;
    std::visit([&v](const auto& x) { v = x; }, value);
    trace_->Emit("pref_write",
                 {{"key", key}, {"type", PreferenceTypeName(value)}, {"value", std::move(v)}});
}

}  // namespace lapout
