// The preference store: typed values kept per key and type, every write surviving a killed process,
// damaged files set aside while the game starts again from defaults, and a sound file that cannot
// be written read and left in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and a captured log, so it can count the error lines its
// stores cause. Most tests write through one store, end it by closing its scope or by killing a
// child process that holds it, then open another store on the same folder and check what that one
// reads. The first store has to be gone by then, because a second store on a file still in use
// keeps its values in memory.
class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() {
        PlatformLog::SetEcho(false);
        PlatformLog::StartCapture();
    }
    ~PreferenceStoreTest() override {
        // The body of a destructor runs before the members are destroyed, so a shared store opened
        // in `dir` is closed while the folder object still exists.
        PreferenceStore::CloseShared();
        PlatformLog::StopCapture();
        PlatformLog::SetEcho(true);
    }
    fs::path File() const { return dir.Path() / PreferenceStore::FileName; }
    // Files beside prefs.db whose names mark them as set aside.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(dir.Path())) {
            std::string name = entry.path().filename().string();
            // The "-wal" journal moves aside together with its database. Leaving it out makes one
            // damaged store count as one entry, whether or not it had a journal.
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal")) found.push_back(entry.path());
        }
        return found;
    }
    // Counts from the start of the capture in the constructor, not from the last call. A count
    // that is still 1 after a store is reopened therefore means that reopening added no error.
    size_t ErrorLines() const {
        size_t n = 0;
        for (auto& [level, line] : PlatformLog::Lines()) n += level == LogLevel::Error;
        return n;
    }

    TempDir dir;
};

TEST_F(PreferenceStoreTest, AFreshStoreServesTheCallersDefaults) {
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), File());
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(store.GetInt("StageReached"), 0);
    EXPECT_EQ(store.GetInt("PlayerMaxHealth", 100), 100);
    EXPECT_EQ(store.GetFloat("AttackRange", 15.0f), 15.0f);
    EXPECT_EQ(store.GetString("Name", "none"), "none");
    // Asked after the reads above, so it also shows that handing out a default does not store it
    // under the key.
    EXPECT_FALSE(store.HasKey("StageReached"));
    EXPECT_FALSE(store.HasKey("StageReached", PreferenceType::Int));
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store(dir.Path());
    store.SetInt("TotalCoins", 12);
    store.SetFloat("AttackSpeed", 1.5f);
    store.SetString("Greeting", "hi");
    EXPECT_TRUE(store.HasKey("TotalCoins"));
    EXPECT_FALSE(store.HasKey("totalcoins")) << "keys are case-sensitive";

    store.DeleteKey("TotalCoins");
    EXPECT_FALSE(store.HasKey("TotalCoins"));
    // The stored value was 12, so a 7 can come from nowhere but the caller's default.
    EXPECT_EQ(store.GetInt("TotalCoins", 7), 7);
    EXPECT_TRUE(store.HasKey("AttackSpeed"));
    store.DeleteKey("NeverWritten");  // deleting an absent key is not an error

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("AttackSpeed"));
    EXPECT_FALSE(store.HasKey("Greeting"));
    store.SetInt("CanPlay", 1);  // the store is usable right after a wipe
    EXPECT_EQ(store.GetInt("CanPlay"), 1);
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PreferenceStoreTest, ASecondCopyOfTheGameLeavesTheFirstOnesFileAlone) {
    PreferenceStore first(dir.Path());
    first.SetInt("StageReached", 4);

    // `first` is still open here, and that is what sends this store to memory. Tests that want a
    // persistent second store let the first one close beforehand.
    PreferenceStore second(dir.Path());
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(PlatformLog::Contains("kept in memory"));
    EXPECT_TRUE(SetAsideFiles().empty()) << "a file in use is not damaged";
    second.SetInt("StageReached", 9);
    // The two stores hold different numbers under one key, 4 and 9, so a write that crossed over
    // would show.
    EXPECT_EQ(first.GetInt("StageReached"), 4);
}

