/*
 * Keeps preferences in a SQLite file with a full copy in table_, which answers the reads. Open
 * takes the folder lock, then opens, checks and loads the file, and falls back to memory when a
 * step fails. SetGroup updates table_ first and then writes the group in one transaction. A null
 * db_ is the shared sign that nothing is saved: Saves() reports it and SetGroup skips the file.
 * Once a failed write has closed the database, nothing opens it again.
 */
#include "platform/store/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <bit>
#include <limits>

#include "platform/core/Log.h"
#include "platform/memory/ArenaPause.h"
#include "platform/store/MoveFileAside.h"

namespace lapout {

namespace {

// Marks a file as ours, so a foreign SQLite database is not mistaken for a store.
constexpr int kApplicationId = 0x4C505246;  // "LPRF"

// Type tags in the "type" column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Separates a file whose content is bad, which may be moved aside, from one that merely cannot be
// used now. Extended codes keep the primary code in the low byte, so the mask is needed:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsInvalidFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA;
}

std::string ErrorText(sqlite3* db, int rc) {
    // The handle's message is more specific but belongs to its latest call, so fetch it before
    // using the handle again.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text;
}

// Runs one statement, collecting the first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows != nullptr) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    // Stepping to the end gives SQLITE_DONE; it is mapped to SQLITE_OK so that callers test for
    // one success code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call. An empty
// string still has a non-null data(), so it is bound as an empty blob and not as NULL, which
// CheckAndLoad would reject.
void BindBytes(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Log& log)
    : log_(log), file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    CloseDatabase();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& dataDir, Log& diagnostics) {
    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(dataDir / kFileName, diagnostics));

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        store->KeepInMemoryOnly("cannot create the folder " + dataDir.string() + ": " +
                                ec.message());
        return store;
    }

    // Without a lock file (a read-only folder) the file checks below still
    // find out whether anything can be written.
    store->lock_ = std::make_unique<DataDirLock>(dataDir);
    // This must come before OpenDatabase, which may create or change the file. LoadReadOnly leaves
    // db_ null, so later writes stay in memory.
    if (store->FolderInUse()) {
        store->LoadReadOnly();
        store->notSaving_ = store->lock_->Why();
        diagnostics.Info("Another Lapout is using " + dataDir.string() +
                         "; this copy saves nothing and keeps its progress in memory only.");
        return store;
    }

    std::string why;
    OpenResult result = store->OpenDatabase(why);
    if (result == OpenResult::InvalidFile) {
        // Close before the move, so the file is not renamed under an open handle. The table is
        // cleared because rows read before the damage was found may already be in it.
        store->CloseDatabase();
        store->table_.Clear();
        std::string moveError;
        std::optional<std::filesystem::path> aside = MoveFileAside(store->file_, moveError);
        if (!aside) {
            // The reason is set directly because KeepInMemoryOnly would log a second line; the
            // database is already closed.
            store->notSaving_ = store->file_.string() + " is not a valid store";
            diagnostics.Info("Preferences file " + store->file_.string() +
                             " is not a valid store (" + why + ") and could not be moved aside (" +
                             moveError +
                             "); starting on defaults, kept in memory only, the file is left "
                             "untouched.");
            return store;
        }
        diagnostics.Info("Preferences file " + store->file_.string() + " is not a valid store (" +
                         why + "); moved it to " + aside->string() + " and started on defaults.");
        // The old name is free now, so this creates an empty store. It is tried once: a second
        // failure of either kind ends in memory only.
        result = store->OpenDatabase(why);
    }
    // Rows loaded before the failure stay in table_, so a valid but write-protected file still
    // supplies its saved values.
    if (result != OpenResult::Ok) {
        store->CloseDatabase();
        store->KeepInMemoryOnly(why);
    }
    return store;
}

// The folder's owner may be writing: read what it has saved so the menu shows
// the player's real progress, and never touch the file (no journal rollback,
// no moving aside). Anything unreadable just means starting on defaults.
void SqlitePreferenceStore::LoadReadOnly() {
    std::string why;
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The owner may be in the middle of a commit; wait up to two seconds for its lock.
        sqlite3_busy_timeout(db_, 2000);
        if (CheckAndLoad(why) != OpenResult::Ok) table_.Clear();
    }
    // Needed after a failed open as well, since SQLite usually hands back a handle even then.
    CloseDatabase();
}

