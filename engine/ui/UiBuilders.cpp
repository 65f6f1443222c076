/*
 * Creates screen elements in code as objects with a RectTransform, then adds an image or text to
 * them. Element does the shared work, and Stretch and Label build on it. WithImage decorates a
 * rectangle that already exists, so its calls can wrap the others.
 */
#include "engine/ui/UiBuilders.h"

namespace qf {

RectTransform* Element(Engine& engine, Transform* parent, const char* name, Vector2 size, Vector2 position,
                       Vector2 anchor) {
    GameObject* o = engine.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* Stretch(Engine& engine, Transform* parent, const char* name) {
    // The size is added to the span between the anchors, so zero size with anchors at opposite
    // corners matches the parent exactly.
    RectTransform* rect = Element(engine, parent, name, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return rect;
}

Image* WithImage(RectTransform* rect, const char* sprite, Color color) {
    auto* image = rect->gameObject->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* Label(Engine& engine, Transform* parent, const char* name, const std::string& text, Vector2 size,
            Vector2 position, float fontSize) {
    auto* label = Element(engine, parent, name, size, position)->gameObject->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

}  // namespace qf
