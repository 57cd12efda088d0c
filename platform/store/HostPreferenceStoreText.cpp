/*
 * Makes a JSON text file the host's preference store, and falls back to a memory store when that
 * file's storage cannot be opened.
 */
#include "platform/store/FileTextStorage.h"
#include "platform/store/HostPreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/TextPreferenceStore.h"

namespace lapout {

std::unique_ptr<PreferenceStore> OpenHostPreferenceStore(const std::filesystem::path& dataDir,
                                                         Log& log) {
    std::unique_ptr<FileTextStorage> storage = FileTextStorage::Open(dataDir, log);
    // Open has already logged the reason, so the fallback adds no line of its own.
    if (!storage) return std::make_unique<MemoryPreferenceStore>();
    return std::make_unique<TextPreferenceStore>(std::move(storage), log);
}

}  // namespace lapout
