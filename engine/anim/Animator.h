#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Plays the states of a controller on the objects below it. Every frame, after the routines
// and before LateUpdate, the first transition whose conditions hold leaves the current state
// (any-state transitions first; triggers it used are consumed) and cross-fades into its target;
// then the current state's clip is applied to the local transforms it animates. A disabled
// animator writes nothing: the pose stays as it was.
class Animator : public Component {
public:
    AnimatorControllerPtr controller;  // a controller file, "animations/boss.json"; none: plays nothing

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to a state ("Base Layer.Floating") at its start, without a cross-fade.
    void Play(std::string_view statePath);

    // Full path of the current state ("Base Layer.Idle"); empty without a controller.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view statePath) const;
    bool IsInTransition() const { return fading_; }
    // Seconds of the current state's clip played, over its length (grows past 1 when looping).
    float NormalizedTime() const;

    // Advances by `deltaTime` seconds: transitions, then the pose. The engine calls it each
    // frame. Clip events passed are appended to `fired` for the engine to call afterwards.
    struct FiredEvent {
        Ref<Animator> animator;
        std::shared_ptr<const AnimationClip> clip;
        size_t event;
    };
    void Advance(float deltaTime, std::vector<FiredEvent>& fired);
    // Calls a fired clip event's method on the components of this object that have it.
    void SendEvent(const AnimationClip::Event& event);

    void Awake() override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ENGINE_FIELDS(Animator, controller)

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void Setup();
    void EnsureSetUp();
    float Value(int parameter) const;
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    bool TryTransitions();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void StartTransition(const AnimatorController::Transition& t);
    void ApplyPose();
    void CollectEvents(float from, float to, std::vector<FiredEvent>& fired);

    const AnimatorController* setUpFor_ = nullptr;
    std::vector<float> values_;
    std::vector<Ref<Transform>> targets_;  // per controller path
    std::vector<Pose> fadeFrom_;           // per controller path: the pose when the cross-fade began
    int state_ = 0;
    float stateTime_ = 0;
    float eventsUpTo_ = -1;  // state time whose clip events have fired; -1 on entering a state
    bool fading_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool registered_ = false;
};

}  // namespace engine
