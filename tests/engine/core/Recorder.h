// A component that writes every lifecycle call it gets into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace qf::testing {

using Journal = std::vector<std::string>;

// Turns lifecycle calls into "label.call" entries in a journal that several recorders can share,
// so a test can check which calls came and in what order. The hooks for Awake, Start and Update
// run after the entry is written, so whatever a hook causes is logged behind it.
class Recorder : public Component {
    QF_COMPONENT(Recorder)
public:
    Journal* journal = nullptr;
    std::string label;
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// Sets the journal and label inside the callback so that Awake is already logged. The journal is
// kept by address and must outlive the recorder's calls.
inline Recorder* AddRecorder(GameObject* o, Journal& j, std::string label) {
    return o->AddComponentWith<Recorder>([&](Recorder& r) {
        r.journal = &j;
        r.label = std::move(label);
    });
}

}  // namespace qf::testing
