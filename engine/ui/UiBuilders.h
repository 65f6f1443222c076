// Small builders for screens made in code, in canvas units of the portrait reference screen.
// Kept out of Ui.h on purpose: they take engine types, so a folder with builders of its own
// includes them only where it wants them.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace qf {

// An element of `size` at `position` from the anchor point it is pinned to (the parent's middle
// by default).
RectTransform* Element(Engine& engine, Transform* parent, const char* name, Vector2 size, Vector2 position = {0, 0},
                       Vector2 anchor = {0.5f, 0.5f});
// An element that fills its parent.
RectTransform* Stretch(Engine& engine, Transform* parent, const char* name);
// Sprites by their built-in names ("Panel", "RoundedRect", "Circle"...); "" is a plain rectangle.
Image* WithImage(RectTransform* rect, const char* sprite, Color color = Color::White());
Text* Label(Engine& engine, Transform* parent, const char* name, const std::string& text, Vector2 size,
            Vector2 position, float fontSize);

}  // namespace qf
