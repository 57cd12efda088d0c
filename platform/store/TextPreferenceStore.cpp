/*
 * Serves typed preferences from memory over a storage of text entries. A read first calls Load,
 * which fetches and decodes the key once and records it in looked_; table_ then answers. SetGroup
 * fills both tables before it writes, and the first refused write turns saving off for the rest of
 * the run.
 */
#include "platform/store/TextPreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/memory/ArenaPause.h"
#include "platform/store/PreferenceText.h"

namespace lapout {

TextPreferenceStore::TextPreferenceStore(std::unique_ptr<TextStorage> storage, Log& log)
    : storage_(std::move(storage)), log_(log) {}

void TextPreferenceStore::Load(const std::string& key) const {
    if (looked_.Has(key)) return;
    // Marked before the read, so a missing or damaged entry is fetched and logged just once. Only
    // the key matters; the 0 is a filler.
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

float TextPreferenceStore::GetFloat(const std::string& key, float def) {
    Load(key);
    return table_.Get<float>(key, def);
}

std::string TextPreferenceStore::GetString(const std::string& key, const std::string& def) {
    Load(key);
    return table_.Get<std::string>(key, def);
}

bool TextPreferenceStore::HasKey(const std::string& key) const {
    Load(key);
    return table_.Has(key);
}

void TextPreferenceStore::SetGroup(std::span<const PreferenceWrite> writes) {
    // Saved values outlive every restore of a world that writes them.
    const ArenaPause outside;
    TextStorage::Entries entries;
    for (const PreferenceWrite& write : writes) {
        // Without this mark, a first read after the write would load the stored text over the new
        // value, which matters when the write was refused.
        looked_.Set(write.key, 0);
        table_.Set(write.key, write.value);
        entries.emplace_back(write.key, PreferenceText::Encode(write.value));
    }
    if (persistent_) {
        std::string error;
        if (!storage_->WriteGroup(entries, error)) {
            persistent_ = false;
            notSaving_ = "cannot be saved: " + error;
            log_.Info("Preferences cannot be saved (" + error +
                      "); this run keeps them in memory only.");
        }
    }
    // Read after the attempt, so a group that has just been refused is traced as not saved.
    TraceWrites(writes, persistent_);
}

}  // namespace lapout
