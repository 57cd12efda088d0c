#include "platform/store/TextPreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/store/PreferenceText.h"

namespace lapout {

TextPreferenceStore::TextPreferenceStore(std::unique_ptr<TextStorage> storage, Log& log)
    : storage_(std::move(storage)), log_(log) {}

void TextPreferenceStore::Load(const std::string& key) const {
    if (looked_.Has(key)) return;
    looked_.Set(key, 0);
    const std::optional<std::string> text = storage_->Read(key);
    if (!text) return;
    if (std::optional<PreferenceValue> value = PreferenceText::Decode(*text)) {
        table_.Set(key, std::move(*value));
        return;
    }
    const std::string shown = text->size() > 40 ? text->substr(0, 40) + "..." : *text;
    log_.Info("Preference \"" + key + "\" is damaged (\"" + shown + "\"); using the default.");
}

std::int32_t TextPreferenceStore::GetInt(const std::string& key, std::int32_t def) {
    Load(key);
    return table_.Get<std::int32_t>(key, def);
}

void TextPreferenceStore::SetInt(const std::string& key, std::int32_t value) { Write(key, value); }

float TextPreferenceStore::GetFloat(const std::string& key, float def) {
    Load(key);
    return table_.Get<float>(key, def);
}

void TextPreferenceStore::SetFloat(const std::string& key, float value) { Write(key, value); }

std::string TextPreferenceStore::GetString(const std::string& key, const std::string& def) {
    Load(key);
    return table_.Get<std::string>(key, def);
}

void TextPreferenceStore::SetString(const std::string& key, std::string value) {
    Write(key, std::move(value));
}

bool TextPreferenceStore::HasKey(const std::string& key) const {
    Load(key);
    return table_.Has(key);
}

void TextPreferenceStore::Write(const std::string& key, PreferenceValue value) {
    looked_.Set(key, 0);
    table_.Set(key, value);
    if (!persistent_) return;
    std::string error;
    if (!storage_->WriteGroup({{key, PreferenceText::Encode(value)}}, error)) {
        persistent_ = false;
        log_.Info("Preferences cannot be saved (" + error + "); this run keeps them in memory only.");
        return;
    }
    // Like the SQLite store: only a write that reached the storage is reported.
    TraceWrite(key, value);
}

}  // namespace lapout
