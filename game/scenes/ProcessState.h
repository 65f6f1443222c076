// Everything the game keeps for the whole process, outside any scene: the published instances,
// the switches, the ad clocks and the shared events. A launch starts with their start values;
// ResetProcessState() puts them all back, so a run that follows another (a test) starts as a
// launch does.
#pragma once

namespace quiverfall {

void ResetProcessState();

}  // namespace quiverfall
