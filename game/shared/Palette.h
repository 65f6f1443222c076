// The game's screen colours, one set for the splash, the menu, the loading screen and the HUD, and
// for the components that colour the controls those screens hold (the menu's switches).
#pragma once

#include "engine/core/Math.h"

namespace quiverfall::palette {

// Titles, headings, coin counts, progress fills, the spinner and the cleared card.
inline constexpr qf::Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
// The go-ahead buttons (Play, Resume, Retry, Revive) and a switch that is on.
inline constexpr qf::Color kGreen{0.2f, 0.62f, 0.32f, 1.0f};
// The buttons that lead from a level to the menu (Home, Menu).
inline constexpr qf::Color kBlue{0.22f, 0.45f, 0.85f, 1.0f};
// The confirmation to leave for home, and a boss's health.
inline constexpr qf::Color kRed{0.78f, 0.24f, 0.22f, 1.0f};
// The angel's attack choice and the owned abilities' badge.
inline constexpr qf::Color kOrange{0.95f, 0.5f, 0.2f, 0.95f};
// The menu's quiet buttons (Settings, the privacy policy, the withdrawal).
inline constexpr qf::Color kSlate{0.26f, 0.3f, 0.42f, 1};
// Text on the dark screens of the splash, the menu and the loading scene.
inline constexpr qf::Color kPale{0.85f, 0.86f, 0.92f, 1};
// The dusk sky behind the title: the night above a violet horizon.
inline constexpr qf::Color kNight{0.07f, 0.08f, 0.14f, 1};
inline constexpr qf::Color kDusk{0.2f, 0.14f, 0.28f, 1};
// Opaque dialog boxes and the icon buttons' discs.
inline constexpr qf::Color kShadeSolid{0.12f, 0.13f, 0.2f, 1.0f};
// Boxes laid over the play: the hints, the start and angel banners, the pause panel's coin box.
inline constexpr qf::Color kShade{0.08f, 0.09f, 0.14f, 0.75f};
// The top bar's groups, the boss bar, the gate banner and the menu's coin box: readable over a
// bright floor.
inline constexpr qf::Color kBarShade{0.08f, 0.09f, 0.14f, 0.88f};
// The empty part of a progress or health bar.
inline constexpr qf::Color kTrack{0.05f, 0.06f, 0.1f, 0.8f};

}  // namespace quiverfall::palette
