// The preference store on SQLite: one row per key and type.
#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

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
              static_cast<int>(PreferenceType::String) == 3, "the kinds of the upgrade above");

enum Statement { Select, SelectAny, Upsert, Remove, RemoveAll, StatementCount };

constexpr const char* StatementSql[StatementCount] = {
    "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2",
    "SELECT 1 FROM prefs WHERE key = ?1 LIMIT 1",
    ("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
     "ON CONFLICT (key, kind) DO UPDATE SET value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

struct PreferenceStore::Impl {
    mutable std::mutex mutex;
    std::filesystem::path file;  // empty while memory-only
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[StatementCount] = {};

    ~Impl() { Close(); }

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
            if (sqlite3_prepare_v3(db, StatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i],
                                   nullptr) != SQLITE_OK)
                return false;
        return true;
    }

    // Opens `path` (empty: memory). Returns false with `message` when the file is unusable;
    // `damaged` tells whether the file itself is at fault, `readOnly` that the store runs on a
    // memory copy of a sound file that cannot be written.
    bool Attach(const std::filesystem::path& path, bool& damaged, bool& readOnly, std::string& message) {
        internal::SqliteOpen opened = internal::OpenDurable(path, Table);
        damaged = opened.damaged;
        readOnly = opened.readOnly;
        message = opened.inUse ? "it is in use by another copy of the game" : opened.message;
        if (!opened.db) return false;
        db = opened.db;
        if (!readOnly) file = path;
        if (Prepare()) return true;
        message = sqlite3_errmsg(db);
        damaged = !path.empty();
        Close();
        file.clear();
        return false;
    }

    bool Attach(const std::filesystem::path& path, bool& damaged, std::string& message) {
        bool readOnly = false;
        return Attach(path, damaged, readOnly, message);
    }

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
                               ") and cannot be set aside (" + error +
                               "); values are kept in memory for this run");
            OpenMemory();
            return;
        }
        bool damaged = false;
        std::string message;
        if (Attach(path, damaged, message)) {
            PlatformLog::Error("Preferences: " + path.string() + " is unusable (" + reason +
                               "); set aside as " + aside.string() + ", starting with defaults");
            return;
        }
        PlatformLog::Error("Preferences: " + path.string() + " is unusable (" + reason + "); set aside as " +
                           aside.string() + ", and a new file cannot be created (" + message +
                           "); values are kept in memory for this run");
        OpenMemory();
    }

    void OpenMemory() {
        bool damaged = false;
        std::string message;
        Attach({}, damaged, message);
    }

    // Runs statement `s` (already bound) to completion; returns the result code of its step.
    int StepOnce(Statement s) {
        int rc = sqlite3_step(statements[s]);
        sqlite3_reset(statements[s]);
        return rc;
    }

    // A file damaged while the game runs is set aside like one damaged at start.
    void RecoverIfDamaged(int rc) {
        if (IsCorruption(rc) && !file.empty()) {
            std::filesystem::path path = file;
            SetAsideAndRestart(path, sqlite3_errstr(rc));
        }
    }

    void BindKey(Statement s, std::string_view key) {
        sqlite3_bind_text(statements[s], 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    // Calls `read(statement)` on the row of the key (of `type`, or of any type with None);
    // returns false when there is none.
    template <class Read>
    bool Lookup(std::string_view key, PreferenceType type, Read&& read) {
        if (!db) return false;
        Statement which = type == PreferenceType::None ? SelectAny : Select;
        BindKey(which, key);
        sqlite3_stmt* s = statements[which];
        if (which == Select) sqlite3_bind_int(s, 2, static_cast<int>(type));
        int rc = sqlite3_step(s);
        bool found = rc == SQLITE_ROW;
        if (found) read(s);
        sqlite3_reset(s);
        if (!found && rc != SQLITE_DONE) {
            PlatformLog::Error("Preferences: cannot read " + Quoted(key) + ": " + sqlite3_errstr(rc));
            RecoverIfDamaged(rc);
        }
        return found;
    }

    template <class Bind>
    void Write(std::string_view key, PreferenceType type, Bind&& bindValue) {
        for (int attempt = 0; attempt < 2 && db; ++attempt) {
            BindKey(Upsert, key);
            sqlite3_bind_int(statements[Upsert], 2, static_cast<int>(type));
            bindValue(statements[Upsert]);
            int rc = StepOnce(Upsert);
            if (rc == SQLITE_DONE) return;
            PlatformLog::Error("Preferences: cannot store " + Quoted(key) + ": " + sqlite3_errstr(rc));
            if (!IsCorruption(rc)) return;
            RecoverIfDamaged(rc);  // then once more, into the fresh file
        }
    }

    void Delete(Statement s, std::string_view key) {
        if (!db) return;
        if (s == Remove) BindKey(s, key);
        int rc = StepOnce(s);
        if (rc == SQLITE_DONE) return;
        std::string what = s == Remove ? "delete " + Quoted(key) : "delete every key";
        PlatformLog::Error("Preferences: cannot " + what + ": " + sqlite3_errstr(rc));
        RecoverIfDamaged(rc);
    }
};

namespace {
std::unique_ptr<PreferenceStore>& Shared() {
    static std::unique_ptr<PreferenceStore> shared;
    return shared;
}
}  // namespace

PreferenceStore::PreferenceStore() : impl(std::make_unique<Impl>()) { impl->OpenMemory(); }

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDirectory)
    : impl(std::make_unique<Impl>()) {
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

PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Instance() {
    auto& shared = Shared();
    if (!shared) {
        PlatformLog::Warning("Preferences: used before the data folder was opened; values are kept in memory");
        shared = std::make_unique<PreferenceStore>();
    }
    return *shared;
}

PreferenceStore& PreferenceStore::OpenShared(const std::filesystem::path& dataDirectory) {
    auto& shared = Shared();
    shared.reset();  // the old connection goes first, in case it is the same file
    shared = std::make_unique<PreferenceStore>(dataDirectory);
    return *shared;
}

void PreferenceStore::CloseShared() { Shared().reset(); }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(impl->mutex);
    int result = defaultValue;
    impl->Lookup(key, PreferenceType::Int, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // Only this store writes the file; a number out of range was put there by hand.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            result = static_cast<int>(v);
    });
    return result;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(impl->mutex);
    float result = defaultValue;
    impl->Lookup(key, PreferenceType::Float, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::vector<std::pair<std::string, PreferenceType>> PreferenceStore::Keys() const {
    std::lock_guard lock(impl->mutex);
    std::vector<std::pair<std::string, PreferenceType>> keys;
    sqlite3_stmt* s = nullptr;
    if (!impl->db || sqlite3_prepare_v2(impl->db, "SELECT key, kind FROM prefs ORDER BY key, kind", -1, &s, nullptr) != SQLITE_OK)
        return keys;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(s, 1);
        if (kind < 1 || kind > 3) continue;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0))),
                          static_cast<PreferenceType>(kind));
    }
    sqlite3_finalize(s);
    return keys;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(impl->mutex);
    std::string result(defaultValue);
    impl->Lookup(key, PreferenceType::String, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl->mutex);
    impl->Write(key, PreferenceType::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        PlatformLog::Error("Preferences: not storing " + Quoted(key) + ": the value is not a number");
        return;
    }
    std::lock_guard lock(impl->mutex);
    impl->Write(key, PreferenceType::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl->mutex);
    impl->Write(key, PreferenceType::String, [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PreferenceStore::HasKey(std::string_view key) const { return HasKey(key, PreferenceType::None); }

bool PreferenceStore::HasKey(std::string_view key, PreferenceType type) const {
    std::lock_guard lock(impl->mutex);
    return impl->Lookup(key, type, [](sqlite3_stmt*) {});
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl->mutex);
    impl->Delete(Remove, key);
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(impl->mutex);
    impl->Delete(RemoveAll, {});
}

const std::filesystem::path& PreferenceStore::FilePath() const { return impl->file; }

bool PreferenceStore::IsPersistent() const { return !impl->file.empty(); }

}  // namespace qf
