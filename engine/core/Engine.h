// The engine: owns every scene object, runs the frame and keeps time.
//
// A frame, in this order: platform events; pending scene activation; first runs (Start); physics
// steps (each: per-step calls, routines waiting for a step, one simulation step, contact calls);
// per-frame calls; due routines and delayed calls; animation, tweens and path agents advance;
// after-frame calls; drawing; end-of-frame routines; deferred destroys.
//
// Physics steps come from accumulated scaled time in fixed steps of 0.02 s (none while the time
// scale is 0); a frame feeds at most 1/3 s. Headless runs use a virtual clock of 1/60 s a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace qf {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    // The running engine (exactly one at a time).
    static Engine& Current();
    static bool Exists();

    // Objects. New objects are active; while a scene is being built their created and enabled
    // calls wait until the whole scene exists, in creation order.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A deep copy of an object or template, with references inside it redirected to the copy.
    // Position, rotation and parent are applied before the copy's created and enabled calls.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // An inactive, never-found copy that serves as a template for later instantiation.
    GameObject* CreateTemplate(std::string name);
    // Deferred to the end of the frame (or after a scaled delay); children go too.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // The object (a root) survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Lookups over live, non-template objects in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects)
            if (Findable(*o, includeInactive))
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects)
            if (Findable(*o, includeInactive))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    size_t ObjectCount() const { return objects.size(); }

    // Scene building: between these, new objects are not activated; EndBuild activates every
    // object created since BeginBuild in creation order (parents before children), including
    // those made under an object that was already live.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth > 0; }

    // Frames.
    void RunFrame(float unscaledDeltaTime);
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Runs 1/60 s frames until `seconds` of real (unscaled) time have passed.
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
    // Runs frames until the condition holds or maxSeconds of real time have passed.
    bool StepUntil(const std::function<bool()>& condition, float maxSeconds = 30, float frameSeconds = 1.0f / 60.0f);

    TimeState& GetTime() { return time; }
    const TimeState& GetTime() const { return time; }
    RoutineScheduler& Routines() { return routines; }
    SceneManager& Scenes() { return scenes; }

    // Services taking part in the frame. The engine does not own them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* GetSystem() const {
        for (auto* s : systems)
            if (auto* t = TypeCast<T>(s)) return t;
        return nullptr;
    }
    // Owned services, kept alive as long as the engine.
    template <class T, class... Args>
    T& EmplaceService(Args&&... args) {
        static_assert(std::is_base_of_v<Service, T>, "a service derives from qf::Service");
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services.push_back(s);
        if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(&ref);
        return ref;
    }
    template <class T>
    T* GetService() const {
        for (auto& s : services)
            if (auto* t = TypeCast<T>(s.get())) return t;
        return nullptr;
    }

    // Application notifications, delivered to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // Delayed calls (used by Component::Invoke).
    void ScheduleCall(Component& owner, std::string name, float delay, std::function<void()> call);
    void CancelCalls(const Component& owner, std::string_view name);
    void CancelCalls(const Component& owner);
    bool HasCall(const Component& owner, std::string_view name) const;
    bool HasCall(const Component& owner) const;

    // Engine internals used by GameObject and Component.
    void OnComponentAttached(GameObject& object, Component& component);
    void OnComponentEnabledChanged(Component& component, bool enabled);
    void SetObjectActive(GameObject& object, bool active);
    void OnParentChanged(GameObject& object);

private:
    friend class SceneManager;
    struct DelayedCall {
        Component* owner;
        std::weak_ptr<detail::Life> ownerLife;
        std::string name;
        double due;
        uint64_t frame;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingDestroy {
        std::weak_ptr<detail::Life> target;
        double due;
        bool isObject;
    };

    bool Findable(const GameObject& o, bool includeInactive) const {
        return !o.isTemplate && !o.destroyQueued && (includeInactive || o.activeInHierarchy);
    }
    GameObject* NewObject(std::string name, Transform* parent, bool asTemplate);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    size_t PushChildren(const GameObject& object);  // onto treeWalk; returns where they begin
    void RefreshActive(GameObject& object);
    void AwakeAndEnable(Component& c);
    void Disable(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunPhysics();
    void RunDelayedCalls();
    void RunDeferredDestroys();
    void DestroyMany(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component& component);
    void PurgeDestroyed();
    bool PendingBuild(const GameObject& o) const;
    void NotifySceneActivated();
    void Dispatch(std::vector<Component*>& list, uint8_t bit, void (Component::*call)());
    void CompactDispatch();
    GameObject* CloneTree(const GameObject& original, Transform* parent, bool asTemplate);
    void DestroyScene();
    // Roots of the running scene: not persistent, not templates, not destroyed.
    std::vector<GameObject*> SceneRoots() const;

    static Engine* current;
    TimeState time;
    RoutineScheduler routines;
    SceneManager scenes;
    std::vector<std::unique_ptr<GameObject>> objects;            // creation order
    std::vector<std::unique_ptr<GameObject>> graveyard;          // destroyed this frame
    std::vector<std::unique_ptr<Component>> componentGraveyard;  // destroyed this frame
    int buildDepth = 0;
    uint64_t buildStartOrder = 0;
    int dispatching = 0;
    uint64_t nextOrder = 1;
    std::vector<Component*> startQueue, fixedList, updateList, lateList;
    bool dispatchDirty = false;
    std::vector<DelayedCall> delayedCalls;
    // The children an activation walk visits, copied (a call may re-parent them) onto one reused
    // stack instead of a fresh list per object.
    std::vector<Transform*> treeWalk;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<EngineSystem*> systems;
    std::vector<std::shared_ptr<Service>> services;
    bool quitRequested = false;
};

}  // namespace qf
