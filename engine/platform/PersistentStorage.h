// The storage under the data folder. On the desktop that is the file system itself, and a
// durable write is on disk when it returns. In the browser the data folder is a copy in memory
// of the page's persistent storage (IndexedDB), so a durable write only lasts once the copy is
// written back: every store says when it has made one, and the frame that saw it flushes, so
// closing the tab right after a level loses nothing.
#pragma once

struct sqlite3;

namespace qf {

class PersistentStorage {
public:
    // A durable write finished (a commit, a state file replaced). Any thread.
    static void Written();
    // Every commit on `db` from now on is a durable write.
    static void WatchCommits(sqlite3* db);
    // Hands every write since the last flush to the browser's storage; nothing on the desktop,
    // and nothing when there was no write.
    static void FlushIfWritten();
    // Whether writes wait for a flush since the last one (tests).
    static bool HasUnflushedWrites();
};

}  // namespace qf
