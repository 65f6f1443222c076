// The HUD's own icons: pause, home, the music and effects switches on and off, the tutorial's
// pointing hand, the video mark of the revive offer.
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
inline constexpr const char* Video = "HudVideo";  // a play mark in a screen: the offer plays a video
}  // namespace hudsprites

// Draws and registers them; later calls do nothing.
void RegisterHudSprites();

}  // namespace quiverfall
