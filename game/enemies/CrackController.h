// The ground crack of the boss's smash: a flat copy of the crack template that opens toward the
// hero from the smash point and is removed 3 s after it was made. Before it opens, a dim red
// strip on the ground shows where it will run, turning with the hero as the crack will.
#pragma once

#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class CrackController : public qf::Component {
    QF_COMPONENT(CrackController)
public:
    static void Reflect(qf::TypeBuilder<CrackController>& t);

    static constexpr float kCrackSeconds = 3;  // a crack's life

    qf::TemplateRef crackPrefab;
    qf::Handle<qf::Transform> position;  // where cracks start
    float scaleDuration = 0.5f;          // seconds the crack takes to open
    qf::Handle<qf::GameObject> crack;    // the crack made last

    // A crack at `p` (at the hero's height), turned toward the hero, opening in x and z.
    void GenerateCrack(qf::Vector3 p);
    // Removes the crack made last, if it is still there.
    void DestroyCrack();
    // Shows where a crack made now would run, for `seconds` (or until the crack opens).
    void ShowPreview(float seconds);
    bool PreviewShown() const { return preview && preview->ActiveSelf(); }

    void Update() override;
    // A boss put away mid-smash leaves no warning behind.
    void OnDisable() override;

private:
    void MakePreview();
    void PlacePreview();
    qf::Vector3 StartPoint() const;
    qf::Handle<qf::GameObject> preview;
    float previewLeft = 0;
};

}  // namespace quiverfall
