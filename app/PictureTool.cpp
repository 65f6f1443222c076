/*
 * Sets up a command-line tool and then takes pictures for it: StartPictureTool runs first, setting
 * the assets root and registering the engine types, and TakePicture reports each result under the
 * tool's name.
 */
#include "app/PictureTool.h"

#include <cstdio>

#include "engine/all/EngineTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace quiverfall::app {

std::optional<std::filesystem::path> StartPictureTool(const char* tool, int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", tool);
        return std::nullopt;
    }
    std::filesystem::path dir = argv[1];
    // An existing folder is fine and missing parents are made; a failure throws.
    std::filesystem::create_directories(dir);
    qf::PlatformLog::SetEcho(false);
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    qf::RegisterEngineTypes();
    return dir;
}

bool TakePicture(const char* tool, qf::Engine& engine, const qf::ScreenshotOptions& shot) {
    qf::RunResult r = qf::TakeScreenshot(engine, shot);
    if (!r.ok)
        std::fprintf(stderr, "%s: %s\n", tool, r.error.c_str());
    else
        std::printf("%s: %s\n", tool, shot.path.c_str());
    return r.ok;
}

}  // namespace quiverfall::app
