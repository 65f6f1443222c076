// Reads an event store the way a developer would: the sqlite3 command-line tool, started
// without a shell, the store's path passed as its own argument.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace qf::testing {

struct Sqlite3Output {
    int exitCode = -1;
    std::string text;  // standard output; rows on lines, columns separated by '|'
};

inline Sqlite3Output RunSqlite3(const std::string& database, const std::string& query) {
    Sqlite3Output out;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return out;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        const char* argv[] = {"sqlite3", "-batch",         "-noheader",   "-separator",
                              "|",       database.c_str(), query.c_str(), nullptr};
        ::execvp("sqlite3", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) out.text.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    return out;
}

}  // namespace qf::testing
