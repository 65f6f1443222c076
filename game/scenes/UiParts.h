// Small builders for the screens of the splash, menu and loading scenes, in canvas units of the
// portrait reference screen.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilders.h"

namespace quiverfall::ui {

// A screen-space canvas at the given drawing order.
qf::GameObject* ScreenCanvas(qf::Engine& engine, const char* name, int sortingOrder = 0);
// The engine's element, filling element, image and label builders.
using qf::Element;
using qf::Label;
using qf::Stretch;
using qf::WithImage;
// A rounded button with a caption, tappable by `name`.
qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut = nullptr);

}  // namespace quiverfall::ui
