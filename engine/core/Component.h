// A component: the unit of behaviour attached to a scene object. The engine calls its lifecycle
// operations in a fixed order (see Engine.h): created, enabled, first run, per physics step, per
// frame, after every frame, contacts, disabled, destroyed, and the application's pause, focus and
// quit. Components own their routines and delayed calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qf {

class GameObject;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics

// Gives a component class its copy operation and type name. Place it first in the class body:
//     class Door : public qf::Component { QF_COMPONENT(Door) public: ... };
#define QF_COMPONENT(Type)                                    \
public:                                                       \
    std::unique_ptr<::qf::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                 \
    }                                                         \
    std::string_view TypeName() const override {              \
        return #Type;                                         \
    }                                                         \
    static constexpr std::string_view StaticTypeName() {      \
        return #Type;                                         \
    }                                                         \
                                                              \
private:

class Component : public Object {
public:
    Component() = default;
    // Copies carry the authored state only: no owner, routines or delayed calls.
    Component(const Component& other) : Object(other), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual std::string_view TypeName() const = 0;

    // The object this component is on, and its transform; set before Awake, valid for the
    // component's whole life.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool IsEnabled() const { return enabled; }
    // Disabling calls OnDisable (when the object is active) but keeps routines running.
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }
    // Destroy() without a delay was called: the component goes at the end of this frame, and
    // services should not call it meanwhile (contacts of the same physics step, say).
    bool IsDestroyQueued() const { return destroyQueued || destroyed; }

    // Lifecycle. The defaults do nothing; a class that does not override a per-step or per-frame
    // call is dropped from that dispatch list after its first call.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts. The defaults do nothing and mark the call unanswered, so the physics stops
    // delivering it to this component.
    virtual void OnTriggerEnter(Collider&);
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&);
    virtual void OnCollisionEnter(const Collision&);
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&);
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Routines: run at once up to the first wait. Stopped by deactivation or destruction.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by name, in scaled seconds. They survive deactivation; destruction and
    // CancelInvoke end them. Duplicates of one name are independent.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    // Calls the method registered under `method` for this component's type (see Methods.h).
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Lookups on the own object (by concrete type, base class or interface).
    template <class T>
    T* GetComponent() const;
    const std::string& Name() const;

    // The contact calls, in the order above: trigger enter, stay, exit, collision enter, stay, exit.
    enum class ContactCall : uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };
    // False once the class has shown it does not answer the call (its default ran).
    bool Answers(ContactCall call) const { return !((unansweredContacts >> static_cast<int>(call)) & 1u); }
    std::string_view Tag() const;
    bool CompareTag(std::string_view tag) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    uint32_t routinesListed = 0;  // routines it started that the scheduler still lists
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool live = false;  // enabled and on an active object, as last reported to it
    bool destroyed = false;
    bool destroyQueued = false;
    uint8_t dispatchMask = 0;        // which per-step/frame lists hold it
    uint8_t unansweredContacts = 0;  // one bit per ContactCall
};

}  // namespace qf
