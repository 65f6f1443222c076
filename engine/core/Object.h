// Handles to engine objects that read as absent once the object is destroyed. Every scene
// object and component carries a life record; a handle shares the record, never the object.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/TypeCast.h"

namespace qf {

class Object;

namespace detail {
// Shared between an object and every handle to it; `target` is cleared on destruction.
struct Life {
    Object* target = nullptr;
};
// While an instantiation copies components, handles to originals are redirected to the copies.
struct HandleRemap {
    virtual ~HandleRemap() = default;
    virtual std::shared_ptr<Life> Find(const Life* original) const = 0;
};
extern thread_local const HandleRemap* activeRemap;
}  // namespace detail

// Base of everything a handle can point at: scene objects and components.
class Object {
public:
    Object() : life(std::make_shared<detail::Life>(detail::Life{this})) {}
    Object(const Object&) : Object() {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): an object's identity is never copied
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life->target = nullptr; }

    const std::shared_ptr<detail::Life>& LifeRecord() const { return life; }

protected:
    // Used by instantiation: the copy takes a life record that was handed out before it existed.
    void AdoptLife(std::shared_ptr<detail::Life> record) {
        life->target = nullptr;
        life = std::move(record);
        life->target = this;
    }
    // The object stops being reachable through handles (destruction has begun).
    void Expire() { life->target = nullptr; }

private:
    friend class Engine;
    std::shared_ptr<detail::Life> life;
};

// A non-owning reference that reads as absent (false, nullptr) once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : cached(target) {
        if (target) life = static_cast<const Object*>(target)->LifeRecord();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : life(other.life), cached(other.Get()) {}
    Handle(const Handle& other) : life(Remapped(other.life)) {
        if (life == other.life) cached = other.cached;
    }
    Handle(Handle&&) noexcept = default;
    Handle& operator=(const Handle& other) {
        if (this != &other) *this = Handle(other);
        return *this;
    }
    Handle& operator=(Handle&&) noexcept = default;

    T* Get() const {
        if (!life || !life->target) return nullptr;
        if (!cached) cached = TypeCast<T>(life->target);
        return cached;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        life.reset();
        cached = nullptr;
    }

private:
    template <class>
    friend class Handle;
    static std::shared_ptr<detail::Life> Remapped(const std::shared_ptr<detail::Life>& l) {
        if (detail::activeRemap && l) {
            if (auto copy = detail::activeRemap->Find(l.get())) return copy;
        }
        return l;
    }
    std::shared_ptr<detail::Life> life;
    mutable T* cached = nullptr;  // resolved lazily: a remapped target may not exist yet
};

}  // namespace qf
