// The preference store on SQLite: one row per key and type. Changes wait in memory until the
// disk takes them: at once for a lone write, at the end of a step for a step's writes.
#include "engine/platform/PreferenceStore.h"

#include <signal.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/internal/SqliteFile.h"

namespace qf {

namespace {

// `kind` is the PreferenceType the row holds, so one key keeps an int, a float and a string side
// by side. The value column has no declared type, so each value keeps the storage class it was
// written with. The earlier shape kept one value per key; its values move over unchanged.
constexpr internal::SqliteTable Table = {
    "prefs",
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value, "
    "PRIMARY KEY (key, kind)) WITHOUT ROWID",
    "SELECT key, kind, value FROM prefs WHERE 0",
    "SELECT key, value FROM prefs WHERE 0",
    "BEGIN; ALTER TABLE prefs RENAME TO prefs_former; "
    "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY (key, kind)) WITHOUT ROWID; "
    "INSERT INTO prefs (key, kind, value) SELECT key, "
    "CASE typeof(value) WHEN 'integer' THEN 1 WHEN 'real' THEN 2 ELSE 3 END, value FROM prefs_former "
    "WHERE typeof(value) IN ('integer', 'real', 'text'); "
    "DROP TABLE prefs_former; COMMIT",
};
static_assert(static_cast<int>(PreferenceType::Int) == 1 && static_cast<int>(PreferenceType::Float) == 2 &&
                  static_cast<int>(PreferenceType::String) == 3,
              "the kinds of the upgrade above");

enum Statement { Select, SelectAny, Upsert, RemoveKind, RemoveAll, Begin, Commit, Rollback, StatementCount };

constexpr const char* StatementSql[StatementCount] = {
    "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2",
    "SELECT 1 FROM prefs WHERE key = ?1 LIMIT 1",
    ("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
     "ON CONFLICT (key, kind) DO UPDATE SET value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1 AND kind = ?2",
    "DELETE FROM prefs",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
};

constexpr PreferenceType kTypes[] = {PreferenceType::Int, PreferenceType::Float, PreferenceType::String};

// A stored value as SQLite keeps it; monostate for one of another storage class (put there by
// hand), which counts as present but reads as the caller's default.
using Stored = std::variant<std::monostate, sqlite3_int64, double, std::string>;
// A change not yet on disk: the new value, or none for a removed one.
using Change = std::optional<Stored>;
using Slot = std::pair<std::string, int>;  // key and PreferenceType

// Tests stop the real game at a chosen write to disk: QF_TEST_PREFS_KILL_AT=N kills the process
// with SIGKILL just before its Nth write (0: never) and traces every write on standard error.
struct KillHook {
    long killAt = -1;  // -1: off
    long writes = 0;
    KillHook() {
        if (const char* at = std::getenv("QF_TEST_PREFS_KILL_AT")) killAt = std::strtol(at, nullptr, 10);
    }
    void BeforeWrite(const std::map<Slot, Change>& changes) {
        if (killAt < 0) return;
        ++writes;
        std::string keys;
        for (const auto& [slot, change] : changes) keys += " " + slot.first;
        std::fprintf(stderr, "prefs write %ld:%s\n", writes, keys.c_str());
        std::fflush(stderr);
        if (writes == killAt) ::raise(SIGKILL);
    }
};

KillHook& Hook() {
    static KillHook hook;
    return hook;
}

bool IsCorruption(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

struct PreferenceStore::Impl {
    // Reads, writes and deletes hold this for the whole operation, because the prepared statements
    // and their bindings are shared. The functions of Impl expect it to be held and do not lock it
    // themselves: a std::mutex cannot be locked twice by one thread.
    mutable std::mutex mutex;
    std::filesystem::path file;  // empty while memory-only
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[StatementCount] = {};

    ~Impl() { Close(); }

    // Finalizes the statements before closing: with one still alive, sqlite3_close_v2 would defer
    // the real close and keep the file open. Both calls accept null, so this also works after a
    // partial Prepare or when nothing is open.
    void Close() {
        for (sqlite3_stmt*& s : statements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }

    bool Prepare() {
        for (int i = 0; i < StatementCount; ++i)
            if (sqlite3_prepare_v3(db, StatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr) !=
                SQLITE_OK)
                return false;
        return true;
    }

    // Opens `path` (empty: memory). Returns false with `message` when the file is unusable;
    // `damaged` tells whether the file itself is at fault, `readOnly` that the store runs on a
    // memory copy of a sound file that cannot be written.
    bool Attach(const std::filesystem::path& path, bool& damaged, bool& readOnly, std::string& message) {
        // `db` must be null at this point, since it is overwritten below without being closed.
        // Callers either Close first or come from an attempt that failed.
        internal::SqliteOpen opened = internal::OpenDurable(path, Table);
        damaged = opened.damaged;
        readOnly = opened.readOnly;
        message = opened.inUse ? "it is in use by another copy of the game" : opened.message;
        if (!opened.db) return false;
        db = opened.db;
        // A read-only file leaves `file` unset, so the store counts as memory-only and later
        // corruption does not move the player's file.
        if (!readOnly) file = path;
        if (Prepare()) return true;
        // The message has to be taken before Close, which destroys the connection it is read from.
        message = sqlite3_errmsg(db);
        // A file that opened but does not accept the statements is treated as damaged, so the
        // caller sets it aside. The memory store has no file to blame.
        damaged = !path.empty();
        Close();
        file.clear();
        return false;
    }

    // For callers that have no use for the read-only flag: the restart in a fresh file and the
    // memory store.
    bool Attach(const std::filesystem::path& path, bool& damaged, std::string& message) {
        bool readOnly = false;
        return Attach(path, damaged, readOnly, message);
    }

    // Ends in one of three ways: attached to the file (or to a memory copy of it), restarted after
    // setting a damaged file aside, or in memory. A file that is merely busy or cannot be opened
    // is not renamed, so its values are there for a later run.
    void OpenFile(const std::filesystem::path& path) {
        bool damaged = false, readOnly = false;
        std::string message;
        if (Attach(path, damaged, readOnly, message)) {
            if (readOnly)
                PlatformLog::Error("Preferences: " + path.string() +
                                   " is read-only; its values are loaded, but changes are kept in memory for "
                                   "this run and will not last");
            return;
        }
        if (damaged) {
            SetAsideAndRestart(path, message);
            return;
        }
        PlatformLog::Error("Preferences: cannot open " + path.string() + " (" + message +
                           "); values are kept in memory for this run");
        OpenMemory();
    }

    void SetAsideAndRestart(const std::filesystem::path& path, const std::string& reason) {
        Close();
        std::string error;
        std::filesystem::path aside = internal::SetAside(path, error);
        if (aside.empty()) {
            PlatformLog::Error("Preferences: " + path.string() + " is unusable (" + reason +
                               ") and cannot be set aside (" + error + "); values are kept in memory for this run");
            OpenMemory();
            return;
        }
        bool damaged = false;
        std::string message;
        if (Attach(path, damaged, message)) {
            PlatformLog::Error("Preferences: " + path.string() + " is unusable (" + reason + "); set aside as " +
                               aside.string() + ", starting with defaults");
            return;
        }
        PlatformLog::Error("Preferences: " + path.string() + " is unusable (" + reason + "); set aside as " +
                           aside.string() + ", and a new file cannot be created (" + message +
                           "); values are kept in memory for this run");
        OpenMemory();
    }

    // Attaching the empty path also makes `file` empty, which marks the store as memory-only.
    // Should even this fail, `db` stays null: lookups then find nothing and writes and deletes
    // return at once.
    void OpenMemory() {
        bool damaged = false;
        std::string message;
        Attach({}, damaged, message);
    }

    // Runs statement `s` (already bound) to completion; returns the result code of its step.
    int StepOnce(Statement s) {
        int rc = sqlite3_step(statements[s]);
        // The reset ends the statement, which lets go of its locks and makes it ready for new
        // bindings. The step's own code is the one returned, as it already carries the error.
        sqlite3_reset(statements[s]);
        return rc;
    }

    // A file damaged while the game runs is set aside like one damaged at start.
    void RecoverIfDamaged(int rc) {
        if (IsCorruption(rc) && !file.empty()) {
            // A copy, because Attach assigns and clears `file` while the restart still needs the
            // path for reopening and for its log lines.
            std::filesystem::path path = file;
            SetAsideAndRestart(path, sqlite3_errstr(rc));
        }
    }

    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the key must
    // outlive the step. A reset does not drop bindings, therefore the key is bound again before
    // every step that uses it.
    void BindKey(Statement s, std::string_view key) {
        sqlite3_bind_text(statements[s], 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    // ---- what is kept in memory until the disk takes it ----
    std::map<Slot, Change> unsaved;
    bool unsavedClearsAll = false;  // DeleteAll waits too: the disk's rows count as gone
    int stepDepth = 0;
    bool unsavedReported = false;  // the one error line for changes the disk does not take

    // The key's value of `type` on disk; none when there is none.
    Change ReadDisk(std::string_view key, PreferenceType type) {
        if (!db) return std::nullopt;
        BindKey(Select, key);
        sqlite3_stmt* s = statements[Select];
        sqlite3_bind_int(s, 2, static_cast<int>(type));
        int rc = sqlite3_step(s);
        Change found;
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(s, 0)) {
                case SQLITE_INTEGER:
                    found = Stored(sqlite3_column_int64(s, 0));
                    break;
                case SQLITE_FLOAT:
                    found = Stored(sqlite3_column_double(s, 0));
                    break;
                case SQLITE_TEXT: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                    found = Stored(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0))));
                    break;
                }
                default:
                    found = Stored(std::monostate{});
                    break;
            }
        }
        sqlite3_reset(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            PlatformLog::Error("Preferences: cannot read " + Quoted(key) + ": " + sqlite3_errstr(rc));
            RecoverIfDamaged(rc);
        }
        return found;
    }

