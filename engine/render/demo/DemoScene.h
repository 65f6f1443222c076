// A small scene that shows what the renderer and the window can do until the game's own scenes
// exist: lit low-poly objects with shadows, a hero the on-screen joystick (or WASD, the arrow
// keys, a gamepad) steers, a shoot button, a pause button, a health bar and a coin counter.
#pragma once

#include <string>

namespace qf {
class Engine;
}

namespace qf::demo {

// Registers the scene under `name` with the engine's scene manager.
void RegisterDemoScene(Engine& engine, const std::string& name = "RenderDemo");
// Builds the scene's objects into the running scene (what the registered scene does).
void BuildDemoScene();

}  // namespace qf::demo
