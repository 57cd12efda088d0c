/*
 * Makes SQLite the host's preference store by passing the folder and log straight to
 * SqlitePreferenceStore::Open.
 */
#include "platform/store/HostPreferenceStore.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace lapout {

std::unique_ptr<PreferenceStore> OpenHostPreferenceStore(const std::filesystem::path& dataDir,
                                                         Log& log) {
    return SqlitePreferenceStore::Open(dataDir, log);
}

}  // namespace lapout
