/*
 * Serves preferences from a table in memory: the getters pass the caller's default on to the
 * table, and SetGroup stores a whole group before tracing it.
 */
#include "platform/store/MemoryPreferenceStore.h"

#include "platform/memory/ArenaPause.h"

namespace lapout {

std::int32_t MemoryPreferenceStore::GetInt(const std::string& key, std::int32_t def) {
    return table_.Get<std::int32_t>(key, def);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) {
    return table_.Get<float>(key, def);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) {
    return table_.Get<std::string>(key, def);
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return table_.Has(key);
}

void MemoryPreferenceStore::SetGroup(std::span<const PreferenceWrite> writes) {
    // Saved values outlive every restore of a world that writes them.
    const ArenaPause outside;
    for (const PreferenceWrite& write : writes) table_.Set(write.key, write.value);
    // The flag is separate from Saves(), which stays false here even when the writes are traced as
    // saved.
    TraceWrites(writes, tracedAsSaved_);
}

}  // namespace lapout
