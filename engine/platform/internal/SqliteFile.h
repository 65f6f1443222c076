// Opening a SQLite file for durable writes, and setting a damaged one aside so the game can
// start again from an empty file without losing the old bytes.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace qf::internal {

struct SqliteOpen {
    sqlite3* db = nullptr;  // null when the file could not be used
    bool damaged = false;   // the file exists but is corrupt or unreadable
    bool inUse = false;     // another connection (another copy of the game) holds the file
    bool readOnly = false;  // the file is sound but cannot be written: `db` is a copy in memory
    std::string message;    // why, when db is null
};

// The one table a store keeps: its name, how to create it, and a query that reads every column
// the store relies on (so a table of another shape is caught before anything is written).
// A table of the store's earlier shape, recognised by `formerProbeSql`, is brought to the
// current one by `upgradeSql` (one transaction); both may be null.
struct SqliteTable {
    const char* name;
    const char* createSql;
    const char* probeSql;
    const char* formerProbeSql = nullptr;
    const char* upgradeSql = nullptr;
};

// Opens `file` read-write (creating it), checks it without writing a byte (integrity, the
// table's shape), then switches to WAL with full synchronisation so that every commit is on
// disk when it returns, upgrades a table of the earlier shape and creates the table. A sound
// file that cannot be written is copied into memory, left as it is, and reported `readOnly`.
// `file` empty opens a memory-only database.
SqliteOpen OpenDurable(const std::filesystem::path& file, const SqliteTable& table);

// Renames `file` (and its journal) to `file`.corrupt-YYYYMMDD-HHMMSS, with a counter if that
// name is taken. Returns the new name, or empty with `error` set.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& error);

// True for result codes that mean the bytes on disk cannot be trusted.
bool IsDamage(int resultCode);

}  // namespace qf::internal
