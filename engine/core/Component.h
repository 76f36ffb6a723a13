#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Runtime;

// Base of every behaviour attached to a scene object. All hooks are optional; override them as
// public members. Only components that override a per-frame hook are iterated for it.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    std::string DebugName() const override;
    // The registered type name ("PlayerMovement"), or the C++ type name when unregistered.
    std::string_view TypeName() const { return typeName_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }
    bool HasStarted() const { return started_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;

    // Routines are owned by this component: they end when it is destroyed or its object is
    // deactivated (not when the component is merely disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnValidate() {}

    enum Hook : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    // Which per-frame hooks T overrides, worked out at compile time.
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdate;
        return hooks;
    }
    uint8_t Hooks() const { return hooks_; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    std::string_view typeName_;
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool destroyPending_ = false;
    int32_t startQueueIndex_ = -1;
    int32_t passIndex_[3] = {-1, -1, -1};
};

}  // namespace engine

// GetComponent<T> is defined with SceneObject.
#include "engine/core/SceneObject.h"
