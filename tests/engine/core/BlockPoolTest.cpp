// The routine pool: blocks come back to their size class and are handed out again; routines
// that start and finish after a warm-up take nothing new from the heap.
#include <gtest/gtest.h>

#include "engine/core/BlockPool.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

struct SizeCase {
    std::size_t ask, sameBlockAs;  // a block given back is reused for any ask of its class
};

TEST(BlockPoolTest, AGivenBackBlockServesTheNextAskOfItsClass) {
    const SizeCase cases[] = {{1, 64}, {64, 1}, {65, 128}, {300, 512}, {4096, 4000}};
    BlockPool& pool = BlockPool::Routines();
    for (const SizeCase& c : cases) {
        void* first = pool.Take(c.ask);
        pool.Give(first, c.ask);
        const uint64_t reused = pool.Tally().reused;
        void* second = pool.Take(c.sameBlockAs);
        EXPECT_EQ(second, first) << c.ask << " then " << c.sameBlockAs;
        EXPECT_EQ(pool.Tally().reused, reused + 1);
        pool.Give(second, c.sameBlockAs);
    }
}

TEST(BlockPoolTest, AsksLargerThanTheLargestClassUseTheHeap) {
    BlockPool& pool = BlockPool::Routines();
    const BlockPool::Counts before = pool.Tally();
    void* big = pool.Take(BlockPool::kClassSizes.back() + 1);
    ASSERT_NE(big, nullptr);
    pool.Give(big, BlockPool::kClassSizes.back() + 1);
    EXPECT_EQ(pool.Tally().oversized, before.oversized + 1);
    EXPECT_EQ(pool.Tally().made, before.made);
}

class Worker : public Component {
    QF_COMPONENT(Worker)
public:
    int done = 0;
    Routine Step() {
        co_await NextFrame();
        ++done;
    }
    Routine Nested() {
        co_await Step();
        co_await Step();
    }
    Routine Huge() {
        char scratch[8192] = {};
        co_await NextFrame();
        scratch[done % sizeof(scratch)] = 1;
        done += scratch[0] + 1;
    }
};

class RoutinePoolTest : public EngineTest {
protected:
    Worker* worker = Make("W")->AddComponent<Worker>();
    void StartAndFinish(int times) {
        for (int i = 0; i < times; ++i) {
            worker->StartRoutine(worker->Nested());
            worker->StartRoutine(worker->Step());
            RoutineHandle stopped = worker->StartRoutine(worker->Step());
            worker->StopRoutine(stopped);
            Frames(3);
        }
    }
};

TEST_F(RoutinePoolTest, StartedAndFinishedRoutinesReuseThePoolAfterAWarmUp) {
    StartAndFinish(2);
    const BlockPool::Counts warm = BlockPool::Routines().Tally();
    StartAndFinish(20);
    const BlockPool::Counts after = BlockPool::Routines().Tally();
    EXPECT_EQ(after.made, warm.made);                // nothing new taken from the heap
    EXPECT_GE(after.reused - warm.reused, 20u * 5);  // five frames and three entries per round
    EXPECT_EQ(worker->done, 22 * 3);
}

TEST_F(RoutinePoolTest, AFrameLargerThanEveryClassRunsFromTheHeap) {
    const uint64_t oversized = BlockPool::Routines().Tally().oversized;
    worker->StartRoutine(worker->Huge());
    Frames(2);
    EXPECT_EQ(worker->done, 2);
    EXPECT_EQ(BlockPool::Routines().Tally().oversized, oversized + 1);
}

}  // namespace
}  // namespace qf::testing
