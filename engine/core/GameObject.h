// A scene object: name, tag, layer, active flag, a transform and the components attached to it.
// Objects are owned by the engine; everything else refers to them through handles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace qf {

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform;  // always the first component

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activating runs the created (first time only) and enabled calls of every component that
    // becomes active before it returns; deactivating runs the disabled calls and stops routines.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // A template is an asset: never active, never found by scene lookups.
    bool IsTemplate() const { return isTemplate; }
    bool IsPersistent() const { return persistent; }
    bool IsDestroyed() const { return destroyed; }
    // Destroy() without a delay was called: the object goes at the end of this frame.
    bool IsDestroyQueued() const { return destroyQueued || destroyed; }

    // Adds a component. On an active object it is created and enabled before this returns;
    // `configure` runs first, so fields can be set before Awake sees them.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T, class Configure>
    T* AddComponentWith(Configure&& configure) {
        auto c = std::make_unique<T>();
        configure(*c);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    // The component of type T on this object, added first when there is none.
    template <class T>
    T* GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) return existing;
        return AddComponent<T>();
    }

    // Lookups by concrete type, base class or interface. The "InChildren" searches include this
    // object; inactive objects are skipped unless includeInactive is set.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = TypeCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children())
            if (auto* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    GameObject* Parent() const;

private:
    friend class Engine;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform->Children()) child->gameObject->CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // becomes true once the engine activates it
    bool isTemplate = false;
    bool persistent = false;
    bool destroyed = false;
    bool destroyQueued = false;
    uint64_t sceneOrder = 0;  // creation order, for lookups and scene teardown
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

}  // namespace qf
