// A beam visual effect: first a thin aim line along the way the beam will go, with a charging
// sound, so a player sees it coming; then a straight, unlit, stretched bar that grows from the
// start point along that line with the firing sound, holds, fades and goes out, carrying a
// trigger volume along its length so whatever it passes through is touched once per beam. The
// trigger's object carries `tag` (a game gives it the tag its damage rules look for); the aim
// line carries no trigger and hurts nothing.
#pragma once

#include <string>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qf {
class GameObject;
class MeshRenderer;
}  // namespace qf

namespace quiverfall {

class BeamEffect final : public qf::Component {
    QF_COMPONENT(BeamEffect)
public:
    // Authored settings.
    float length = 12;          // world units the beam reaches
    float width = 0.35f;        // world units across
    float growSeconds = 0.15f;  // from nothing to full length
    float holdSeconds = 0.6f;   // at full length and brightness
    float fadeSeconds = 0.3f;   // from full brightness to out
    float aimSeconds = 0;       // the aim line shows this long before the beam (0: no aim)
    qf::Color color{0.45f, 0.85f, 1, 0.85f};
    qf::Color aimColor{1, 0.25f, 0.2f, 0.9f};
    std::string tag = "Beam";
    // Clips of the game's sound set by name, played at the effect (empty: silent).
    std::string chargeSound = "Charge", fireSound = "Beam";

    // Starts a beam at `start` along `direction` (scaled time): the aim, then the beam along the
    // line the aim showed. A call while aiming changes nothing (the warning holds its line). A
    // restart while a beam shows, along the line it shows, is a new beam from the reach the last
    // one had, with no new aim: its timing starts again, and what it passes through is touched
    // again, once, also what the last beam still touched. A restart onto another line (the target
    // moved, or the caster) puts the beam out and aims again first.
    void Shoot(qf::Vector3 start, qf::Vector3 direction);
    // Whether the aim line shows (the beam has not fired yet).
    bool IsAiming() const;
    // Puts the beam out at once.
    void Stop();
    // Whether a beam is showing, and its current length (0 while out).
    bool IsShowing() const;
    float CurrentLength() const { return currentLength; }
    // The object that carries the bar and the trigger (made when first needed), and the aim line.
    qf::GameObject* BeamObject() const;
    qf::GameObject* AimObject() const;

    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(qf::TypeBuilder<BeamEffect>& type);

private:
    void MakeBeam();
    bool OnTheLineShowing(qf::Vector3 start, qf::Vector3 way) const;
    void Place(float along, float alpha);
    void PlaceAim(float alpha);
    void PlaySound(const std::string& clip);
    qf::Routine Run();
    qf::Routine Aim();
    qf::Handle<qf::GameObject> beam, aim;
    qf::Handle<qf::MeshRenderer> renderer, aimRenderer;
    qf::RoutineHandle running;
    qf::Vector3 origin{0};
    qf::Vector3 heading{0, 0, 1};
    float currentLength = 0;
};

}  // namespace quiverfall
