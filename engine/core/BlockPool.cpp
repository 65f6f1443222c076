// The size-classed free lists behind routine frames and scheduler entries.
#include "engine/core/BlockPool.h"

#include <algorithm>
#include <thread>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace qf {

namespace {
static_assert(std::all_of(BlockPool::kClassSizes.begin(), BlockPool::kClassSizes.end(),
                          [](std::size_t s) { return s % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0; }),
              "every block keeps the alignment the heap would give");

constexpr std::size_t kNoClass = BlockPool::kClassSizes.size();

std::size_t ClassOf(std::size_t size) {
    for (std::size_t i = 0; i < BlockPool::kClassSizes.size(); ++i)
        if (size <= BlockPool::kClassSizes[i]) return i;
    return kNoClass;
}

std::thread::id& OwnerThread() {
    static std::thread::id owner = std::this_thread::get_id();
    return owner;
}
}  // namespace

BlockPool& BlockPool::Routines() {
    // Made once and never destroyed: blocks freed during static destruction still find it.
    static BlockPool* pool = new BlockPool();
    return *pool;
}

bool BlockPool::OnOwnerThread() noexcept {
    return std::this_thread::get_id() == OwnerThread();
}

void* BlockPool::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kNoClass || !OnOwnerThread()) {
        ++counts.oversized;
        return ::operator new(c == kNoClass ? size : kClassSizes[c]);
    }
    if (free[c].empty()) Grow(c);
    void* block = free[c].back();
    free[c].pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block, kClassSizes[c]);
    ++counts.reused;
    return block;
}

void BlockPool::Grow(std::size_t c) {
    // Doubling the class at once: a crowd that starts more and more routines together reaches
    // its peak in a few growths, at its first peaks, instead of one block at each new high.
    const std::size_t more = std::max<std::size_t>(8, classBlocks[c]);
    classBlocks[c] += more;
    free[c].reserve(classBlocks[c]);
    for (std::size_t i = 0; i < more; ++i) {
        // Each a whole heap block, so one given back on another thread can still go to the heap.
        void* block = ::operator new(kClassSizes[c]);
        ASAN_POISON_MEMORY_REGION(block, kClassSizes[c]);
        free[c].push_back(block);
    }
    counts.made += more;
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c == kNoClass || !OnOwnerThread()) {  // every pooled block is a whole heap block of its class
        ::operator delete(block);
        return;
    }
    free[c].push_back(block);  // room kept by Grow
    ASAN_POISON_MEMORY_REGION(block, kClassSizes[c]);
}

}  // namespace qf
