// The command line of `quiverfall`: how the program runs (window or headless), for how long,
// where its stores and content live, and the developer tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiverfall::app {

struct Options {
    bool headless = false;
    bool validateContent = false;
    bool help = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;        // empty: the user's data folder
    std::string assetsDir;      // empty: the assets folder next to the sources
    std::string remoteConfig;   // empty: assets/config's remote configuration
    std::optional<std::pair<int, int>> level;  // stage, index
    std::string scene;  // start in this scene instead of the first one
    std::string screenshot;
    double screenshotAt = 0;
    bool lowMemory = false;
    std::string adSettings;      // empty: assets/config's ad SDK behaviour
    std::string deviceSettings;  // a settings file standing in for a given phone
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace quiverfall::app
