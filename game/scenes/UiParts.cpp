// The screen builders' parts.
#include "game/scenes/UiParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"

namespace quiverfall::ui {

// The canvas is made without a parent, so each screen is its own root and sortingOrder alone says
// which one is drawn over another.
qf::GameObject* ScreenCanvas(qf::Engine& engine, const char* name, int sortingOrder) {
    qf::GameObject* object = engine.CreateGameObject(name);
    auto* canvas = object->AddComponent<qf::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->expand = true;  // a taller phone gets more room, never a squeezed layout
    return object;
}

// The text component goes on the element's own object, so moving or hiding the label's object
// takes the text and its rim along.
qf::Text* OutlinedLabel(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& text,
                        qf::Vector2 size, qf::Vector2 position, float fontSize, qf::Vector2 anchor) {
    auto* label = Element(engine, parent, name, size, position, anchor)->gameObject->AddComponent<qf::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->outlineWidth = 0.06f;
    return label;
}

// Handing the same pointer back lets a builder hide an object and store it in one expression, as
// Dialog does.
qf::GameObject* Hidden(qf::GameObject* object) {
    object->SetActive(false);
    return object;
}

namespace {

// The rounded body of a button; the caption is made between the body's image and the button, in
// the order every button of the game was made.
template <class MakeCaption>
qf::Button* RoundedButton(qf::Engine& engine, qf::Transform* parent, const char* name, qf::Vector2 size,
                          qf::Vector2 position, qf::Color color, qf::Vector2 anchor, MakeCaption makeCaption) {
    // makeCaption is called before this function returns and is not kept, so the callers' lambdas
    // may capture their arguments by reference. The caption becomes a child of the body and moves
    // with it.
    qf::RectTransform* rect = Element(engine, parent, name, size, position, anchor);
    WithImage(rect, "RoundedRect", color);
    makeCaption(rect->transform);
    return rect->gameObject->AddComponent<qf::Button>();
}

}  // namespace

qf::Button* TextButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                       qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Text** captionOut) {
    return RoundedButton(engine, parent, name, size, position, color, {0.5f, 0.5f}, [&](qf::Transform* body) {
        qf::Text* text = Label(engine, body, "Label", caption, size - qf::Vector2(40, 20), {0, 0}, size.y * 0.4f);
        if (captionOut) *captionOut = text;
    });
}

// The font does not follow the button's size, so a low or narrow button needs a short caption.
// With an empty caption no "Label" child exists to be looked up.
qf::Button* OutlinedButton(qf::Engine& engine, qf::Transform* parent, const char* name, const std::string& caption,
                           qf::Vector2 size, qf::Vector2 position, qf::Color color, qf::Vector2 anchor) {
    return RoundedButton(engine, parent, name, size, position, color, anchor, [&](qf::Transform* body) {
        if (!caption.empty()) OutlinedLabel(engine, body, "Label", caption, size - qf::Vector2(20, 10), {0, 0}, 46);
    });
}

qf::Button* IconButton(qf::Engine& engine, qf::Transform* parent, const char* name, const char* sprite,
                       qf::Vector2 position, qf::Image** icon, qf::Vector2 anchor) {
    qf::RectTransform* rect = Element(engine, parent, name, {150, 150}, position, anchor);
    WithImage(rect, "Circle", kShadeSolid);
    qf::Image* image = WithImage(Element(engine, rect->transform, "Icon", {96, 96}), sprite);
    // The icon lies over the middle of the circle; as a raycast target it would take the taps
    // meant for the button's own object.
    image->raycastTarget = false;
    if (icon) *icon = image;
    return rect->gameObject->AddComponent<qf::Button>();
}

// The title hangs from the top edge: in a box 800 high its centre is 310 above the middle and its
// 110-unit frame ends 35 below the edge. panel is written without a check, so it must not be null,
// unlike icon and captionOut. Show the dialog by activating panel, not the returned box, which
// stays inside the hidden layer.
qf::RectTransform* Dialog(qf::Engine& engine, qf::Transform* parent, const char* name, const char* title,
                          qf::Vector2 size, qf::GameObject** panel) {
    qf::RectTransform* layer = Stretch(engine, parent, name);
    WithImage(layer, "", qf::Color(0, 0, 0, 0.55f));
    qf::RectTransform* box = Element(engine, layer->transform, "Box", size);
    WithImage(box, "Panel", kShadeSolid);
    OutlinedLabel(engine, box->transform, "Title", title, {size.x - 60, 110}, {0, size.y * 0.5f - 90}, 72);
    *panel = Hidden(layer->gameObject);
    return box;
}

qf::AudioSource* SoundSource(qf::Engine& engine, const char* name, std::string_view clip, bool loop,
                             qf::Transform* parent) {
    auto* source = engine.CreateGameObject(name, parent)->AddComponent<qf::AudioSource>();
    source->clip = qf::SoundBank::Game().Find(clip);
    source->loop = loop;
    // A source that does not loop stays silent until something plays it.
    source->playOnAwake = loop;
    return source;
}

}  // namespace quiverfall::ui
