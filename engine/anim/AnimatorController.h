#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationLibrary;

enum class AnimatorParameterType { Bool, Trigger, Float };

// An animator's state machine, read from content/animations/<name>.json:
//   {"layer": "Base Layer",
//    "parameters": [{"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
//                   {"name": "Speed", "type": "float", "default": 1}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "animations/clips/idle.json", "speed": 1}, {"name": "Run"}],
//    "transitions": [{"from": "Idle", "to": "Run", "duration": 0.1,
//                     "conditions": [{"parameter": "Run", "is": true}]},
//                    {"from": "Any State", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1}]}
// A state is addressed by its full path "<layer>.<state>". Conditions: a bool "is" true or
// false; a trigger is set; a float "greater" or "less" than a number. "exitTime" (a fraction of
// the state's clip) holds a transition until the state has played that far. "duration" is the
// cross-fade in seconds (default 0.1). A state without a clip holds the pose.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float defaultValue = 0;
    };
    struct State {
        std::string name;
        std::string fullPath;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        std::vector<int> trackTargets;  // per clip track: index into Paths()
    };
    enum class Test { IsTrue, IsFalse, IsSet, Greater, Less };
    struct Condition {
        int parameter;
        Test test;
        float threshold = 0;
    };
    struct Transition {
        int from;  // kAnyState for the any-state transitions
        int to;
        float duration = 0.1f;
        float exitTime = -1;  // negative: none
        std::vector<Condition> conditions;
    };
    static constexpr int kAnyState = -1;

    // Reads a controller; clips are fetched through `library`. Throws ContentError naming
    // `label`, the state or transition and the field at fault.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& label,
                                                           AnimationLibrary& library);

    const std::string& Label() const { return label_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    // Every object path that a clip of this controller animates.
    const std::vector<std::string>& Paths() const { return paths_; }
    int DefaultState() const { return defaultState_; }

    int FindParameter(std::string_view name) const;
    // By full path ("Base Layer.Floating") or by state name.
    int FindState(std::string_view path) const;

private:
    std::string label_;
    std::string layer_ = "Base Layer";
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> paths_;
    int defaultState_ = 0;
};

}  // namespace engine
