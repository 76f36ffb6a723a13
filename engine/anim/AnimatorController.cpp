/*
 * Turns a controller's JSON into a read-only state machine in which names have been replaced by
 * indices. Parse works in dependency order, layer, parameters, states, default state, transitions,
 * because full paths need the layer, and transitions look up states and parameters that are
 * already stored. The helpers check a value's kind before it is read and report through Fail, with
 * a location string that grows more precise as names become known. A failed check leaves Parse by
 * exception, so no half-built controller is returned.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimationLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/assets/JsonNumber.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Marked noreturn so that code after a failed check can assume the check passed, without a return
// of its own.
[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw ContentError(where + ": " + message);
}

// Comes before contains and value on the same node, because nlohmann's value throws its own type
// error on anything but an object. A misspelt member such as "exitime" fails here instead of
// leaving the default silently in force.
void CheckMembers(const Json& j, const std::string& where, std::initializer_list<std::string_view> known) {
    if (!j.is_object()) Fail(where, "expected an object, got " + JsonExcerpt(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(where + ": field '" + it.key() + "'", "unknown member (" + list + ")");
        }
}

// Callers pass a null default for an absent member, so a missing, empty or non-string name ends in
// the same message.
std::string String(const Json& j, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty()) Fail(where, "expected a name");
    return j.get<std::string>();
}

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number, got " + JsonExcerpt(j));
    // Tested before the conversion: a double such as 1e300 has no finite float to become.
    if (!FitsFloat(j)) Fail(where, "the number " + JsonExcerpt(j) + " is beyond the float range");
    return j.get<float>();
}

}  // namespace

// Returns the position in declaration order, or -1. Parse uses the -1 both to detect duplicates
// while the list is still filling and to reject unknown names.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// With the layer "Base Layer", "Idle" and "Base Layer.Idle" give the same index. The result is -1
// when nothing matches, which is also the value of kAnyState, so callers must tell the two apart
// themselves.
int AnimatorController::FindState(std::string_view path) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].fullPath == path || states_[i].name == path) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& j, const std::string& label,
                                                                    AnimationLibrary& library) {
    CheckMembers(j, label, {"layer", "parameters", "defaultState", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->label_ = label;
    // Must be settled before the states are read, since each fullPath is built from it once and
    // not updated later.
    if (j.contains("layer")) c->layer_ = String(j["layer"], label + ": field 'layer'");

    if (j.contains("parameters")) {
        const Json& list = j["parameters"];
        if (!list.is_array()) Fail(label + ": field 'parameters'", "expected an array");
        for (const Json& p : list) {
            std::string where = label + ": parameter";
            CheckMembers(p, where, {"name", "type", "default"});
            Parameter parameter;
            parameter.name = String(p.value("name", Json()), where + ": field 'name'");
            where = label + ": parameter '" + parameter.name + "'";
            // Looked up before the push_back below; afterwards the parameter would find itself.
            if (c->FindParameter(parameter.name) >= 0) Fail(where, "declared twice");
            std::string type = p.value("type", "");
            if (type == "bool")
                parameter.type = AnimatorParameterType::Bool;
            else if (type == "trigger")
                parameter.type = AnimatorParameterType::Trigger;
            else if (type == "float")
                parameter.type = AnimatorParameterType::Float;
            else
                Fail(where + ": field 'type'", "expected \"bool\", \"trigger\" or \"float\"");
            // Defaults share one float field: true is stored as 1 and false as 0. A trigger that
            // gives a default is refused whatever the value.
            if (p.contains("default")) {
                const Json& d = p["default"];
                if (parameter.type == AnimatorParameterType::Float)
                    parameter.defaultValue = Number(d, where + ": field 'default'");
                else if (parameter.type == AnimatorParameterType::Bool && d.is_boolean())
                    parameter.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else
                    Fail(where + ": field 'default'", "a bool takes true or false; a trigger has no default");
            }
            c->parameters_.push_back(std::move(parameter));
        }
    }

    // At least one state is required because defaultState_ starts at 0 and has to be a valid index
    // when the file names no default.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        Fail(label + ": field 'states'", "expected a non-empty array of states");
    for (const Json& s : j["states"]) {
        std::string where = label + ": state";
        CheckMembers(s, where, {"name", "clip", "speed"});
        State state;
        state.name = String(s.value("name", Json()), where + ": field 'name'");
        state.fullPath = c->layer_ + "." + state.name;
        where = label + ": state '" + state.name + "'";
        if (c->FindState(state.name) >= 0) Fail(where, "declared twice");
        if (s.contains("speed")) state.speed = Number(s["speed"], where + ": field 'speed'");
        if (s.contains("clip")) {
            std::string clipPath = String(s["clip"], where + ": field 'clip'");
            // The library's error knows the clip but not who asked for it, so it is thrown again
            // with the state and field in front.
            try {
                state.clip = library.Clip(clipPath);
            } catch (const ContentError& e) {
                Fail(where + ": field 'clip'", e.what());
            }
            // Gathers the distinct paths of all clips and records where each track's path sits. If
            // one clip animates A and B and the next B and C, paths_ becomes A, B, C and the
            // trackTargets are 0, 1 and 1, 2. The index is taken after the insert, from the
            // iterator it returned, because growing the vector invalidates older ones.
            for (const AnimationClip::Track& track : state.clip->Tracks()) {
                auto it = std::find(c->paths_.begin(), c->paths_.end(), track.path);
                if (it == c->paths_.end()) it = c->paths_.insert(c->paths_.end(), track.path);
                state.trackTargets.push_back(static_cast<int>(it - c->paths_.begin()));
            }
        }
        c->states_.push_back(std::move(state));
    }
    // Resolved after the loop, so the default may be any state in the list; without the member the
    // first state is used.
    if (j.contains("defaultState")) {
        std::string name = String(j["defaultState"], label + ": field 'defaultState'");
        c->defaultState_ = c->FindState(name);
        if (c->defaultState_ < 0) Fail(label + ": field 'defaultState'", "unknown state '" + name + "'");
    }

    if (j.contains("transitions")) {
        const Json& list = j["transitions"];
        if (!list.is_array()) Fail(label + ": field 'transitions'", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& t = list[i];
            std::string where = label + ": transition " + std::to_string(i);
            CheckMembers(t, where, {"from", "to", "duration", "exitTime", "conditions"});
            Transition transition;
            std::string from = String(t.value("from", Json()), where + ": field 'from'");
            std::string to = String(t.value("to", Json()), where + ": field 'to'");
            // "Any State" is a reserved word here, not looked up among the states.
            transition.from = from == "Any State" ? kAnyState : c->FindState(from);
            transition.to = c->FindState(to);
            // An unknown name also yields -1, so without this test a typing error would turn into
            // an any-state transition.
            if (from != "Any State" && transition.from < 0)
                Fail(where + ": field 'from'", "unknown state '" + from + "'");
            if (transition.to < 0) Fail(where + ": field 'to'", "unknown state '" + to + "'");
            if (t.contains("duration"))
                transition.duration = std::max(0.0f, Number(t["duration"], where + ": field 'duration'"));
            // A negative exitTime means "none" in the struct, so a negative number from the file
            // is raised to 0: -0.5 becomes an exit time of 0, not an absent one.
            if (t.contains("exitTime"))
                transition.exitTime = std::max(0.0f, Number(t["exitTime"], where + ": field 'exitTime'"));
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) Fail(where + ": field 'conditions'", "expected an array");
                for (const Json& k : t["conditions"]) {
                    std::string at = where + ": condition";
                    CheckMembers(k, at, {"parameter", "is", "greater", "less"});
                    std::string name = String(k.value("parameter", Json()), at + ": field 'parameter'");
                    // IsSet is the test for triggers, whose case below leaves it as it is; the
                    // other two types replace it.
                    Condition condition{c->FindParameter(name), Test::IsSet};
                    if (condition.parameter < 0) Fail(at + ": field 'parameter'", "unknown parameter '" + name + "'");
                    // The declared type of the parameter, not the members present, decides what a
                    // condition may contain.
                    switch (c->parameters_[static_cast<size_t>(condition.parameter)].type) {
                        case AnimatorParameterType::Bool:
                            if (!k.contains("is") || !k["is"].is_boolean())
                                Fail(at + " on '" + name + "'", "a bool condition takes \"is\": true or false");
                            condition.test = k["is"].get<bool>() ? Test::IsTrue : Test::IsFalse;
                            break;
                        case AnimatorParameterType::Trigger:
                            // The parameter member was already required above, so a size of 1
                            // means there is nothing else.
                            if (k.size() != 1)
                                Fail(at + " on '" + name + "'", "a trigger condition takes only the parameter");
                            break;
                        case AnimatorParameterType::Float:
                            if (k.contains("greater")) {
                                condition.test = Test::Greater;
                                condition.threshold = Number(k["greater"], at + ": field 'greater'");
                            } else if (k.contains("less")) {
                                condition.test = Test::Less;
                                condition.threshold = Number(k["less"], at + ": field 'less'");
                            } else {
                                Fail(at + " on '" + name + "'", "a float condition takes \"greater\" or \"less\"");
                            }
                            break;
                    }
                    transition.conditions.push_back(condition);
                }
            }
            // Runs after the clamp, so an exitTime given in the file counts as present. With
            // neither, nothing would hold the transition back.
            if (transition.conditions.empty() && transition.exitTime < 0)
                Fail(where, "a transition needs conditions or an exit time");
            c->transitions_.push_back(std::move(transition));
        }
    }
    return c;
}

}  // namespace engine
