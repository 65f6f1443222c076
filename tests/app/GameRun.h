// Running the program from a test: the real executable through the shell, or the app's own Run
// in this process; and reading back the stores a run left with the sqlite3 command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quiverfall::app {

// Which of the executable's streams a test reads.
enum class GameOutput { Standard, StandardAndErrors, ErrorsOnly };

// Runs a shell command and returns what it printed; `status` gets its exit status.
std::string ReadCommand(const std::string& command, int& status);

// Runs the real executable with `args` (quoted for the shell where they need it).
std::string RunGame(const std::string& args, int& status, GameOutput output = GameOutput::Standard);

// What the sqlite3 command line prints for a query on a store the game left behind.
std::string Query(const std::string& db, const std::string& sql);

// A copy of the game's own assets under `to`, for a run on content a test has changed.
void CopyGameAssets(const std::filesystem::path& to);

// The stage index and level index of a stage's last level (its boss level) in the stage list
// under `assets`, with the level's name; -1 indices when the stage does not exist.
struct StageLevel {
    int stage = -1;
    int index = -1;
    std::string name;
};
StageLevel LastLevelOfStage(const std::filesystem::path& assets, int stage);

// Every enemy of a level file under `assets` gets `health`.
void SetEnemyHealth(const std::filesystem::path& assets, const std::string& level, int health);

// How many lines of `text` contain `part`.
int CountLines(const std::string& text, const std::string& part);

// What a run in this process printed (its summary line) and wrote to the platform log.
struct HereRun {
    std::string out;
    std::string log;
};

// Runs the program in this process, headless, with `args` and a fresh data folder; it must
// parse and exit cleanly. The content folder is the game's own again afterwards.
HereRun RunHere(std::vector<std::string> args);

}  // namespace quiverfall::app