TEST_F(PreferenceStoreTest, ValuesReadBackExactlyAfterReopening) {
    // Holds quotes, a semicolon, an SQL comment mark, a line break and a non-ASCII letter. It
    // serves as both key and value, so text pasted into a statement instead of bound to it would
    // break either one.
    const std::string odd = "x'); DROP TABLE prefs; --\n\"ü\"";
    {
        PreferenceStore store(dir.Path());
        store.SetInt("Min", std::numeric_limits<int>::min());
        store.SetInt("Max", std::numeric_limits<int>::max());
        store.SetFloat("Small", 1e-30f);
        // One third has no exact binary or short decimal form. It compares equal after reopening
        // only if the file keeps the full precision of the float.
        store.SetFloat("Third", 1.0f / 3.0f);
        // A float without a fraction, to show that the type comes from the setter that was called
        // and not from the look of the value.
        store.SetFloat("Whole", 100.0f);
        store.SetFloat("Infinite", -std::numeric_limits<float>::infinity());
        store.SetString("Empty", "");
        store.SetString(odd, odd);
    }
    PreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("Small"), 1e-30f);
    EXPECT_EQ(store.GetFloat("Third"), 1.0f / 3.0f);
    EXPECT_TRUE(store.HasKey("Whole", PreferenceType::Float));
    EXPECT_FALSE(store.HasKey("Whole", PreferenceType::Int)) << "a whole float stays a float";
    EXPECT_EQ(store.GetFloat("Whole"), 100.0f);
    EXPECT_EQ(store.GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetString(odd), odd);
}

// Values are kept per key and type: an int, a float and a string written under one key live side by
// side ("AttackRange" is both an ability flag and a stat), a write of one type leaves the others
// alone, and a read of a type never written under the key returns the caller's default.
struct TypeCase {
    const char* name;
    std::function<void(PreferenceStore&)> write;  // writes 2, 2.5 or "two" under "AttackRange"
    PreferenceType type;
};

// Joins the store fixture with a parameter, so each test body has both `dir` and GetParam().
class PreferenceTypes : public PreferenceStoreTest, public ::testing::WithParamInterface<TypeCase> {};

// Each of the three cases is paired with the two other types, which covers all six orders in which
// two types can be written under one key.
TEST_P(PreferenceTypes, AWriteOfOneTypeLeavesTheOtherTypesOfTheKeyAlone) {
    for (auto other : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String}) {
        if (other == GetParam().type) continue;
        {
            PreferenceStore store(dir.Path());
            // The passes of the loop share one folder. Starting from an empty store keeps the
            // third type unwritten, which the fallback and HasKey checks below rely on.
            store.DeleteAll();
            // The other type is written first, so the case's own write is the one that could have
            // replaced it.
            if (other == PreferenceType::Int) store.SetInt("AttackRange", 1);
            if (other == PreferenceType::Float) store.SetFloat("AttackRange", 20.0f);
            if (other == PreferenceType::String) store.SetString("AttackRange", "far");
            GetParam().write(store);
        }
        PreferenceStore store(dir.Path());  // and so it stays in the file
        // Picks the value a read of type `t` should give. In the Int case with Float as the other
        // type, GetInt gives the written 2, GetFloat gives the earlier 20, and GetString gives the
        // fallback "?".
        auto expect = [&](PreferenceType t, auto written, auto otherValue, auto fallback) {
            return t == GetParam().type ? written : t == other ? otherValue : fallback;
        };
        EXPECT_EQ(store.GetInt("AttackRange", -1), expect(PreferenceType::Int, 2, 1, -1));
        EXPECT_EQ(store.GetFloat("AttackRange", -1.0f), expect(PreferenceType::Float, 2.5f, 20.0f, -1.0f));
        EXPECT_EQ(store.GetString("AttackRange", "?"), expect(PreferenceType::String, "two", "far", "?"));
        for (auto t : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String})
            EXPECT_EQ(store.HasKey("AttackRange", t), t == GetParam().type || t == other);
        EXPECT_TRUE(store.HasKey("AttackRange"));
        store.DeleteKey("AttackRange");
        EXPECT_FALSE(store.HasKey("AttackRange")) << "deleting a key removes every type";
        EXPECT_EQ(store.GetInt("AttackRange", -1), -1);
        EXPECT_EQ(store.GetFloat("AttackRange", -1.0f), -1.0f);
    }
    EXPECT_EQ(ErrorLines(), 0u);
}

