// The data directory: the XDG data folder by default, created on first use.
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace qf {

namespace {

// Picks the folder the game writes to and remembers it for the process. Use() records a folder and
// then creates it; Current() returns the record, or works out the default anew while none is set.
// The mutex covers only the recorded path, not the work on disk.
struct Chosen {
    std::mutex mutex;
    std::filesystem::path path;
};

Chosen& State() {
    static Chosen chosen;
    return chosen;
}

// An empty HOME counts as unset. The working directory is the last resort.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectory::Default() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quiverfall";
    return HomeFolder() / ".local" / "share" / "quiverfall";
}

bool DataDirectory::Use(const std::filesystem::path& requested) {
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the folder: "saves"
    // requested from /tmp becomes /tmp/saves.
    std::filesystem::path dir = requested.empty() ? Default() : std::filesystem::absolute(requested, ec);
    if (ec) dir = requested;
    {
        std::lock_guard lock(State().mutex);
        State().path = dir;
    }
    std::filesystem::create_directories(dir, ec);
    // `ec` is tested first because is_directory overwrites it. A folder that already exists counts
    // as success.
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    PlatformLog::Error("Data folder " + dir.string() + " cannot be created (" +
                       (ec ? ec.message() : std::string("a file of that name is in the way")) + ")");
    return false;
}

std::filesystem::path DataDirectory::Current() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().path.empty()) return State().path;
    }
    return Default();
}

}  // namespace qf
