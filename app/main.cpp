// quiverfall: the game's executable, in a window or headless.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    using namespace quiverfall::app;
    // Past a file-size limit the system kills the process unless the signal is ignored; ignored,
    // the write fails and the store's own error path keeps the run going.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quiverfall: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    return Run(parsed.options);
}