    // What the store holds for the key and type: the change waiting in memory, else the disk's.
    Change Read(std::string_view key, PreferenceType type) {
        if (!unsaved.empty())
            if (auto it = unsaved.find(Slot(std::string(key), static_cast<int>(type))); it != unsaved.end())
                return it->second;
        if (unsavedClearsAll) return std::nullopt;
        return ReadDisk(key, type);
    }

    bool HasAny(std::string_view key) {
        if (unsaved.empty() && !unsavedClearsAll && db) {
            BindKey(SelectAny, key);
            int rc = StepOnce(SelectAny);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                PlatformLog::Error("Preferences: cannot read " + Quoted(key) + ": " + sqlite3_errstr(rc));
                RecoverIfDamaged(rc);
            }
            return rc == SQLITE_ROW;
        }
        for (PreferenceType type : kTypes)
            if (Read(key, type)) return true;
        return false;
    }

    void Put(std::string_view key, PreferenceType type, Change change) {
        unsaved[Slot(std::string(key), static_cast<int>(type))] = std::move(change);
        if (stepDepth == 0) Save();
    }

    void ClearAll() {
        unsaved.clear();
        unsavedClearsAll = true;
        if (stepDepth == 0) Save();
    }

    // Writes every waiting change in one transaction (a lone change as one statement); SQLite
    // status of the first thing that failed, SQLITE_OK when all landed.
    int WriteUnsaved() {
        const bool alone = !unsavedClearsAll && unsaved.size() == 1;
        int rc = alone ? SQLITE_DONE : StepOnce(Begin);
        if (rc != SQLITE_DONE) return rc;
        if (unsavedClearsAll) rc = StepOnce(RemoveAll);
        for (auto it = unsaved.begin(); rc == SQLITE_DONE && it != unsaved.end(); ++it) {
            const auto& [slot, change] = *it;
            Statement st = change ? Upsert : RemoveKind;
            BindKey(st, slot.first);
            sqlite3_bind_int(statements[st], 2, slot.second);
            if (change) {
                sqlite3_stmt* up = statements[Upsert];
                if (auto* i = std::get_if<sqlite3_int64>(&*change))
                    sqlite3_bind_int64(up, 3, *i);
                else if (auto* d = std::get_if<double>(&*change))
                    sqlite3_bind_double(up, 3, *d);
                else if (auto* t = std::get_if<std::string>(&*change))
                    sqlite3_bind_text(up, 3, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(up, 3);
            }
            rc = StepOnce(st);
        }
        if (!alone && rc == SQLITE_DONE) rc = StepOnce(Commit);
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (!sqlite3_get_autocommit(db)) StepOnce(Rollback);
        return rc;
    }

    std::string DescribeUnsaved() const {
        if (unsaved.empty()) return "the removal of every key";
        std::string what = Quoted(unsaved.begin()->first.first);
        if (unsaved.size() > 1) what += " and " + std::to_string(unsaved.size() - 1) + " more changes";
        return what;
    }

    // Puts what waits in memory on disk, or keeps it there for the next write to try again.
    void Save() {
        for (int attempt = 0; attempt < 2 && db && (!unsaved.empty() || unsavedClearsAll); ++attempt) {
            if (!file.empty()) Hook().BeforeWrite(unsaved);
            int rc = WriteUnsaved();
            if (rc == SQLITE_OK) {
                unsaved.clear();
                unsavedClearsAll = false;
                if (unsavedReported) PlatformLog::Info("Preferences: the changes kept in memory are on disk again");
                unsavedReported = false;
                return;
            }
            if (IsCorruption(rc)) {
                PlatformLog::Error("Preferences: cannot store " + DescribeUnsaved() + ": " + sqlite3_errstr(rc));
                RecoverIfDamaged(rc);  // then once more, into the fresh file
                continue;
            }
            if (!unsavedReported)
                PlatformLog::Error("Preferences: cannot store " + DescribeUnsaved() + ": " + sqlite3_errstr(rc) +
                                   "; kept in memory for this run and tried again at the next write");
            unsavedReported = true;
            return;
        }
    }
};

namespace {
std::unique_ptr<PreferenceStore>& Shared() {
    static std::unique_ptr<PreferenceStore> shared;
    return shared;
}
}  // namespace

PreferenceStore::PreferenceStore() : impl(std::make_unique<Impl>()) {
    impl->OpenMemory();
}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDirectory) : impl(std::make_unique<Impl>()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDirectory, ec);
    if (ec) {
        PlatformLog::Error("Preferences: cannot create the data folder " + dataDirectory.string() + " (" +
                           ec.message() + "); values are kept in memory for this run");
        impl->OpenMemory();
        return;
    }
    impl->OpenFile(dataDirectory / FileName);
}

