// Every component type of the engine's services at once, for the executables and the tests and
// benchmarks that load the game's real content, which may name any of them.
#pragma once

namespace qf {

// Registers the types of physics, navigation, animation, tween, particles, audio, render, ui
// and camera; registering again replaces each type with itself, so a second call is harmless.
void RegisterEngineTypes();

}  // namespace qf
