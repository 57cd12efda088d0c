#pragma once

#include <filesystem>
#include <memory>

#include "platform/store/PreferenceStore.h"

namespace lapout {

class Log;

// The persistent store of the host this build runs on, keeping its file in
// `dataDir`: SQLite natively, a text file where the build has no SQLite
// (WebAssembly under Node). Never null; trouble is logged and the store then
// works from memory.
std::unique_ptr<PreferenceStore> OpenHostPreferenceStore(const std::filesystem::path& dataDir,
                                                         Log& log);

}  // namespace lapout
