#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "platform/store/TextStorage.h"

namespace lapout {

class Log;

// Text entries in one JSON file of the data folder (an object of key to
// text). Every group write replaces the file through a temporary copy that is
// synced and then renamed over it, so a crash leaves the old file or the new
// one, never a mix. A file that is not such an object is moved aside with one
// log line, and the storage starts empty.
class FileTextStorage : public TextStorage {
  public:
    static constexpr const char* kFileName = "prefs.json";

    // Null, with a log line saying why, when the folder cannot be made.
    static std::unique_ptr<FileTextStorage> Open(const std::filesystem::path& dataDir, Log& log);

    std::optional<std::string> Read(const std::string& key) override;
    bool WriteGroup(const Entries& entries, std::string& error) override;

    const std::filesystem::path& FilePath() const { return file_; }

  private:
    FileTextStorage(std::filesystem::path file, std::map<std::string, std::string> entries);

    std::filesystem::path file_;
    std::map<std::string, std::string> entries_;
};

}  // namespace lapout