// The empty first argument leaves the suite name without a prefix. The last argument names each
// case after its `name`, which may hold only letters, digits and underscores, as GoogleTest
// demands of test names.
INSTANTIATE_TEST_SUITE_P(
    , PreferenceTypes,
    ::testing::Values(
        TypeCase{"Int", [](PreferenceStore& s) { s.SetInt("AttackRange", 2); }, PreferenceType::Int},
        TypeCase{"Float", [](PreferenceStore& s) { s.SetFloat("AttackRange", 2.5f); }, PreferenceType::Float},
        TypeCase{"String", [](PreferenceStore& s) { s.SetString("AttackRange", "two"); }, PreferenceType::String}),
    [](const auto& info) { return info.param.name; });

TEST_F(PreferenceStoreTest, AWonAbilityAndTheStatOfTheSameNameBothLast) {
    PreferenceStore store(dir.Path());
    store.SetFloat("AttackRange", 17.0f);  // the range stat, raised once
    store.SetInt("AttackRange", 1);        // the range ability, won on the slot machine
    // The order float, int, float puts a write of each type after one of the other, so neither may
    // clear the other's value. The second key below runs int, float, int.
    store.SetFloat("AttackRange", 19.0f);  // raised again
    EXPECT_EQ(store.GetInt("AttackRange"), 1);
    EXPECT_EQ(store.GetFloat("AttackRange", 15.0f), 19.0f);
    store.SetInt("AttackSpeed", 1);
    store.SetFloat("AttackSpeed", 1.2f);
    store.SetInt("AttackSpeed", 1);
    EXPECT_EQ(store.GetFloat("AttackSpeed", 1.0f), 1.2f);
    EXPECT_EQ(store.GetInt("AttackSpeed"), 1);
}

TEST_F(PreferenceStoreTest, AFileOfTheEarlierOneValuePerKeyFormatKeepsItsValues) {
    {
        // Builds the old file with SQLite directly, since the store itself writes one value per
        // key and type.
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        // The value column has no declared type, so SQLite keeps each value as it was inserted: 3
        // as an integer, 18.5 as a real and 'x' as text. That leaves enough to tell which getter
        // each old value belongs to.
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                     "INSERT INTO prefs VALUES ('StageReached', 3), ('AttackRange', 18.5), ('Name', 'x')",
                     nullptr, nullptr, nullptr);
        // Closed before the store opens, so the store does not find its file in use.
        sqlite3_close(db);
    }
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ(store.GetInt("StageReached"), 3);
    EXPECT_EQ(store.GetFloat("AttackRange"), 18.5f);
    EXPECT_EQ(store.GetString("Name"), "x");
    // With one row per key, this write would have replaced the 18.5. Reading both afterwards shows
    // that an old file gains room for one value of each type.
    store.SetInt("AttackRange", 1);
    EXPECT_EQ(store.GetFloat("AttackRange"), 18.5f);
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PreferenceStoreTest, ANotANumberFloatIsRefusedAndTheOldValueKept) {
    PreferenceStore store(dir.Path());
    // Gives the refused write below an earlier value to leave in place.
    store.SetFloat("CurrentHealth", 80.0f);
    // SQLite turns a bound NaN into NULL, so the value could not come back as the float it was.
    store.SetFloat("CurrentHealth", std::nanf(""));
    EXPECT_EQ(store.GetFloat("CurrentHealth"), 80.0f);
    EXPECT_TRUE(PlatformLog::Contains("not storing \"CurrentHealth\""));
}

