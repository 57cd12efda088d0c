#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/DataDirLock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/PreferenceTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lapout {

class Log;

// The preference store kept in one SQLite file (docs/preference-store.md). Every
// write, and every group of writes, is one transaction with a rollback journal
// and full syncs, so a crash at any moment loses nothing whose Set had returned
// and never leaves half a group. Reads come from memory (the whole file is
// loaded on open). Floats are stored as their 32-bit pattern, so they come back
// bit for bit.
//
// The store holds an exclusive lock on its folder: a second copy of the game on
// the same folder gets a store that saves nothing, so it cannot undo the first
// copy's progress with its own stale values.
//
// Trouble never stops the game: a file that is not a valid store is moved aside
// and the store starts on defaults; a store that cannot be written says so once
// and keeps the rest of the run's values in memory only.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Never returns null: when the folder or the file cannot be used, the store
    // works from memory and says why on `diagnostics`.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& dataDir,
                                                       Log& diagnostics);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool HasKey(const std::string& key) const override;
    void SetGroup(std::span<const PreferenceWrite> writes) override;
    bool Saves() const override { return db_ != nullptr; }
    std::string NotSavingReason() const override { return notSaving_; }

    // True while writes still reach the file.
    bool Persistent() const { return db_ != nullptr; }
    // True when another copy of the game holds the folder, so this one saves nothing.
    bool FolderInUse() const { return lock_ && lock_->state() == DataDirLock::State::InUse; }
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    enum class OpenResult { Ok, InvalidFile, Unavailable };

    SqlitePreferenceStore(std::filesystem::path file, Log& log);

    OpenResult OpenDatabase(std::string& why);
    OpenResult CreateSchema(std::string& why);
    OpenResult CheckAndLoad(std::string& why);
    void CloseDatabase();
    void LoadReadOnly();
    // Writes one row inside the transaction under way.
    int WriteRow(const PreferenceWrite& write);
    // Stops all writes to the file for the rest of the run, with one line.
    void KeepInMemoryOnly(const std::string& why);

    Log& log_;
    std::filesystem::path file_;
    std::unique_ptr<DataDirLock> lock_;
    std::string notSaving_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    PreferenceTable table_;
};

}  // namespace lapout
