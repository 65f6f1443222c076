// The HUD's own icons: pause, home, the music and effects switches on and off, the tutorial's
// pointing hand.
#pragma once

namespace quiverfall {

namespace hudsprites {
inline constexpr const char* Pause = "HudPause";
inline constexpr const char* Home = "HudHome";
inline constexpr const char* MusicOn = "HudMusicOn";
inline constexpr const char* MusicOff = "HudMusicOff";
inline constexpr const char* EffectsOn = "HudEffectsOn";
inline constexpr const char* EffectsOff = "HudEffectsOff";
inline constexpr const char* Hand = "HudHand";
}  // namespace hudsprites

// Draws and registers them; later calls do nothing.
void RegisterHudSprites();

}  // namespace quiverfall
