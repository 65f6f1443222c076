// Opening a SQLite file for durable writes, and setting a damaged one aside so the game can
// start again from an empty file without losing the old bytes.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace qf::internal {

struct SqliteOpen {
    sqlite3* db = nullptr;  // null when the file could not be used
    bool damaged = false;   // the file exists but is corrupt, unreadable or read-only
    std::string message;    // why, when db is null
};

// Opens `file` read-write (creating it), in WAL mode with full synchronisation so that every
// commit is on disk when it returns, then runs `schemaSql` and a quick integrity check.
// `file` empty opens a memory-only database.
SqliteOpen OpenDurable(const std::filesystem::path& file, const char* schemaSql);

// Renames `file` (and its journal) to `file`.corrupt-YYYYMMDD-HHMMSS, with a counter if that
// name is taken. Returns the new name, or empty with `error` set.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& error);

// True for result codes that mean the bytes on disk cannot be trusted.
bool IsDamage(int resultCode);

}  // namespace qf::internal
