// When an attack state's once-a-loop action is due: a volley (or a throw) leaves at the same
// point of every loop of the state's animation, `attackTime` of the way through.
//
// A volley that leaves on time sets the next mark exactly one loop after the mark it reached, so
// the part of a frame by which the clock overshot the mark is not carried into later loops and
// the rate stays playback speed / clip length at any frame rate. A volley held back (the hero
// moving, dead) leaves on the first update at which it may, and the next one a loop after it.
#pragma once

namespace quiverfall {

struct AttackCadence {
    float attackTime = 0.7f;   // fraction of each loop at which the action happens
    float normalizedTime = 0;  // loop position of the next action minus attackTime
    bool delayed = false;      // the due action has been held back at least once

    // On entering the state at normalised time t.
    void Enter(float t) {
        normalizedTime = t;
        delayed = false;
    }
    // At every update of the state, after its time has advanced to t: whether to act now.
    bool Due(float t, bool canAct) {
        if (t < normalizedTime + attackTime) return false;
        if (!canAct) {
            delayed = true;
            return false;
        }
        normalizedTime = delayed ? t + (1.0f - attackTime) : normalizedTime + 1.0f;
        delayed = false;
        return true;
    }
    void Exit() {
        normalizedTime = 0;
        delayed = false;
    }
};

}  // namespace quiverfall
