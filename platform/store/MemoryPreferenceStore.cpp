#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {

std::int32_t MemoryPreferenceStore::GetInt(const std::string& key, std::int32_t def) {
    return table_.Get<std::int32_t>(key, def);
}

void MemoryPreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, value);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) {
    return table_.Get<float>(key, def);
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) {
    return table_.Get<std::string>(key, def);
}

void MemoryPreferenceStore::SetString(const std::string& key, std::string value) {
    Write(key, std::move(value));
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return table_.Has(key);
}

void MemoryPreferenceStore::Write(const std::string& key, PreferenceValue value) {
    table_.Set(key, value);
    TraceWrite(key, value);
}

}  // namespace lapout