// Defaulted here rather than in the header, because unique_ptr needs the complete Impl to delete
// it.
PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Instance() {
    auto& shared = Shared();
    if (!shared) {
        PlatformLog::Warning("Preferences: used before the data folder was opened; values are kept in memory");
        shared = std::make_unique<PreferenceStore>();
    }
    return *shared;
}

// References obtained earlier from Instance or OpenShared are dead after this call.
PreferenceStore& PreferenceStore::OpenShared(const std::filesystem::path& dataDirectory) {
    auto& shared = Shared();
    shared.reset();  // the old connection goes first, in case it is the same file
    shared = std::make_unique<PreferenceStore>(dataDirectory);
    return *shared;
}

void PreferenceStore::CloseShared() {
    Shared().reset();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(impl->mutex);
    Change v = impl->Read(key, PreferenceType::Int);
    auto* i = v ? std::get_if<sqlite3_int64>(&*v) : nullptr;
    // Only this store writes the file; a number out of range was put there by hand.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*i);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(impl->mutex);
    Change v = impl->Read(key, PreferenceType::Float);
    auto* d = v ? std::get_if<double>(&*v) : nullptr;
    return d ? static_cast<float>(*d) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(impl->mutex);
    Change v = impl->Read(key, PreferenceType::String);
    auto* t = v ? std::get_if<std::string>(&*v) : nullptr;
    return t ? *t : std::string(defaultValue);
}

