// The browser opener: checks the address, then starts the opener with posix_spawnp (no shell)
// and reaps it on a background thread.
#include "engine/platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

// Opens a web address by handing it to an opener program or to a replacement launcher. OpenUrl
// refuses unsuitable addresses, copies the configured command and launcher under the lock, appends
// the address, then calls the launcher or Spawn. Spawn counts the new process and gives its pid to
// a detached thread running Reap, which waits for the exit and lowers the count. WaitForOpeners
// sleeps until that count is zero.
extern char** environ;

namespace qf {

namespace {

const std::vector<std::string> DefaultOpener = {"xdg-open"};

// `mutex` guards the opener, the launcher and `running`. `running` counts processes started by
// Spawn that Reap has not finished with; pages opened through a launcher are not counted.
struct BrowserState {
    std::mutex mutex;
    std::condition_variable openersDone;
    std::vector<std::string> opener = DefaultOpener;
    Browser::Launcher launcher;
    int running = 0;
};

// Never destroyed: a reaper thread may still finish after the game's statics are gone.
BrowserState& State() {
    static BrowserState* state = new BrowserState;
    return *state;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The code point of the control character at `i` (C0, DEL, or C1, which UTF-8 writes as 0xC2
// then 0x80 to 0x9F) and its length in bytes; 0 bytes when there is none.
std::pair<unsigned, size_t> ControlAt(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return {c, 1};
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return {next, 2};
    }
    return {0, 0};
}

// Why `address` is not opened, or empty when it may be.
std::string Refusal(std::string_view address) {
    if (!StartsWithIgnoringCase(address, "http://") && !StartsWithIgnoringCase(address, "https://"))
        return "only http and https addresses are opened";
    for (size_t i = 0; i < address.size(); ++i)
        if (ControlAt(address, i).second > 0) return "it contains a control character";
    return {};
}

#ifdef __EMSCRIPTEN__
// In the browser the page opens it, in a new tab that cannot reach back into the game's page.
// The address goes over as a string argument, never as script text.
bool OpenInPage(std::string_view address) {
    const std::string text(address);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, text.c_str());
    return true;
}
#else
void Reap(pid_t pid, const std::string& program, const std::string& address) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        PlatformLog::Warning("Browser: " + program + " did not open " + address + " (status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    BrowserState& s = State();
    std::lock_guard lock(s.mutex);
    --s.running;
    s.openersDone.notify_all();
}

// Starts `arguments` as a new process with a clean signal state, its own process group (so
// the game's Ctrl-C does not reach the browser) and no standard input.
bool Spawn(const std::vector<std::string>& arguments, std::string_view address) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        PlatformLog::Error("Browser: cannot start " + arguments[0] + " to open " + std::string(address) + " (" +
                           std::strerror(error) + ")");
        return false;
    }
    {
        std::lock_guard lock(State().mutex);
        ++State().running;
    }
    std::thread(Reap, pid, arguments[0], std::string(address)).detach();
    return true;
}
#endif

}  // namespace

bool Browser::OpenUrl(std::string_view address) {
    if (std::string why = Refusal(address); !why.empty()) {
        PlatformLog::Error("Browser: not opening \"" + Browser::Spelled(address) + "\": " + why);
        return false;
    }
    std::vector<std::string> arguments;
    Launcher launcher;
    {
        std::lock_guard lock(State().mutex);
        arguments = State().opener;
        launcher = State().launcher;
    }
    arguments.emplace_back(address);
    PlatformLog::Info("Browser: opening " + std::string(address));
#ifdef __EMSCRIPTEN__
    return launcher ? launcher(arguments) : OpenInPage(address);
#else
    return launcher ? launcher(arguments) : Spawn(arguments, address);
#endif
}

std::string Browser::Spelled(std::string_view address) {
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size();) {
        const auto [code, length] = ControlAt(address, i);
        if (length == 0) {
            out += address[i++];
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
        out += escaped;
        i += length;
    }
    return out;
}

void Browser::SetOpenerCommand(std::vector<std::string> command) {
    std::lock_guard lock(State().mutex);
    if (command.empty())
        State().opener = DefaultOpener;
    else
        State().opener = std::move(command);
}

std::vector<std::string> Browser::OpenerCommand() {
    std::lock_guard lock(State().mutex);
    return State().opener;
}

void Browser::SetLauncher(Launcher launcher) {
    std::lock_guard lock(State().mutex);
    State().launcher = std::move(launcher);
}

void Browser::WaitForOpeners() {
    BrowserState& s = State();
    std::unique_lock lock(s.mutex);
    // Waiting releases the mutex so Reap can take it, and the condition is tested again after each
    // wake-up. With nothing running it returns at once.
    s.openersDone.wait(lock, [&] { return s.running == 0; });
}

// Leaves `running` alone, since openers already started still have to be reaped.
void Browser::ResetToDefaults() {
    std::lock_guard lock(State().mutex);
    State().opener = DefaultOpener;
    State().launcher = nullptr;
}

}  // namespace qf
