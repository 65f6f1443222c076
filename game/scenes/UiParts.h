// The builders' parts for every screen made in code (the splash, the menu, the loading scene and
// the HUD), in canvas units of the portrait reference screen, coloured from game/shared/Palette.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilders.h"
#include "game/shared/Palette.h"

namespace qf {
class AudioSource;
}  // namespace qf

namespace quiverfall::ui {

using namespace quiverfall::palette;

// A screen-space canvas at the given drawing order; a taller phone gets more room.
qf::GameObject* ScreenCanvas(qf::Engine& engine, const char* name, int sortingOrder = 0);
// The engine's element, filling element, image (sprites by their built-in names: "Panel",
// "RoundedRect", "Circle", "Coin"...) and plain label builders.
using qf::Element;
using qf::Label;
using qf::Stretch;
using qf::WithImage;
// A label with a dark rim, so it reads over a bright floor or sky as well as on a panel (the
// HUD's labels).
qf::Text* OutlinedLabel(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& text,
                        qf::Vector2 size, qf::Vector2 position, float fontSize, qf::Vector2 anchor = {0.5f, 0.5f});
// Switches `object` off (built hidden) and returns it.
qf::GameObject* Hidden(qf::GameObject* object);

// Rounded buttons with a caption, tappable by `name`. A text button's plain caption is scaled to
// its height (the splash's and the menu's); an outlined button's caption is outlined at 46 units
// (the HUD's, read over the play), and an empty caption leaves it without one.
qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut = nullptr);
qf::Button* OutlinedButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                           qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Vector2 anchor = {0.5f, 0.5f});
// A round button 150 units across with a 96-unit icon of `sprite` (handed out in `icon`).
qf::Button* IconButton(qf::Engine& engine, qf::Transform* parent, const char* name, const char* sprite,
                       qf::Vector2 position, qf::Image** icon = nullptr, qf::Vector2 anchor = {0.5f, 0.5f});
// A dimmed full-screen layer, built hidden (handed out in `panel`), with a titled dialog box in
// its middle; returns the box.
qf::RectTransform* Dialog(qf::Engine& engine, qf::Transform* parent, const char* name, const char* title,
                          qf::Vector2 size, qf::GameObject** panel);

// A sound source of the game's sound set; a looping one plays from its start.
qf::AudioSource* SoundSource(qf::Engine& engine, const char* name, std::string_view clip, bool loop,
                             qf::Transform* parent = nullptr);

}  // namespace quiverfall::ui
