// An engine service that takes part in the frame (physics, animation, tweens, navigation,
// audio, drawing). Services register with the engine and are called in their phase, in
// ascending `order` within a phase.
#pragma once

namespace qf {

class GameObject;

// Anything the engine keeps alive for the game's whole run (see Engine::EmplaceService).
class Service {
public:
    virtual ~Service() = default;
};

class EngineSystem : public Service {
public:
    virtual int Order() const { return 0; }
    // Platform events at the start of the frame (window, input).
    virtual void BeginFrame() {}
    // One simulation step of `step` seconds, after the per-step calls and step routines;
    // contact notifications are delivered from here.
    virtual void PhysicsStep(float /*step*/) {}
    // After per-frame calls and due routines: animation, tweens and path agents advance.
    virtual void Advance(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // After the after-frame calls.
    virtual void Draw() {}
    // A scene has just been activated (its objects are created and enabled).
    virtual void SceneActivated() {}
    // An object is being destroyed (its components still exist).
    virtual void ObjectDestroyed(GameObject&) {}
};

}  // namespace qf
