// The parsed form of a controller asset, shared read-only by every animator that plays it.
// Names are resolved to indices at load, so the per-frame work compares integers only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Methods.h"

namespace qf::animation {

enum class ParameterType { Float, Int, Bool, Trigger };

struct Parameter {
    std::string name;
    int id = 0;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, TriggerSet };

struct Condition {
    int parameter = -1;  // index into ControllerAsset::parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct Transition {
    int destination = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    // Normalised time at which the transition may fire. Below 1 it is offered again at the same
    // point of every later loop; from 1 up it is offered once, when that time is reached.
    float exitTime = 1;
    float offset = 0;                  // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct ClipEvent {
    float time = 0;  // seconds into the clip
    std::string method;
    MethodArg argument;
};

struct HookAttachment {
    std::string type;
    std::vector<std::pair<std::string, MethodArg>> fields;
};

struct State {
    std::string name;
    int nameHash = 0;
    std::string clip;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;        // a float parameter multiplying `speed`, or -1
    std::vector<ClipEvent> events;  // sorted by time
    std::vector<Transition> transitions;
    std::vector<HookAttachment> hooks;
};

struct ControllerAsset {
    std::string name;
    std::string source;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
    int defaultState = 0;

    int FindParameter(int id) const {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].id == id) return static_cast<int>(i);
        return -1;
    }
    int FindState(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }

    // Reports of content mismatches are made once per controller, not once per frame.
    mutable std::vector<int> reportedParameters;
    mutable std::vector<const ClipEvent*> reportedEvents;
};

}  // namespace qf::animation
