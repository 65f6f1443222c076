// What the picture tools for docs/screens (quiverfall_ad_screens, quiverfall_signal_screens)
// share: their command line, `TOOL DIR`, and how a picture is taken off-screen and reported.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/app/RenderApp.h"

namespace qf {
class Engine;
}

namespace quiverfall::app {

// The picture folder of `tool DIR`, made, with the log quiet and the game's content and types
// ready; nothing (after the usage line) when the command line is not that.
std::optional<std::filesystem::path> StartPictureTool(const char* tool, int argc, char** argv);

// Runs `engine` on for `shot.atSeconds` and writes its picture to `shot.path`, then says which
// file was written or why none was.
bool TakePicture(const char* tool, qf::Engine& engine, const qf::ScreenshotOptions& shot);

}  // namespace quiverfall::app
