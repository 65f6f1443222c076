// The SQLite side of the analytics stand-in. WAL with normal sync: every event is committed at
// once without a disk flush per event, and the sqlite3 tool can read the store while it is open.
#include "sdk/analytics/internal/EventStore.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PersistentStorage.h"

namespace qf::sdk::internal {

namespace {

// Run whole by Open on each launch. The order matters: the sessions insert comes last, so
// sqlite3_last_insert_rowid then names this launch's row. IF NOT EXISTS leaves an existing table
// as it is, even one with other columns.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE IF NOT EXISTS sessions (
    id INTEGER PRIMARY KEY,
    started TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL,
    time REAL NOT NULL,
    kind TEXT NOT NULL,
    event_id TEXT NOT NULL,
    status TEXT, flow TEXT, currency TEXT, amount REAL, item_type TEXT, item_id TEXT,
    action TEXT, ad_type TEXT, network TEXT, placement TEXT, error TEXT
);
INSERT INTO sessions (started) VALUES (datetime('now'));
)sql";

// The fifteen columns and placeholders match the bind indexes 1 to 15 in Append, so a new column
// needs a change in all three places and in kSchema.
constexpr const char* kInsert =
    "INSERT INTO events (session, time, kind, event_id, status, flow, currency, amount, item_type, item_id,"
    " action, ad_type, network, placement, error) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Unused fields stay NULL, so a query reads only what an event carries.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the bind call.
    if (text.empty())
        sqlite3_bind_null(s, index);
    else
        sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The first free name for a store that is set aside.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        // Each try starts again from the plain name: analytics.db.corrupt-1, then
        // analytics.db.corrupt-2, not one suffix on top of another.
        std::filesystem::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

// The error_code overloads keep this from throwing; an absent -wal or -shm file is a normal case.
void MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
}

}  // namespace

// Makes at most two attempts. Whatever the outcome the constructor returns normally, and IsOpen
// tells whether events reach the disk.
EventStore::EventStore(const std::filesystem::path& dataDirectory) : path(dataDirectory / "analytics.db") {
    std::error_code ec;
    std::filesystem::create_directories(dataDirectory, ec);
    std::string error;
    if (Open(error)) return;
    // A failed Open can leave a live connection, which has to be released before its file is
    // moved.
    Close();
    // No file after a failed Open means there is nothing to set aside, so a second try is
    // pointless.
    if (!std::filesystem::exists(path, ec)) {
        PlatformLog::Error("analytics: cannot create the event store " + path.string() + ": " + error +
                           "; events are kept in memory only");
        return;
    }
    std::filesystem::path aside = AsideName(path);
    MoveIfPresent(path, aside);
    // SQLite finds the side files by the database's name, so they move along under the matching
    // name, such as analytics.db.corrupt-1-wal. A log left behind would lie beside the new
    // database.
    MoveIfPresent(std::filesystem::path(path) += "-wal", std::filesystem::path(aside) += "-wal");
    MoveIfPresent(std::filesystem::path(path) += "-shm", std::filesystem::path(aside) += "-shm");
    std::string retryError;
    if (Open(retryError)) {
        PlatformLog::Error("analytics: the event store " + path.string() + " is unusable (" + error +
                           "); it was set aside as " + aside.filename().string() + " and a new one started");
        return;
    }
    Close();
    PlatformLog::Error("analytics: the event store " + path.string() + " is unusable (" + error +
                       ") and no new one could be made (" + retryError + "); events are kept in memory only");
}

EventStore::~EventStore() {
    Close();
}

bool EventStore::Open(std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, 1000);
#ifdef __EMSCRIPTEN__
    // Nothing else can read the file in the browser; one connection holding it keeps SQLite's WAL
    // index in memory instead of in a shared-memory file the browser cannot map. Set before the
    // first read.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
#endif
    // Damage inside the file shows in no error until a query reads the damaged page, and then
    // every later event is lost: the whole file is checked first, as the preference store does.
    std::string check;
    auto collect = [](void* out, int columns, char** values, char**) {
        if (columns > 0) *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA quick_check(1)", collect, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (check != "ok") {
        error = "integrity check failed: " + check;
        return false;
    }
    PersistentStorage::WatchCommits(db);
    char* message = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    session = sqlite3_last_insert_rowid(db);
    // An `events` table of another shape fails here, so it is treated like any unusable file.
    if (sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        insert = nullptr;
        return false;
    }
    return true;
}

// The statement goes first, because sqlite3_close refuses while one is still alive. Clearing both
// pointers lets the destructor call this again after the constructor has.
void EventStore::Close() {
    if (insert) sqlite3_finalize(insert);
    insert = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

void EventStore::Append(const AnalyticsEvent& e, double realTime) {
    if (!insert) return;
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    sqlite3_bind_int64(insert, 1, session);
    sqlite3_bind_double(insert, 2, realTime);
    BindText(insert, 3, e.kind);
    sqlite3_bind_text(insert, 4, e.eventId.data(), static_cast<int>(e.eventId.size()), SQLITE_TRANSIENT);
    BindText(insert, 5, e.status);
    BindText(insert, 6, e.flow);
    BindText(insert, 7, e.currency);
    if (e.kind == "resource" || e.kind == "timer") sqlite3_bind_double(insert, 8, e.amount);
    BindText(insert, 9, e.itemType);
    BindText(insert, 10, e.itemId);
    BindText(insert, 11, e.action);
    BindText(insert, 12, e.adType);
    BindText(insert, 13, e.network);
    BindText(insert, 14, e.placement);
    BindText(insert, 15, e.error);
    if (sqlite3_step(insert) != SQLITE_DONE && !writeErrorReported) {
        writeErrorReported = true;
        PlatformLog::Error("analytics: cannot write to the event store " + path.string() + ": " + sqlite3_errmsg(db) +
                           "; later events are kept in memory only");
    }
    sqlite3_reset(insert);
}

}  // namespace qf::sdk::internal
