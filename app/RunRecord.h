// The file of a recorded run (--record writes it, --replay plays it): a header with everything
// the run started from, then one block per frame with its unscaled length and its inputs.
//
//     quiverfall-run 1                      format version
//     seed 7                                the seed in use
//     start {"scene":"Splash"}              or {"level":[0,3]}
//     screen {"width":540,"height":960,"dpi":0,"safeArea":[0,0,0,0]}
//     device {...}                          every device reading, as a device settings file
//     ad-settings "..."                     the ad SDK settings file's text ("" when none)
//     ads {"closeWhenWatched":true}
//     consent-settings "..."                the consent SDK settings file's text
//     consent {"scriptAnswers":true}
//     remote-config "..."                   the remote configuration file's text
//     pref {"key":"CCPA","type":"int","value":1}       one per key and type
//     store {"file":"consent_state.json","text":"..."} the SDK stand-ins' state files
//     asset {"path":"LevelsNew/Duskmarch1.json","hash":"..."}   one per asset file
//     assets "3f2a..."                      the hash of them all
//     frames
//     f 0.0166666675                        a frame of this many unscaled seconds; then its lines:
//     focus 0 | app-pause 1 | low-memory | screen W H      before the frame, from the platform
//     key W down | pointer down 0 540 960 | stick 0 1 | pause-request | tap "Play"
//     pressed "Play"                        a control the frame pressed (checked on replay)
//     quit                                  the platform asked the game to quit
//     app-quit                              the run ended and told the game so (headless)
//
// Every value after a header field's name is JSON. Lines are flushed as each frame ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Input.h"

namespace quiverfall::app {

inline constexpr int kRunRecordVersion = 1;

struct RecordedPref {
    std::string key;
    qf::PreferenceType type = qf::PreferenceType::Int;
    std::string text;  // the value as written: a whole number, a float in full precision, a string
    bool operator==(const RecordedPref&) const = default;
};

struct RecordedFile {
    std::string name;
    std::string text;
};

struct RunHeader {
    int version = kRunRecordVersion;
    uint64_t seed = 0;
    std::string startScene;                    // empty when the run started at a level
    std::optional<std::pair<int, int>> level;  // stage, index
    int width = qf::Screen::kDefaultWidth, height = qf::Screen::kDefaultHeight;
    float dpi = 0;
    qf::ScreenInsets safeArea;
    std::string device;      // JSON object of every device reading
    std::string adSettings;  // file texts; empty: the stand-in ran with its defaults / none
    bool adsCloseWhenWatched = true;
    std::string consentSettings;
    bool consentScriptAnswers = true;
    std::string remoteConfig;
    std::vector<RecordedPref> prefs;
    std::vector<RecordedFile> stores;
    std::vector<std::pair<std::string, std::string>> assets;  // path, hash
    std::string assetsHash;
};

// What happens around and in one frame.
struct RecordedFrame {
    float seconds = 0;
    std::vector<std::pair<std::string, int>> platform;  // "focus"/"app-pause" with 0 or 1, "low-memory", "screen"
    int screenWidth = 0, screenHeight = 0;              // with "screen"
    std::vector<qf::AppliedInput> inputs;
    std::vector<std::string> pressed;
    bool quit = false;     // the platform asked the game to quit
    bool appQuit = false;  // the run ended here and told the game it quits (headless runs)
};

// The hash of every file under `root` (paths relative to it, in order) and of them all.
struct AssetHashes {
    std::vector<std::pair<std::string, std::string>> files;
    std::string all;
};
AssetHashes HashAssets(const std::filesystem::path& root);

std::string HeaderText(const RunHeader& header);
std::string FrameText(const RecordedFrame& frame);

// The whole file read back. `error` names the line and the field that is wrong; frames after a
// broken last line of a run cut short (a crash while writing) are dropped with `truncated`.
struct RunFile {
    RunHeader header;
    std::vector<RecordedFrame> frames;
    std::string error;
    // "file:line: what" for each frame line that could not be applied (the replay is not exact).
    std::vector<std::string> unapplied;
    bool truncated = false;
};
RunFile ReadRunFile(const std::filesystem::path& file);

// The store's every key and type, as a recording keeps them.
std::vector<RecordedPref> SnapshotPrefs(const qf::PreferenceStore& store);
void RestorePrefs(qf::PreferenceStore& store, const std::vector<RecordedPref>& prefs);

}  // namespace quiverfall::app
