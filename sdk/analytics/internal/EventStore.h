// The analytics event store: analytics.db, one row per event in the `events` table and one per
// launch in `sessions`, written through bound statements only.
#pragma once

#include <cstdint>
#include <filesystem>

#include "sdk/analytics/AnalyticsService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qf::sdk::internal {

class EventStore {
public:
    // Opens or creates <dataDirectory>/analytics.db and starts a session. A file that is not a
    // usable event store (damaged anywhere inside: the whole file is checked first) is set aside
    // as analytics.db.corrupt-N and a fresh store is made.
    explicit EventStore(const std::filesystem::path& dataDirectory);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    bool IsOpen() const { return insert != nullptr; }
    const std::filesystem::path& Path() const { return path; }
    int64_t Session() const { return session; }

    // Appends one event at `realTime` seconds since start; a failed write is reported once.
    void Append(const AnalyticsEvent& event, double realTime);

private:
    bool Open(std::string& error);
    void Close();

    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    int64_t session = 0;
    bool writeErrorReported = false;
};

}  // namespace qf::sdk::internal
