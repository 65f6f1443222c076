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

qf::RectTransform* Element(qf::Engine& engine, qf::Transform* parent, const char* name, qf::Vector2 size,
                           qf::Vector2 position, qf::Vector2 anchor) {
    qf::GameObject* o = engine.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<qf::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

qf::RectTransform* Stretch(qf::Engine& engine, qf::Transform* parent, const char* name) {
    qf::RectTransform* rect = Element(engine, parent, name, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return rect;
}

qf::Image* WithImage(qf::RectTransform* rect, const char* sprite, qf::Color color) {
    auto* image = rect->gameObject->AddComponent<qf::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

qf::Text* Label(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& text, qf::Vector2 size,
                qf::Vector2 position, float fontSize) {
    auto* label = Element(engine, parent, name, size, position)->gameObject->AddComponent<qf::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut) {
    qf::RectTransform* rect = Element(engine, parent, name, size, position);
    WithImage(rect, "RoundedRect", color);
    qf::Text* text = Label(engine, rect->transform, "Label", caption, size - qf::Vector2(40, 20), {0, 0}, size.y * 0.4f);
    if (captionOut) *captionOut = text;
    return rect->gameObject->AddComponent<qf::Button>();
}

}  // namespace quiverfall::ui
