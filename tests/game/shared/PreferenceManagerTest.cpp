// The shared preference template: typed accessors, compound keys and RFC 1123 dates.
#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/shared/PreferenceManager.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

class PreferenceManagerTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so no stored value carries over. The store is
    // closed in TearDown, which runs before the fixture's members are destroyed, so the folder
    // outlives it.
    void SetUp() override { qf::PreferenceStore::OpenShared(dir.Path()); }
    void TearDown() override { qf::PreferenceStore::CloseShared(); }
    qf::testing::TempDir dir;
};

TEST_F(PreferenceManagerTest, TypedAccessorsUseTheTemplateKeys) {
    EXPECT_EQ(PreferenceManager::GetInt(PreferenceManager::COINSBALANCE), 0);
    PreferenceManager::SetInt(PreferenceManager::COINSBALANCE, 30);
    PreferenceManager::SetBool(PreferenceManager::HAS_RATED, true);
    PreferenceManager::SetFloat(PreferenceManager::Touch_Sensitivity, 0.75f);
    // Values written through a constant are read back by literal key, and the other way round,
    // which pins the exact text of each key. Changing that text would orphan values already saved
    // under it.
    EXPECT_EQ(qf::PreferenceStore::Instance().GetInt("COINSBALANCE"), 30);
    EXPECT_TRUE(PreferenceManager::GetBool("HAS_RATED"));
    EXPECT_FLOAT_EQ(PreferenceManager::GetFloat("Touch_Sensitivity"), 0.75f);
    EXPECT_EQ(PreferenceManager::CurrentTaskNo, "_CurrentTaskNo");
}

TEST_F(PreferenceManagerTest, CompoundKeysJoinPrefixAndNumber) {
    EXPECT_EQ(PreferenceManager::EpisodeRadCountKey(3), "Ep3RadCount");
    EXPECT_EQ(PreferenceManager::ChapterUnlockedLevelsKey(12), "chapter_12_unlocked_levels");
}

TEST_F(PreferenceManagerTest, DatesRoundTripAsRfc1123AndGarbageReadsAsNow) {
    using Clock = PreferenceManager::Clock;
    // The stored text has whole seconds only, so a time built from a whole-second count can come
    // back exactly equal.
    Clock::time_point when = Clock::from_time_t(1798000000);  // a Wednesday in December 2026
    PreferenceManager::SetDateTime(PreferenceManager::DateTime, when);
    EXPECT_EQ(PreferenceManager::GetString("DateTime"), "Wed, 23 Dec 2026 04:26:40 GMT");
    EXPECT_EQ(PreferenceManager::GetDateTime("DateTime"), when);
    // Plain words, a day 32 and an unknown month all fail to parse. The reader then returns the
    // current time instead of reporting an error, and the five seconds allow for the time between
    // the two clock reads.
    for (const char* bad : {"", "yesterday", "Mon, 32 Dec 2026 09:06:40 GMT", "Mon, 23 Foo 2026 09:06:40 GMT"}) {
        PreferenceManager::SetString("DateTime", bad);
        auto read = PreferenceManager::GetDateTime("DateTime");
        EXPECT_LT(std::chrono::abs(read - Clock::now()), std::chrono::seconds(5)) << bad;
    }
}

}  // namespace
}  // namespace quiverfall