// Replaces whatever the file held. The stream is a temporary and closes at the end of the
// statement, so the bytes are written out before the caller goes on to open a store.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `write` on a store of `folder` in a child process, then kills the child with SIGKILL
// while its store is still open. Returns false if the child ended before it had written.
bool WriteThenGetKilled(const fs::path& folder, const std::function<void(PreferenceStore&)>& write) {
    // The child sends one byte through this pipe when its writes are done, so the parent kills it
    // at a known point instead of after a guessed delay.
    int ready[2];
    if (::pipe(ready) != 0) return false;
    // The store is opened after the fork, inside the child, because a SQLite connection must not
    // be carried across one. Callers must not hold a store on the folder either, or the child's
    // store would fall back to memory.
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(ready[0]);
        PreferenceStore store(folder);
        write(store);
        char done = 'k';
        // Sent after `write` has returned, so the byte means that every call in it has finished.
        // The endless pause that follows keeps the store's destructor from running, so closing
        // cannot put anything on disk that the writes themselves did not.
        [[maybe_unused]] auto n = ::write(ready[1], &done, 1);
        while (true) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    // Blocks until the byte arrives. If the child ends early, read returns 0 for end of file, but
    // only because the parent has just closed its own copy of the writing end; with that open it
    // would wait forever.
    bool wrote = ::read(ready[0], &done, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone, and its file locks with it, before the caller
    // opens the folder again. WIFSIGNALED then tells a killed child from one that exited by
    // itself.
    int status = 0;
    ::waitpid(child, &status, 0);
    return wrote && WIFSIGNALED(status);
}

TEST_F(PreferenceStoreTest, AValueWrittenByAKilledProcessIsReadBackByANewStore) {
    ASSERT_TRUE(WriteThenGetKilled(dir.Path(), [](PreferenceStore& store) {
        store.SetInt("StageReached", 3);
        store.SetFloat("AttackRange", 18.5f);
        store.SetString("LastLevel", "Level_07");
        store.DeleteKey("NeverWritten");
    }));

    // The child's store was never closed, so whatever reads back here was already in the files
    // when the setters returned.
    PreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetInt("StageReached"), 3);
    EXPECT_EQ(store.GetFloat("AttackRange"), 18.5f);
    EXPECT_EQ(store.GetString("LastLevel"), "Level_07");
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PreferenceStoreTest, TheWritesOfOneStepLandTogetherOrNotAtAll) {
    // Killed inside the step: nothing of it is on disk, the values from before are.
    ASSERT_TRUE(WriteThenGetKilled(dir.Path(), [](PreferenceStore& store) {
        // Both values are written before any step begins, so each is durable by itself and is what
        // must remain after the kill.
        store.SetInt("DuskmarchCurrentLevel", 4);
        store.SetInt("StageReached", 0);
        // A plain local step would end when the lambda returns, which is before the kill, and its
        // writes would land. Static storage keeps it open past the return.
        static std::optional<PreferenceStore::Step> open;  // still open when the process is killed
        open.emplace(store);
        store.SetInt("DuskmarchCurrentLevel", 5);
        store.SetInt("FillbarValue", 6);
        EXPECT_EQ(store.GetInt("DuskmarchCurrentLevel"), 5) << "the step's writes read back at once";
    }));
    {
        PreferenceStore store(dir.Path());
        // Reads the 4 from before the step. A 5 would mean that half a step had reached the disk.
        EXPECT_EQ(store.GetInt("DuskmarchCurrentLevel"), 4);
        EXPECT_FALSE(store.HasKey("FillbarValue"));
    }
    // Killed after the step: all of it is.
    ASSERT_TRUE(WriteThenGetKilled(dir.Path(), [](PreferenceStore& store) {
        // This step is a local, so it ends as the lambda returns. The helper sends its byte after
        // that, so the kill comes when the step has already landed.
        PreferenceStore::Step step(store);
        store.SetInt("DuskmarchCurrentLevel", 5);
        {
            PreferenceStore::Step inner(store);  // a step inside a step lands with the outer one
            store.SetInt("StageReached", 1);
        }
        store.DeleteKey("CurrentHealth");
        store.SetFloat("StageDisplayTextUI", 1);
    }));
    PreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetInt("DuskmarchCurrentLevel"), 5);
    EXPECT_EQ(store.GetInt("StageReached"), 1);
    EXPECT_EQ(store.GetFloat("StageDisplayTextUI"), 1);
    EXPECT_EQ(ErrorLines(), 0u);
}

