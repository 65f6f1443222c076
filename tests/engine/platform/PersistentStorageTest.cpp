// The persistent storage hears of every durable write, so the browser build can write its copy
// of the data folder back after the frame that made one; reads and a flush leave nothing pending.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

TEST(PersistentStorageTest, EachCommittedPreferenceAsksForOneFlushAndReadsAskForNone) {
    TempDir dir;
    PreferenceStore store(dir.Path());
    PersistentStorage::FlushIfWritten();  // whatever opening the file wrote
    EXPECT_FALSE(PersistentStorage::HasUnflushedWrites());

    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 0);
    EXPECT_FALSE(PersistentStorage::HasUnflushedWrites()) << "a read is no write";

    store.SetInt("CurrentLevel", 1);
    store.SetString("Name", "hero");
    EXPECT_TRUE(PersistentStorage::HasUnflushedWrites());
    PersistentStorage::FlushIfWritten();
    EXPECT_FALSE(PersistentStorage::HasUnflushedWrites()) << "two writes, one flush";

    store.DeleteKey("Name");
    EXPECT_TRUE(PersistentStorage::HasUnflushedWrites()) << "a delete is a durable write too";
    PersistentStorage::FlushIfWritten();
}

}  // namespace
}  // namespace qf::testing
