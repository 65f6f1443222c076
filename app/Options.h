// The command line of `quiverfall`: how the program runs (window or headless), for how long,
// where its stores and content live, and the developer tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiverfall::app {

struct SafeAreaInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// The largest window or picture side a run accepts, in pixels.
constexpr int kMaxScreenSide = 8192;

struct Options {
    bool headless = false;
    bool validateContent = false;
    bool help = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;                       // empty: the user's data folder
    std::string assetsDir;                     // empty: the assets folder next to the sources
    std::string remoteConfig;                  // empty: assets/config's remote configuration
    std::optional<std::pair<int, int>> level;  // stage, index
    std::string scene;                         // start in this scene instead of the first one
    std::string screenshot;
    double screenshotAt = 0;
    bool lowMemory = false;
    std::string adSettings;       // empty: assets/config's ad SDK behaviour
    std::string deviceSettings;   // a settings file standing in for a given phone
    std::string script;           // an input script played from the first frame
    std::string consentSettings;  // empty: assets/config's consent SDK behaviour
    std::string record;           // write the run to this file
    std::string replay;           // play this recorded run headless
    // Set by a replay from its recording, not by the command line: how the ad and consent
    // stand-ins answer (unset: as a headless run or a window would).
    std::optional<bool> adsCloseWhenWatched, consentScriptAnswers;
    bool bot = false;  // the bot plays
    bool botDeclineRevive = false;
    bool botCareless = false;  // the bot stands to shoot but never steps out of danger
    int botLevels = 0;         // stop once this many levels have ended (0: no such limit)
    // The window's (or the screenshot's) size in pixels; unset keeps the default portrait size.
    std::optional<std::pair<int, int>> size;
    // Screen edges covered by the status bar, a camera hole or rounded corners, in pixels.
    std::optional<SafeAreaInsets> safeArea;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The window's (or the screenshot's) size: the one asked for, else the default portrait size.
std::pair<int, int> ScreenSize(const Options& o);
// Empty when the insets leave some of the screen (width, height) uncovered, else the problem.
std::string CheckSafeArea(const SafeAreaInsets& insets, std::pair<int, int> screen);
std::string HelpText();

}  // namespace quiverfall::app
