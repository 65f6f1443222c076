// The program around the game: sets up the engine's services from the options, registers the
// scenes and runs the frames in a window or headless.
#pragma once

#include "app/Options.h"

namespace quiverfall::app {

// Runs the program; returns the process exit code.
int Run(const Options& options);

}  // namespace quiverfall::app
