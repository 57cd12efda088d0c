/*
 * Funnels the typed setters into SetGroup as groups of one, so a derived store has a single write
 * path to implement. The store then calls TraceWrites with the outcome.
 */
#include "platform/store/PreferenceStore.h"

#include "platform/core/Trace.h"

namespace lapout {

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    const PreferenceWrite write{key, value};
    SetGroup({&write, 1});
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    const PreferenceWrite write{key, value};
    SetGroup({&write, 1});
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    const PreferenceWrite write{key, std::move(value)};
    SetGroup({&write, 1});
}

void PreferenceStore::TraceWrites(std::span<const PreferenceWrite> writes, bool saved) const {
    if (trace_ == nullptr || !trace_->Enabled()) return;
    for (const PreferenceWrite& write : writes) {
        nlohmann::json v;
        // Assigning inside the visitor keeps the value's own JSON type: the integer 7 becomes a
        // number and the text "7" stays a string.
        std::visit([&v](const auto& x) { v = x; }, write.value);
        trace_->Emit("pref_write", {{"key", write.key},
                                    {"type", PreferenceTypeName(write.value)},
                                    {"value", std::move(v)},
                                    {"saved", saved}});
    }
}

}  // namespace lapout
