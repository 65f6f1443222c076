// Flushing the browser's copy of the data folder (the page's script does the writing back).
#include "engine/platform/PersistentStorage.h"

#include <sqlite3.h>

#include <atomic>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qf {

namespace {
std::atomic<bool> written{false};
}  // namespace

void PersistentStorage::Written() {
    written.store(true, std::memory_order_release);
}

void PersistentStorage::WatchCommits(sqlite3* db) {
    sqlite3_commit_hook(
        db,
        [](void*) {
            Written();
            return 0;  // the commit goes ahead
        },
        nullptr);
}

bool PersistentStorage::HasUnflushedWrites() {
    return written.load(std::memory_order_acquire);
}

void PersistentStorage::FlushIfWritten() {
    if (!written.exchange(false, std::memory_order_acq_rel)) return;
#ifdef __EMSCRIPTEN__
    // The page's script (web/storage.js) writes the folder back to IndexedDB, one write at a
    // time, and once more if another flush came in meanwhile.
    EM_ASM({
        if (Module.qfFlushStorage) Module.qfFlushStorage();
    });
#endif
}

}  // namespace qf
