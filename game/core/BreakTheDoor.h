// A gate the hero kicks down once it is open: the kick stores the win and, a moment later, the
// door's pieces fly apart.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class BreakTheDoor : public qf::Component {
    QF_COMPONENT(BreakTheDoor)
public:
    static void Reflect(qf::TypeBuilder<BreakTheDoor>& t);

    std::vector<qf::Handle<qf::Rigidbody>> doorRigidbody;  // the door's pieces
    float _minForce = 15;                                  // bounds of the push given to each piece (velocity change)
    float _maxForce = 20;
    float doorMovementDelay = 1;        // seconds from the kick to the break (scaled)
    qf::Handle<qf::GameObject> player;  // the hero that touched the door
    qf::Handle<qf::AudioSource> audioSourceKick;
    std::vector<qf::Handle<qf::AudioSource>> audioSourceGates;

    void OnTriggerEnter(qf::Collider& other) override;
    void Update() override;

    // The hero touched the gate: try to store the win, kick (the walk to the exit only after a
    // stored win), break later.
    void Kicked(qf::GameObject& hero);
    // Sends the pieces flying and closes the gate's own collider.
    void DoorMovement();

private:
    void PlayGateSounds();
};

}  // namespace quiverfall
