/*
 * Plays a controller's current state on the transforms below the object and switches states by
 * parameter values. Enabling registers the animator with the AnimatorSystem; Advance takes one
 * step: start a transition, move time on, write the pose, gather the clip events passed, which
 * SendEvent delivers. Values, targets and fade poses lie in arrays parallel to the controller's
 * lists, so they fit one controller only. setUpFor_ remembers which, and the setters, Play and
 * Advance call EnsureSetUp before touching them.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Animator::Awake() { Setup(); }

// Every object the controller animates must be below the animator. Room for the controller's
// parameters and paths is made when the animator is loaded, so one that first wakes in play
// (its object activated then) allocates nothing.
void Animator::OnValidate() {
    if (!controller) return;
    for (const std::string& path : controller->Paths())
        if (!path.empty() && !GetTransform().Find(path))
            throw InvalidFieldError("Animator.controller",
                                    controller->Label() + " animates '" + path + "', which is not below this object");
    values_.reserve(controller->Parameters().size());
    targets_.reserve(controller->Paths().size());
    fadeFrom_.reserve(controller->Paths().size());
}

void Animator::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) {
        runtime->GetSystem<AnimatorSystem>().Add(*this);
        registered_ = true;
    }
}

// registered_ makes a repeated call do nothing, so OnDestroy can run this after an earlier
// disable.
void Animator::OnDisable() {
    if (!registered_) return;
    if (Runtime* runtime = Runtime::Current())
        if (auto* system = runtime->FindSystem<AnimatorSystem>()) system->Remove(*this);
    registered_ = false;
}

void Animator::OnDestroy() { OnDisable(); }

// Binds the controller's paths to the objects below and resets the parameters; runs again
// when the controller is replaced.
void Animator::Setup() {
    setUpFor_ = controller.get();
    values_.clear();
    targets_.clear();
    fadeFrom_.clear();
    fading_ = false;
    stateTime_ = 0;
    // Below every event time, so an event at time 0 falls in the first interval (-1, t] and fires.
    eventsUpTo_ = -1;
    if (!controller) return;
    for (const auto& p : controller->Parameters()) values_.push_back(p.defaultValue);
    for (const std::string& path : controller->Paths()) {
        Transform* target = path.empty() ? &GetTransform() : GetTransform().Find(path);
        if (!target)
            Log::Warning(
                "Animator: " + controller->Label() + " animates '" + path + "', which is not below this object", this);
        // A missing object still takes its slot, since the states' track targets index this array
        // by path order.
        targets_.emplace_back(target);
    }
    fadeFrom_.resize(targets_.size());
    state_ = controller->DefaultState();
}

void Animator::EnsureSetUp() {
    if (setUpFor_ != controller.get()) Setup();
}

float Animator::Value(int parameter) const {
    // Before the first frame with a newly assigned controller, its defaults.
    if (setUpFor_ != controller.get()) return controller->Parameters()[static_cast<size_t>(parameter)].defaultValue;
    return values_[static_cast<size_t>(parameter)];
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0 || controller->Parameters()[static_cast<size_t>(index)].type != type) {
        // Indexed by the enum's value, so the order here must match AnimatorParameterType.
        static constexpr const char* kTypeNames[] = {"bool", "trigger", "float"};
        Log::Warning("Animator: no " + std::string(kTypeNames[static_cast<int>(type)]) + " parameter '" +
                         std::string(name) + "'" +
                         (controller ? " in " + controller->Label() : std::string(" (no controller)")),
                     this);
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Without this, the Setup due after a controller change would later replace the new value with
    // the default.
    EnsureSetUp();
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && Value(i) != 0;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureSetUp();
    // Stays set from step to step until a transition that tests it starts, ResetTrigger clears it
    // or Setup resets it.
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureSetUp();
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureSetUp();
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? Value(i) : 0.0f;
}

// Restarts the state even if it is the current one and drops a running fade, so the pose jumps at
// the next Advance. Parameters keep their values, so a transition whose conditions hold can leave
// the state again in that same step.
void Animator::Play(std::string_view statePath) {
    EnsureSetUp();
    int index = controller ? controller->FindState(statePath) : -1;
    if (index < 0) {
        Log::Warning("Animator: no state '" + std::string(statePath) + "'" +
                         (controller ? " in " + controller->Label() : std::string(" (no controller)")),
                     this);
        return;
    }
    state_ = index;
    stateTime_ = 0;
    eventsUpTo_ = -1;
    fading_ = false;
}

std::string_view Animator::CurrentState() const {
    if (!controller) return {};
    int state = setUpFor_ == controller.get() ? state_ : controller->DefaultState();
    return controller->States()[static_cast<size_t>(state)].fullPath;
}

bool Animator::IsInState(std::string_view statePath) const {
    if (!controller) return false;
    int index = controller->FindState(statePath);
    return index >= 0 && controller->States()[static_cast<size_t>(index)].fullPath == CurrentState();
}

// Counts loops instead of wrapping: 5 seconds into a clip of length 2 is 2.5. A state with no clip
// or no length reports 1, so exit times up to 1 are met at once.
float Animator::NormalizedTime() const {
    if (!controller || setUpFor_ != controller.get()) return 0;
    const auto& state = controller->States()[static_cast<size_t>(state_)];
    float length = state.clip ? state.clip->Length() : 0;
    return length > 0 ? stateTime_ / length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.test) {
            case AnimatorController::Test::IsTrue:
            case AnimatorController::Test::IsSet: holds = v != 0; break;
            case AnimatorController::Test::IsFalse: holds = v == 0; break;
            case AnimatorController::Test::Greater: holds = v > c.threshold; break;
            case AnimatorController::Test::Less: holds = v < c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller->Transitions()) {
            // Any-state transitions are tried first and win; within a pass the controller's order
            // decides. The check on t.to keeps a bool that stays true from restarting the state it
            // led to on every step.
            bool fromHere = pass == 0 ? t.from == AnimatorController::kAnyState && t.to != state_ : t.from == state_;
            if (fromHere && ConditionsHold(t)) {
                StartTransition(t);
                return true;
            }
        }
    }
    return false;
}

void Animator::StartTransition(const AnimatorController::Transition& t) {
    // Uses up just the triggers this transition tested; others stay set for later.
    for (const auto& c : t.conditions)
        if (c.test == AnimatorController::Test::IsSet) values_[static_cast<size_t>(c.parameter)] = 0;
    // Taken before the new state writes to the transforms, and for every target, since the new
    // clip may move any of them.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (Transform* target = targets_[i].Get())
            fadeFrom_[i] = {target->LocalPosition(), target->LocalRotation(), target->LocalScale()};
    state_ = t.to;
    stateTime_ = 0;
    eventsUpTo_ = -1;
    fading_ = t.duration > 0;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::Advance(float deltaTime, std::vector<FiredEvent>& fired) {
    EnsureSetUp();
    if (!controller) return;
    // During a fade no transition starts, so a trigger set meanwhile waits for its end. The fade
    // runs on plain deltaTime, while state time also follows the state's speed.
    if (!fading_) TryTransitions();
    stateTime_ += deltaTime * controller->States()[static_cast<size_t>(state_)].speed;
    if (fading_) fadeElapsed_ += deltaTime;
    ApplyPose();
    CollectEvents(eventsUpTo_, stateTime_, fired);
    eventsUpTo_ = stateTime_;
    // Cleared after the pose, so the last step is written at full weight: a fade of 0.25 in steps
    // of 0.1 has weights 0.4, 0.8 and 1.
    if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
}

// Events whose time lies in (from, to] of the state's playback; a looping clip's events come
// round once per loop.
void Animator::CollectEvents(float from, float to, std::vector<FiredEvent>& fired) {
    const auto& clip = controller->States()[static_cast<size_t>(state_)].clip;
    if (!clip || clip->Events().empty() || to <= from) return;
    const auto& events = clip->Events();
    const float length = clip->Length();
    const bool loops = clip->Loops() && length > 0;
    // Starts at the loop that holds from. With length 1, an event at 0.4 and the interval (0.9,
    // 2.5], base runs through 0, 1 and 2 and the event fires at 1.4 and 2.4. A length of 0 counts
    // as not looping, as base would never move on.
    for (float base = loops && from > 0 ? std::floor(from / length) * length : 0.0f; base <= to; base += length) {
        for (size_t i = 0; i < events.size(); ++i) {
            const float time = base + events[i].time;
            if (time > from && time <= to) fired.push_back({Ref<Animator>(this), clip, i});
        }
        if (!loops) break;
    }
}

void Animator::SendEvent(const AnimationClip::Event& event) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    bool received = false;
    for (size_t i = 0; i < Owner().ComponentCount(); ++i) {
        Component& c = Owner().ComponentAt(i);
        const ComponentType* type = registry.TypeOf(c);
        const MethodInfo* method = type ? type->FindMethod(event.function) : nullptr;
        // Methods that take an argument are passed over; the search goes on after a hit, so each
        // matching component is called.
        if (!method || method->argument) continue;
        method->call(c, nullptr);
        received = true;
    }
    if (!received)
        Log::Warning("Animator: the clip event '" + event.function + "' has no receiver on '" + Owner().Name() + "'",
                     this);
}

void Animator::ApplyPose() {
    const auto& state = controller->States()[static_cast<size_t>(state_)];
    if (!state.clip) return;
    const float time = state.clip->ClipTime(stateTime_);
    // fading_ is set only for a positive duration, so this never divides by zero. At weight 1 the
    // stored fade pose has no effect.
    const float weight = fading_ ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    const auto& tracks = state.clip->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const size_t target = static_cast<size_t>(state.trackTargets[i]);
        Transform* transform = targets_[target].Get();
        if (!transform) continue;
        const AnimationClip::Track& track = tracks[i];
        const Pose& from = fadeFrom_[target];
        // A property without keys is not written, so it keeps whatever an earlier state or other
        // code gave it.
        if (!track.position.empty())
            transform->SetLocalPosition(
                Vector3::LerpUnclamped(from.position, AnimationClip::Sample(track.position, time), weight));
        if (!track.rotation.empty())
            transform->SetLocalRotation(
                Quaternion::Slerp(from.rotation, AnimationClip::Sample(track.rotation, time), weight));
        if (!track.scale.empty())
            transform->SetLocalScale(
                Vector3::LerpUnclamped(from.scale, AnimationClip::Sample(track.scale, time), weight));
    }
}

}  // namespace engine
