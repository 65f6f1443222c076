// The player's comfort settings from the menu, kept in the preference store under the game's own
// keys: a softer camera shake, and a layout for the left hand (the pause button and the steering
// hint on the other side).
#pragma once

namespace quiverfall::settings {

inline constexpr const char* kReducedShakeKey = "QuiverfallReducedShake";
inline constexpr const char* kLeftHandedKey = "QuiverfallLeftHanded";

// How much of a requested shake the camera gives with the reduced shake on.
inline constexpr float kReducedShakeShare = 0.25f;

bool ReducedShake();
void SetReducedShake(bool on);
bool LeftHanded();
void SetLeftHanded(bool on);

}  // namespace quiverfall::settings
