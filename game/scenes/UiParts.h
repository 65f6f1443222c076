// Small builders for the screens of the splash, menu and loading scenes, in canvas units of the
// portrait reference screen.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace quiverfall::ui {

// A screen-space canvas at the given drawing order.
qf::GameObject* ScreenCanvas(qf::Engine& engine, const char* name, int sortingOrder = 0);
qf::RectTransform* Element(qf::Engine& engine, qf::Transform* parent, const char* name, qf::Vector2 size,
                           qf::Vector2 position = {0, 0}, qf::Vector2 anchor = {0.5f, 0.5f});
// Fills its parent.
qf::RectTransform* Stretch(qf::Engine& engine, qf::Transform* parent, const char* name);
// Sprites by their built-in names ("Panel", "RoundedRect", "Circle"...); "" is a plain rectangle.
qf::Image* WithImage(qf::RectTransform* rect, const char* sprite, qf::Color color = qf::Color::White());
qf::Text* Label(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& text, qf::Vector2 size,
                qf::Vector2 position, float fontSize);
// A rounded button with a caption, tappable by `name`.
qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut = nullptr);

}  // namespace quiverfall::ui
