// Reused memory for the small blocks a running game makes and frees again and again (routine
// frames and their scheduler entries): a free list per size class, doubled on demand and kept for
// the whole process, so steady play takes no heap memory for them. Confined to the thread that
// first used it; blocks asked for or given back on any other thread go straight to the heap.
// Under AddressSanitizer a block on a free list is poisoned, so a use after free still reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace qf {

class BlockPool {
public:
    // Block sizes, each a multiple of the default new alignment; larger asks use the heap.
    static constexpr std::array<std::size_t, 7> kClassSizes{64, 128, 256, 512, 1024, 2048, 4096};

    struct Counts {
        uint64_t made = 0;       // blocks taken from the heap to grow a size class
        uint64_t reused = 0;     // blocks handed out from a free list
        uint64_t oversized = 0;  // asks too large for any class (or off-thread), served by the heap
    };

    // The pool of routine memory; lives until the process ends (never destroyed).
    static BlockPool& Routines();

    void* Take(std::size_t size);
    void Give(void* block, std::size_t size) noexcept;
    const Counts& Tally() const { return counts; }

private:
    bool OnOwnerThread() noexcept;
    void Grow(std::size_t sizeClass);
    // The free blocks of each class, listed outside the blocks: a block stays wholly poisoned
    // under the sanitizer, and the leak checker still sees every block the pool keeps.
    std::array<std::vector<void*>, kClassSizes.size()> free;
    std::array<std::size_t, kClassSizes.size()> classBlocks{};  // made for each class so far
    Counts counts;
};

// A standard allocator drawing on the routine pool, for the scheduler's entries and stacks.
template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Routines().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Routines().Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace qf
