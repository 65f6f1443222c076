// Scene objects: construction with their transform, activation and attaching components.
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace qf {

// Gives a scene object its transform as first component, wired here without Attach, so
// construction needs no running engine; later components and active changes go through the engine.
GameObject::GameObject(std::string name_) : name(std::move(name_)) {
    auto t = std::make_unique<Transform>();
    transform = t.get();
    t->gameObject = this;
    t->transform = transform;
    t->awoken = true;
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (Engine::Exists())
        Engine::Current().SetObjectActive(*this, value);
    else
        activeSelf = value;
}

GameObject* GameObject::Parent() const {
    Transform* p = transform->GetParent();
    return p ? p->gameObject : nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = transform;
    components.push_back(std::move(c));
    // Comes last: on an active object this can already run the component's Awake, which needs the
    // back pointers and its place in the list.
    Engine::Current().OnComponentAttached(*this, *raw);
    return raw;
}

}  // namespace qf
