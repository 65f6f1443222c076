// The persistent key-value preference store: the player's progress and settings, kept in
// prefs.db in the data directory, every write on disk before the call returns. Values are kept
// per key and type: an int, a float and a string written under one key live side by side (a
// write of one type never touches the others), and a read of a type never written under the key
// returns the caller's default.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf {

// The types a key can hold, each at most once. None stands for any of them.
enum class PreferenceType { None, Int, Float, String };

class PreferenceStore {
public:
    // A store kept in memory only, for this run (used before the game opens its file, and as
    // the fallback when no file can be written at all).
    PreferenceStore();
    // Opens or creates `dataDirectory`/prefs.db (the folder is created if missing). A file that
    // is corrupt or cannot be read is renamed aside as prefs.db.corrupt-<time>, one error line
    // names it, and the store starts empty in a fresh file. A sound file that cannot be written
    // (read-only) is read and left where it is: the store keeps its values in memory for this
    // run, with one error line saying that changes will not last. Never throws.
    explicit PreferenceStore(const std::filesystem::path& dataDirectory);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store the game uses. OpenShared replaces it with the store of `dataDirectory`
    // (the app does this at start; tests do it with their own folder). Until then, and after
    // CloseShared, Instance() is a memory-only store. Main thread only.
    static PreferenceStore& Instance();
    static PreferenceStore& OpenShared(const std::filesystem::path& dataDirectory);
    static void CloseShared();

    // Reads return `defaultValue` when the key holds no value of that type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each write is durable when it returns (it survives the process being killed), unless a
    // Step is open. A write the disk does not take (full, over a size limit) is kept in memory
    // for the run, read back as written, with one error line; every later write tries the
    // disk again with all that is kept, until it takes them. A NaN float is refused (logged):
    // it could not be read back as a number.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Whether the key holds a value of any type, or of `type`.
    bool HasKey(std::string_view key) const;
    bool HasKey(std::string_view key, PreferenceType type) const;
    // Removes the key's values of every type.
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key with each type it holds, in key order then type order (Int, Float, String).
    std::vector<std::pair<std::string, PreferenceType>> Keys() const;

    // One step of the game (a level clear, a failure rewind, a level start): the writes made
    // while a Step is alive read back at once and reach the disk together, in one transaction,
    // when the outermost Step ends, or not at all. A process killed before that leaves the
    // values from before the step.
    class Step {
    public:
        explicit Step(PreferenceStore& store = Instance());
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        PreferenceStore& store;
    };

    // True while some changes are kept in memory only, waiting for the disk to take them.
    bool HasUnsavedChanges() const;

    // The file behind the store; empty while the store is memory-only.
    const std::filesystem::path& FilePath() const;
    // False when no file could be used (or it is read-only) and values last only for this run.
    bool IsPersistent() const;

    static constexpr const char* FileName = "prefs.db";

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace qf