// Writes into prefs.db-wal fail once the process may not grow a file past `bytes`, as on a full
// disk; the signal the system sends for that is ignored, as the game ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process. With it ignored, the write call fails with an
        // error instead, which the store can then handle.
        previous = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Lowers the soft limit and leaves the hard one as it was, so that Lift can raise the soft
        // limit again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { Lift(); }
    // May run twice: once when a test calls it and again from the destructor. The second call sets
    // the same saved values and changes nothing.
    void Lift() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(PreferenceStoreTest, WritesThatCannotReachTheDiskAreKeptForTheRunAndStoredAtTheNextWriteThatCan) {
    const std::string padding(2000, 'p');
    {
        PreferenceStore store(dir.Path());
        store.SetInt("TotalCoins", 10);
        // Forty notes of 2,000 characters make 80,000, far more than the 16,384 bytes of room
        // given here, so the writes start to fail partway through the loop. The limit applies to
        // each file the process grows, the journal included. Being declared after the store, it is
        // lifted before the store closes, even if the test leaves early.
        FileSizeLimit full(fs::file_size(File()) + 16 * 1024);
        for (int i = 0; i < 40; ++i) store.SetString("Note" + std::to_string(i), padding);
        store.SetInt("TotalCoins", 11);
        store.SetInt("DuskmarchCurrentLevel", 1);
        // A delete that cannot reach the disk has to be remembered like a write. Otherwise a Note0
        // stored before the disk filled up would be back after reopening.
        store.DeleteKey("Note0");
        EXPECT_EQ(store.GetInt("TotalCoins"), 11) << "the run keeps what it earned";
        EXPECT_EQ(store.GetInt("DuskmarchCurrentLevel"), 1);
        EXPECT_FALSE(store.HasKey("Note0"));
        EXPECT_TRUE(store.HasKey("Note39", PreferenceType::String));
        // Many writes fail in a row, yet the log gets one line for all of them.
        EXPECT_EQ(ErrorLines(), 1u);
        EXPECT_EQ(PlatformLog::Count("kept in memory"), 1u);
        full.Lift();
        // This single write also carries everything that was held in memory. The reopened store
        // below finds the 11 coins, the last note and the missing Note0, none of which are written
        // again.
        store.SetInt("FillbarValue", 1);  // the disk takes writes again: everything goes down
    }
    EXPECT_EQ(ErrorLines(), 1u);
    PreferenceStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 11);
    EXPECT_EQ(reopened.GetInt("DuskmarchCurrentLevel"), 1);
    EXPECT_EQ(reopened.GetInt("FillbarValue"), 1);
    EXPECT_FALSE(reopened.HasKey("Note0"));
    EXPECT_EQ(reopened.GetString("Note39"), padding);
}

TEST_F(PreferenceStoreTest, TheLeftoverJournalOfADamagedFileGoesAsideWithIt) {
    {
        // Closing cleanly moves the pages out of the journal into prefs.db. If they were still in
        // the journal, SQLite would read them from there and the damage done below would not show.
        PreferenceStore store(dir.Path());  // a store of many pages, closed cleanly
        for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'v'));
    }
    // Leaves TotalCoins in the journal of a process that had no chance to tidy up, so the test can
    // tell whether that journal is applied to the replacement file.
    ASSERT_TRUE(WriteThenGetKilled(dir.Path(), [](PreferenceStore& store) { store.SetInt("TotalCoins", 50); }));
    fs::path wal = File();
    wal += "-wal";
    ASSERT_TRUE(fs::exists(wal)) << "the killed writer left its journal";
    {
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Starts at byte 12,288, three pages of 4,096 in, and covers sixteen pages up to byte
        // 77,824. The values alone take 400 times 200, or 80,000 bytes, so the damage falls inside
        // the file.
        file.seekp(3 * 4096);
        file << std::string(16 * 4096, '\xff');  // pages the journal does not hold
    }

    PreferenceStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("TotalCoins")) << "the old journal is not replayed into the new file";
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    // Indexing is sound because the ASSERT above leaves the test unless exactly one file was
    // found.
    fs::path asideWal = SetAsideFiles()[0];
    // SQLite looks for a journal under the database's name plus "-wal". Keeping that pattern lets
    // the moved pair still be opened together.
    asideWal += "-wal";
    EXPECT_TRUE(fs::exists(asideWal));
}

// Ways a prefs.db can be unusable; each is set aside whole and the game starts from defaults.
struct DamageCase {
    const char* name;
    // Receives the path where prefs.db belongs. Nothing exists there yet, so each case creates
    // what it then leaves damaged.
    std::function<void(const fs::path& file)> damage;
};

class DamagedStore : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsSetAsideWithOneErrorAndNewWritesAreDurable) {
    GetParam().damage(File());
    std::string before;
    // Stays empty when a folder stands in the file's place, and the byte comparison further down
    // is then skipped.
    if (fs::is_regular_file(File())) before = (std::stringstream() << std::ifstream(File()).rdbuf()).str();