// Opens the file, creates the schema if it is empty, loads the rows and prepares the write
// statement. On failure db_ may still be open, and the caller must close it.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenDatabase(std::string& why) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = "cannot open " + file_.string() + ": " + ErrorText(db_, rc);
        return IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(db_, 2000);

    std::vector<std::string> mode;
    // SQLite reads the file lazily, so a file that is no database often shows itself here and not
    // at the open. DELETE mode is the rollback journal SetGroup relies on, and FULL makes a commit
    // wait for its syncs.
    rc = Query(db_, "PRAGMA journal_mode=DELETE", &mode);
    if (rc == SQLITE_OK) rc = Query(db_, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        return IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }

    std::vector<std::string> pages;
    rc = Query(db_, "PRAGMA page_count", &pages);
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        return IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }
    // An empty file is a store that was never written (or whose first write was
    // rolled back by a crash): make it one.
    if (!pages.empty() && pages[0] == "0") {
        OpenResult created = CreateSchema(why);
        if (created != OpenResult::Ok) return created;
    }

    OpenResult loaded = CheckAndLoad(why);
    if (loaded != OpenResult::Ok) return loaded;

    // SQLite can fall back to read-only access when asked for read-write. Checking after the load
    // keeps the saved values readable although nothing can be written.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = file_.string() + " is read-only";
        return OpenResult::Unavailable;
    }

    // The key is the primary key, so REPLACE swaps the whole row and an earlier type leaves
    // nothing behind. The statement lives as long as db_ and is reused by WriteRow.
    rc = sqlite3_prepare_v2(
        db_,
        "INSERT OR REPLACE INTO prefs(key, type, int_value, bytes_value) VALUES(?1, ?2, ?3, ?4)",
        -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        return OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

// The table and the application id are written in one transaction. A crash in between leaves an
// empty file, which the next start sees as zero pages and fills again, and not a table without its
// mark.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CreateSchema(std::string& why) {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value "
        "INTEGER, "
        "bytes_value BLOB) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) +
        ";"
        "COMMIT;";
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        why =
            "cannot create " + file_.string() + ": " + (err != nullptr ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        // sqlite3_exec stops at the first failing statement, which can leave the transaction open.
        // If BEGIN itself failed there is nothing to roll back, and that error is ignored.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

// Checks the file's structure, then its mark, then each row. Rows enter table_ as they are read,
// so a failure can leave it partly filled.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckAndLoad(std::string& why) {
    std::vector<std::string> check;
    int rc = Query(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        return IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }
    if (check.size() != 1 || check[0] != "ok") {
        why = "integrity check failed: " + (check.empty() ? std::string("no answer") : check[0]);
        return OpenResult::InvalidFile;
    }

    std::vector<std::string> appId;
    rc = Query(db_, "PRAGMA application_id", &appId);
    if (rc != SQLITE_OK || appId.size() != 1 || appId[0] != std::to_string(kApplicationId)) {
        why = "not a Lapout preference file";
        return OpenResult::InvalidFile;
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, int_value, bytes_value FROM prefs", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) {
        why = "no preference table: " + ErrorText(db_, rc);
        // A missing table or column is reported as plain SQLITE_ERROR, so here that code also
        // means the file is not a valid store.
        return IsInvalidFileCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::InvalidFile
                                                                    : OpenResult::Unavailable;
    }
    OpenResult result = OpenResult::Ok;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_BLOB) {
            why = "a key is not stored as bytes";
            result = OpenResult::InvalidFile;
            break;
        }
        // SQLite returns a null pointer for an empty blob, and a std::string must not be built
        // from null.
        const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key(keyBytes != nullptr ? keyBytes : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_int(stmt, 1);
        // The column type is asked for before the value is read, because a converting read can
        // make the type unreliable.
        const bool hasInt = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
        const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
        // A row counts only if its tag, column type and range agree. An integer tag with
        // 2147483648 is damaged, while the same number under the float tag is valid: it is
        // 0x80000000, negative zero.
        if (type == kTypeInt && hasInt && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            table_.Set(key, static_cast<std::int32_t>(number));
        } else if (type == kTypeFloat && hasInt && number >= 0 && number <= 0xFFFFFFFFLL) {
            table_.Set(key, std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        } else if (type == kTypeString && sqlite3_column_type(stmt, 3) == SQLITE_BLOB) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 3));
            table_.Set(key, std::string(bytes != nullptr ? bytes : "",
                                        static_cast<size_t>(sqlite3_column_bytes(stmt, 3))));
        } else {
            why = "the value of a key is damaged";
            result = OpenResult::InvalidFile;
            break;
        }
    }
    // After a break rc is still SQLITE_ROW, so testing result first keeps the reason already
    // given.
    if (result == OpenResult::Ok && rc != SQLITE_DONE) {
        why = ErrorText(db_, rc);
        result = IsInvalidFileCode(rc) ? OpenResult::InvalidFile : OpenResult::Unavailable;
    }
    sqlite3_finalize(stmt);
    return result;
}