std::vector<std::pair<std::string, PreferenceType>> PreferenceStore::Keys() const {
    std::lock_guard lock(impl->mutex);
    std::set<Slot> slots;
    sqlite3_stmt* s = nullptr;
    if (impl->db && !impl->unsavedClearsAll &&
        sqlite3_prepare_v2(impl->db, "SELECT key, kind FROM prefs ORDER BY key, kind", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int kind = sqlite3_column_int(s, 1);
            if (kind < 1 || kind > 3) continue;
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            slots.emplace(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0))), kind);
        }
    }
    sqlite3_finalize(s);
    for (const auto& [slot, change] : impl->unsaved) {
        if (change)
            slots.insert(slot);
        else
            slots.erase(slot);
    }
    std::vector<std::pair<std::string, PreferenceType>> keys;
    keys.reserve(slots.size());
    for (const auto& [key, kind] : slots) keys.emplace_back(key, static_cast<PreferenceType>(kind));
    return keys;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl->mutex);
    impl->Put(key, PreferenceType::Int, Stored(static_cast<sqlite3_int64>(value)));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        PlatformLog::Error("Preferences: not storing " + Quoted(key) + ": the value is not a number");
        return;
    }
    std::lock_guard lock(impl->mutex);
    impl->Put(key, PreferenceType::Float, Stored(static_cast<double>(value)));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl->mutex);
    impl->Put(key, PreferenceType::String, Stored(std::string(value)));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return HasKey(key, PreferenceType::None);
}

bool PreferenceStore::HasKey(std::string_view key, PreferenceType type) const {
    std::lock_guard lock(impl->mutex);
    return type == PreferenceType::None ? impl->HasAny(key) : impl->Read(key, type).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl->mutex);
    ++impl->stepDepth;  // the three kinds go together
    for (PreferenceType type : kTypes) impl->Put(key, type, std::nullopt);
    if (--impl->stepDepth == 0) impl->Save();
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(impl->mutex);
    impl->ClearAll();
}

PreferenceStore::Step::Step(PreferenceStore& store) : store(store) {
    std::lock_guard lock(store.impl->mutex);
    ++store.impl->stepDepth;
}

PreferenceStore::Step::~Step() {
    std::lock_guard lock(store.impl->mutex);
    if (--store.impl->stepDepth == 0) store.impl->Save();
}

bool PreferenceStore::HasUnsavedChanges() const {
    std::lock_guard lock(impl->mutex);
    return !impl->unsaved.empty() || impl->unsavedClearsAll;
}

const std::filesystem::path& PreferenceStore::FilePath() const {
    return impl->file;
}

bool PreferenceStore::IsPersistent() const {
    return !impl->file.empty();
}

}  // namespace qf
