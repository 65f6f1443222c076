// Ties the camera service to the UI: the UI lays out for the screen's size and follows its
// changes, and pins elements over scene objects through the main camera. Called by the
// renderer when it is installed, and by a headless run that has no renderer.
#pragma once

namespace qf {

class Engine;

// Installs the UI system when missing.
void ConnectViewToUi(Engine& engine);

}  // namespace qf