    {
        PreferenceStore store(dir.Path());
        // Setting the old file aside frees its name, so the store gets a new file on disk rather
        // than falling back to memory.
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("StageReached"));
        EXPECT_EQ(store.GetInt("PlayerMaxHealth", 100), 100);
        store.SetInt("StageReached", 2);
    }

    std::vector<fs::path> aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(PlatformLog::Contains(aside[0].string())) << "the error line names where the file went";
    if (!before.empty()) {
        // Compared inside EXPECT_TRUE, so a mismatch does not print the whole binary content of
        // both files.
        EXPECT_TRUE((std::stringstream() << std::ifstream(aside[0]).rdbuf()).str() == before)
            << "the set-aside file keeps every byte";
    }

    PreferenceStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("StageReached"), 2);
    EXPECT_EQ(ErrorLines(), 1u) << "the new file is healthy";
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedStore,
    ::testing::Values(DamageCase{"GarbageBytes",
                                 [](const fs::path& f) {
                                     // Does not begin with the header of a SQLite database, so the
                                     // file is turned down as a whole.
                                     WriteBytes(f, std::string(4096, '\x5a') + "not a database");
                                 }},
                      DamageCase{"DamagedPages",
                                 [](const fs::path& f) {
                                     {
                                         // The inner scope closes this store, which puts its pages
                                         // into prefs.db before the bytes are overwritten.
                                         PreferenceStore store(f.parent_path());
                                         for (int i = 0; i < 400; ++i)
                                             store.SetString("Key" + std::to_string(i), std::string(200, 'v'));
                                     }
                                     std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
                                     // The first page, with the database header, stays whole, so
                                     // the file still passes for a database. The damage shows when
                                     // the page at byte 12,288 is looked at.
                                     file.seekp(3 * 4096);  // the header of one of the table's pages
                                     file << std::string(64, '\xff');
                                 }},
                      DamageCase{"ForeignTable",
                                 [](const fs::path& f) {
                                     // A sound database that has a table of the right name but
                                     // other columns. The old one-value format is also a different
                                     // layout, yet that one is kept, so the columns have to
                                     // decide.
                                     sqlite3* db = nullptr;
                                     sqlite3_open(f.c_str(), &db);
                                     sqlite3_exec(db,
                                                  "CREATE TABLE prefs (id INTEGER PRIMARY KEY, data BLOB);"
                                                  "INSERT INTO prefs VALUES (1, x'00ff')",
                                                  nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 }},
                      DamageCase{"FolderInItsPlace", [](const fs::path& f) { fs::create_directories(f / "inside"); }}),
    [](const auto& info) { return info.param.name; });

// Runs `report` in a child process that cannot write the files in `folder` (they lose their write
// permissions, and so does the folder unless `folderWritable`; as root, which ignores them, the
// child also gives up root), and returns what it reported. Permissions are restored afterwards.
std::string ReportWithoutWriteAccess(const fs::path& folder, bool folderWritable,
                                     const std::function<std::string()>& report) {
    using fs::perms;
    const perms read = perms::owner_read | perms::group_read | perms::others_read;
    const perms enter = perms::owner_exec | perms::group_exec | perms::others_exec;
    const perms write = perms::owner_write | perms::group_write | perms::others_write;
    for (auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), read);
    // Entering the folder stays allowed in both cases, since reading a file needs it. Write
    // permission on the folder governs creating and renaming entries, so with it a file that
    // cannot be written can still be moved aside.
    fs::permissions(folder, read | enter | (folderWritable ? write : perms::none));
    // Once the child has given up root it is an ordinary other user, who must be able to pass
    // through the parent folder to reach this one.
    fs::permissions(folder.parent_path(), perms::others_exec, fs::perm_options::add);
    std::string text;
    int channel[2];
    if (::pipe(channel) == 0) {
        pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            // The group goes first, because a process that is no longer root may not change it. If
            // either call fails the child exits without a report, and the caller sees an empty
            // string.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
            std::string out = report();
            // Sent when `report` has returned and its store is closed. The _exit after it skips
            // destructors and exit handlers, so the child's copy of the fixture does not clean up
            // the folder the parent still uses.
            [[maybe_unused]] auto n = ::write(channel[1], out.data(), out.size());
            ::_exit(0);
        }
        ::close(channel[1]);
        char buffer[256];
        // Collects a report of any length in pieces of up to 256 bytes and stops at end of file,
        // which comes when the child exits because the parent's writing end is closed above.
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    fs::permissions(folder, perms::owner_all);
    // Also covers files the child created under another user, so the test can open them
    // afterwards.
    for (auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), read | perms::owner_write);
    return text;
}