void SqlitePreferenceStore::CloseDatabase() {
    // The statement goes first, because sqlite3_close refuses to close a handle with unfinalized
    // statements. Setting both pointers to null makes repeated calls harmless.
    if (upsert_ != nullptr) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePreferenceStore::KeepInMemoryOnly(const std::string& why) {
    CloseDatabase();
    notSaving_ = why;
    log_.Info("Preferences cannot be saved (" + why + "); this run keeps them in memory only.");
}

int SqlitePreferenceStore::WriteRow(const PreferenceWrite& write) {
    sqlite3_reset(upsert_);
    // A reset keeps old bindings. Without this, a text written after the integer 5 would carry 5
    // in int_value.
    sqlite3_clear_bindings(upsert_);
    BindBytes(upsert_, 1, write.key);
    switch (write.value.index()) {
        case 0:
            sqlite3_bind_int(upsert_, 2, kTypeInt);
            sqlite3_bind_int64(upsert_, 3, std::get<std::int32_t>(write.value));
            break;
        case 1:
            sqlite3_bind_int(upsert_, 2, kTypeFloat);
            // The bit pattern is unsigned and can exceed a signed 32-bit integer, hence the 64-bit
            // bind; 1.0f is stored as 1065353216.
            sqlite3_bind_int64(upsert_, 3,
                               std::bit_cast<std::uint32_t>(std::get<float>(write.value)));
            break;
        default:
            sqlite3_bind_int(upsert_, 2, kTypeString);
            BindBytes(upsert_, 4, std::get<std::string>(write.value));
            break;
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqlitePreferenceStore::SetGroup(std::span<const PreferenceWrite> writes) {
    // Saved values outlive every restore of a world that writes them.
    const ArenaPause outside;
    // Memory comes first, so reads see the new values even if saving fails. When a key appears
    // twice in a group, the last value wins here and in the file.
    for (const PreferenceWrite& write : writes) table_.Set(write.key, write.value);
    if (db_ == nullptr) {
        TraceWrites(writes, false);
        return;
    }
    // One transaction for the whole group. With the rollback journal, a crash
    // anywhere before COMMIT has finished leaves the old rows, all of them.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const std::string* failedKey = nullptr;
    for (const PreferenceWrite& write : writes) {
        // Also catches a failed BEGIN; failedKey then stays null and the message speaks of
        // "preferences" in general.
        if (rc != SQLITE_OK) break;
        rc = WriteRow(write);
        if (rc != SQLITE_OK) failedKey = &write.key;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Copied before ROLLBACK, which would replace the handle's message.
        const std::string error = ErrorText(db_, rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        const std::string what =
            failedKey != nullptr ? "\"" + *failedKey + "\"" : std::string("preferences");
        KeepInMemoryOnly("writing " + what + " to " + file_.string() + " failed: " + error);
        TraceWrites(writes, false);
        return;
    }
    TraceWrites(writes, true);
}

std::int32_t SqlitePreferenceStore::GetInt(const std::string& key, std::int32_t def) {
    return table_.Get<std::int32_t>(key, def);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float def) {
    return table_.Get<float>(key, def);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& def) {
    return table_.Get<std::string>(key, def);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return table_.Has(key);
}

}  // namespace lapout
