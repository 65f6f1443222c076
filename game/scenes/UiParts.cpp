// The screen builders' parts.
#include "game/scenes/UiParts.h"

namespace quiverfall::ui {

qf::GameObject* ScreenCanvas(qf::Engine& engine, const char* name, int sortingOrder) {
    qf::GameObject* object = engine.CreateGameObject(name);
    auto* canvas = object->AddComponent<qf::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->expand = true;  // a taller phone gets more room, never a squeezed layout
    return object;
}

qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut) {
    qf::RectTransform* rect = Element(engine, parent, name, size, position);
    WithImage(rect, "RoundedRect", color);
    qf::Text* text =
        Label(engine, rect->transform, "Label", caption, size - qf::Vector2(40, 20), {0, 0}, size.y * 0.4f);
    if (captionOut) *captionOut = text;
    return rect->gameObject->AddComponent<qf::Button>();
}

}  // namespace quiverfall::ui
