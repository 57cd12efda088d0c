#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "platform/store/PreferenceTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lapout {

class Log;

// The preference store kept in one SQLite file. Every write is its own
// transaction with a rollback journal and full syncs, so a crash at any moment
// loses nothing whose Set had returned. Reads come from memory (the whole file
// is loaded on open). Floats are stored as their 32-bit pattern, so they come
// back bit for bit.
//
// Trouble never stops the game: a file that is not a valid store is moved aside
// and the store starts on defaults; a store that cannot be written says so once
// in the log and keeps the rest of the run's values in memory only.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Never returns null: when the folder or the file cannot be used, the store
    // works from memory and the log says why.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& dataDir,
                                                       Log& log);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float def) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override;

    // True while writes still reach the file.
    bool Persistent() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    enum class OpenResult { Ok, InvalidFile, Unavailable };

    SqlitePreferenceStore(std::filesystem::path file, Log& log);

    OpenResult OpenDatabase(std::string& why);
    OpenResult CreateSchema(std::string& why);
    OpenResult CheckAndLoad(std::string& why);
    void CloseDatabase();
    void Write(const std::string& key, PreferenceValue value);
    // Stops all writes to the file for the rest of the run, with one log line.
    void KeepInMemoryOnly(const std::string& why);

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    PreferenceTable table_;
};

}  // namespace lapout
