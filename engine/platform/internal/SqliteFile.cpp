// Durable SQLite files and the set-aside of damaged ones.
#include "engine/platform/internal/SqliteFile.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <system_error>

#include "engine/platform/PersistentStorage.h"

namespace qf::internal {

namespace {

// Runs `sql`, collecting the first column of every row into `rows` (when given).
int Exec(sqlite3* db, const char* sql, std::string* rows = nullptr) {
    auto collect = [](void* out, int columns, char** values, char**) {
        if (out && columns > 0) *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
    };
    return sqlite3_exec(db, sql, collect, rows, nullptr);
}

int TableExists(sqlite3* db, const char* name, bool& found) {
    sqlite3_stmt* query = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &query, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
        rc = sqlite3_step(query);
        found = rc == SQLITE_ROW;
        rc = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
    }
    sqlite3_finalize(query);
    return rc;
}

SqliteOpen Fail(sqlite3* db, bool damaged, std::string message) {
    sqlite3_close_v2(db);
    return {nullptr, damaged, false, false, std::move(message)};
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void MoveCompanion(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
}

bool HasJournal(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        if (std::filesystem::exists(companion, ec)) return true;
    }
    return false;
}

// A URI that opens `file` read-only as a file nothing else changes.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Copies every page of `file` into a new memory database and closes `file`. Null (with
// `message`) when the copy fails.
sqlite3* CopyIntoMemory(sqlite3* file, std::string& message) {
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_OK) rc = finished;
    }
    if (rc != SQLITE_OK) message = memory ? sqlite3_errmsg(memory) : sqlite3_errstr(rc);
    sqlite3_close_v2(file);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(memory, 1);
        return memory;
    }
    sqlite3_close_v2(memory);
    return nullptr;
}

}  // namespace

bool IsDamage(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

SqliteOpen OpenDurable(const std::filesystem::path& file, const SqliteTable& table) {
    std::string name = file.empty() ? ":memory:" : file.string();
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::error_code ec;
    bool exists = !file.empty() && std::filesystem::exists(file, ec);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Fail(db, exists && IsDamage(rc), message);
    }
    sqlite3_extended_result_codes(db, 1);
    // Until the file has passed its checks, closing must not fold a leftover journal into it:
    // a damaged file is set aside exactly as it was found, journal beside it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 250);  // a copy of the game holding the file keeps it for its whole run
    // One game owns its store: holding the file's lock for the whole run spares every read
    // and write the file-lock calls (several microseconds each time), and keeps a second
    // copy of the game from writing under the first one's feet. Set before the first read,
    // so a WAL file keeps its index in this process's memory.
    if ((rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return Fail(db, false, sqlite3_errmsg(db));
    // The system opens a file it may not write for reading only.
    const bool readOnly = exists && sqlite3_db_readonly(db, "main") == 1;

    auto failed = [&](int code) {
        bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        SqliteOpen result = Fail(db, exists && !busy, sqlite3_errmsg(db));
        result.inUse = busy;
        return result;
    };
    std::string check;
    rc = Exec(db, "PRAGMA quick_check(1)", &check);
    if (readOnly && rc != SQLITE_OK && !HasJournal(file)) {
        // A file in WAL mode in a folder that cannot be written cannot be read the usual way
        // (the WAL index cannot be made); with no journal beside it the file alone is the
        // whole store, and is read as unchanging.
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) return Fail(db, true, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_extended_result_codes(db, 1);
        check.clear();
        rc = Exec(db, "PRAGMA quick_check(1)", &check);
    }
    if (rc != SQLITE_OK) return failed(rc);
    if (check != "ok") return Fail(db, true, "integrity check failed: " + check);
    bool found = false, former = false;
    if ((rc = TableExists(db, table.name, found)) != SQLITE_OK) return failed(rc);
    if (found && (rc = Exec(db, table.probeSql)) != SQLITE_OK) {
        former = table.formerProbeSql && Exec(db, table.formerProbeSql) == SQLITE_OK;
        if (!former) return failed(rc);
    }

    if (readOnly) {
        std::string message;
        sqlite3* copy = CopyIntoMemory(db, message);
        db = nullptr;
        if (!copy) return {nullptr, false, false, false, "cannot copy the read-only file: " + message};
        db = copy;
    } else if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK ||
               (rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
        // WAL commits append to one log file and sync it once; where WAL is refused, SQLite
        // stays with the rollback journal, which is durable too.
        return failed(rc);
    }
    if (former && (rc = Exec(db, table.upgradeSql)) != SQLITE_OK) {
        SqliteOpen result = failed(rc);
        result.damaged = false;  // the file is sound; only its upgrade could not be written
        return result;
    }
    if ((rc = Exec(db, table.createSql)) != SQLITE_OK) return failed(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    PersistentStorage::WatchCommits(db);
    return {db, false, false, readOnly, {}};
}

std::filesystem::path SetAside(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path base = file;
    base += ".corrupt-" + Timestamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A journal left beside a new empty file would be replayed into it.
    auto withSuffix = [](std::filesystem::path p, const char* suffix) { return p += suffix; };
    MoveCompanion(withSuffix(file, "-wal"), withSuffix(aside, "-wal"));
    MoveCompanion(withSuffix(file, "-journal"), withSuffix(aside, "-journal"));
    std::filesystem::remove(withSuffix(file, "-shm"), ec);
    return aside;
}

}  // namespace qf::internal
