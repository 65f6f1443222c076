// Where the game keeps what it writes (the preference store, the analytics store, the state of
// the SDK stand-ins): the user's data folder unless the player names another one.
#pragma once

#include <filesystem>

namespace qf {

class DataDirectory {
public:
    // $XDG_DATA_HOME/quiverfall when that is an absolute path, else ~/.local/share/quiverfall
    // (the home folder from $HOME, else the user database).
    static std::filesystem::path Default();

    // Makes `requested` (or Default() when empty) the data directory, as an absolute path, and
    // creates it if missing. When it cannot be created an error line names it and false is
    // returned; the path is still recorded, so the stores report the same folder and fall back
    // to memory on their own.
    static bool Use(const std::filesystem::path& requested = {});

    // The folder chosen by Use(), or Default() when Use() has not been called.
    static std::filesystem::path Current();
};

}  // namespace qf
