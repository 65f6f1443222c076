// A beam visual effect: a straight, unlit, stretched bar that grows from a start point along a
// direction, holds, fades and goes out, carrying a trigger volume along its length so whatever
// it passes through is touched once per beam. The trigger's object carries `tag` (a game gives it
// the tag its damage rules look for).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qf {

class GameObject;
class MeshRenderer;
class BoxCollider;
template <class T>
class TypeBuilder;

class BeamEffect final : public Component {
    QF_COMPONENT(BeamEffect)
public:
    // Authored settings.
    float length = 12;          // world units the beam reaches
    float width = 0.35f;        // world units across
    float growSeconds = 0.15f;  // from nothing to full length
    float holdSeconds = 0.6f;   // at full length and brightness
    float fadeSeconds = 0.3f;   // from full brightness to out
    Color color{0.45f, 0.85f, 1, 0.85f};
    std::string tag = "Beam";

    // Starts a beam at `start` along `direction` (scaled time). A restart while a beam shows
    // restarts its timing from the new start and direction; the trigger stays in place, so what
    // it already touches is not touched a second time.
    void Shoot(Vector3 start, Vector3 direction);
    // Puts the beam out at once.
    void Stop();
    // Whether a beam is showing, and its current length (0 while out).
    bool IsShowing() const;
    float CurrentLength() const { return currentLength; }
    // The object that carries the bar and the trigger (made when first needed).
    GameObject* BeamObject() const;

    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<BeamEffect>& type);

private:
    void MakeBeam();
    void Place(float along, float alpha);
    Routine Run();
    Handle<GameObject> beam;
    Handle<MeshRenderer> renderer;
    RoutineHandle running;
    Vector3 origin{0};
    Vector3 heading{0, 0, 1};
    float currentLength = 0;
};

}  // namespace qf
