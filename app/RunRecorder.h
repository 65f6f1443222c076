// --record FILE: writes the run as it plays, in the window, headless or with the bot. The file
// is opened before anything plays (a path that cannot be written stops the run at once); the
// header is completed and written in the first frame, once the window has measured the screen,
// and every frame's block is flushed as the frame ends, so a crash keeps everything before it.
#pragma once

#include <cstdio>
#include <string>

#include "app/RunRecord.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace quiverfall::app {

// Every device reading now, as a device settings file writes them.
std::string DeviceReadingsJson();
// Makes the readings of `json` (as DeviceReadingsJson gives them) the device's for the run.
void HoldDeviceReadings(const std::string& json);

class RunRecorder final : public qf::EngineSystem {
public:
    // The file to record into; null with `error` set when it cannot be written.
    static FILE* Open(const std::string& path, std::string& error);
    // Takes the file over.
    RunRecorder(FILE* file, RunHeader header);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The preference store's content before the first frame.
    void SetStartingPrefs(std::vector<RecordedPref> prefs) { header.prefs = std::move(prefs); }

    // First in every phase: it marks where the frame begins, and writes what the frame did once
    // everything else is done with it.
    int Order() const override { return -1000; }
    // The run ends and tells the game it quits, outside the platform's events.
    void NoteApplicationQuit() { Write("app-quit\n"); }
    void BeginFrame() override;
    void Draw() override;

private:
    void Write(const std::string& text);

    FILE* file;
    RunHeader header;
    RecordedFrame frame;
    bool headerWritten = false;
    bool inFrame = false;
    int screenWidth = 0, screenHeight = 0;
    qf::ListenerId focus = 0, pause = 0, lowMemory = 0, quit = 0;
};

}  // namespace quiverfall::app