// The error lines of a store opened in this (child) process, each after a "|".
std::string ErrorsOfAStoreOpenedIn(const fs::path& folder, const std::function<std::string(PreferenceStore&)>& use) {
    PlatformLog::StartCapture();
    PreferenceStore store(folder);
    // Runs before the lines are gathered, so errors from its reads and writes are counted as well
    // as those from opening. Its text stands before the first "|" in the result.
    std::string out = use(store);
    for (auto& [level, line] : PlatformLog::Lines())
        if (level == LogLevel::Error) out += "|" + line;
    return out;
}

TEST_F(PreferenceStoreTest, AReadOnlySoundFileIsReadKeptInMemoryAndLeftInPlace) {
    {
        PreferenceStore store(dir.Path());
        store.SetInt("StageReached", 3);
        store.SetFloat("AttackRange", 18.5f);
        store.SetInt("AttackRange", 1);
    }
    // Read after the store above has closed and before permissions are taken away, so it is the
    // finished file that the later comparison needs.
    std::string before = (std::stringstream() << std::ifstream(File(), std::ios::binary).rdbuf()).str();

    std::string report = ReportWithoutWriteAccess(dir.Path(), false, [&] {
        return ErrorsOfAStoreOpenedIn(dir.Path(), [](PreferenceStore& store) {
            std::ostringstream out;
            out << store.GetInt("StageReached") << " " << store.GetFloat("AttackRange") << " "
                << store.GetInt("AttackRange") << " " << store.IsPersistent();
            store.SetInt("StageReached", 4);
            store.SetFloat("AttackSpeed", 1.5f);
            out << " " << store.GetInt("StageReached") << " " << store.GetFloat("AttackSpeed") << " ";
            return out.str();
        });
    });

    // 3, 18.5 and 1 come from the file, 0 says the store is not persistent, and 4 and 1.5 are this
    // run's own writes read back from memory. The error line follows the bar.
    EXPECT_TRUE(report.starts_with("3 18.5 1 0 4 1.5 |")) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '|'), 1) << "one error line: " << report;
    EXPECT_NE(report.find("read-only"), std::string::npos) << report;
    EXPECT_NE(report.find("will not last"), std::string::npos) << report;
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ((std::stringstream() << std::ifstream(File(), std::ios::binary).rdbuf()).str(), before)
        << "the file stays as it was";
    PreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetInt("StageReached"), 3) << "writes of the read-only run did not last";
}

TEST_F(PreferenceStoreTest, AReadOnlyFileThatIsNoDatabaseIsStillSetAside) {
    WriteBytes(File(), std::string(4096, '\x5a') + "not a database");
    // The folder stays writable here, which is enough to rename the bad file and create a new one,
    // even though the file itself is read-only.
    std::string report = ReportWithoutWriteAccess(dir.Path(), true, [&] {
        return ErrorsOfAStoreOpenedIn(dir.Path(), [](PreferenceStore& store) {
            store.SetInt("StageReached", 2);
            return std::to_string(store.GetInt("StageReached")) + " " + std::to_string(store.IsPersistent());
        });
    });
    // 2 is the value just written and 1 says the store is persistent, unlike the 0 of the sound
    // read-only file in the test before.
    EXPECT_TRUE(report.starts_with("2 1|")) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '|'), 1) << report;
    EXPECT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("StageReached"), 2);
}

TEST_F(PreferenceStoreTest, TheSharedStoreIsMemoryOnlyUntilOpened) {
    PreferenceStore::CloseShared();
    PreferenceStore::Instance().SetInt("FirstStage", 1);
    EXPECT_FALSE(PreferenceStore::Instance().IsPersistent());

    PreferenceStore& opened = PreferenceStore::OpenShared(dir.Path());
    // Code that asks for Instance() after the opening must get the store on disk, so both calls
    // have to give the same object.
    EXPECT_EQ(&opened, &PreferenceStore::Instance());
    EXPECT_TRUE(opened.IsPersistent());
    EXPECT_FALSE(opened.HasKey("FirstStage")) << "memory-only values do not leak into the file";
    opened.SetInt("FirstStage", 1);
    PreferenceStore::CloseShared();
    // CloseShared released the file, so this separate store can open it and finds the value that
    // was written after OpenShared.
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("FirstStage"), 1);
}

}  // namespace
}  // namespace qf::testing
